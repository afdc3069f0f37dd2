/*
 * Fills a cache of skeletons by name and shares its entries. A lookup touches the asset source
 * only on a miss, while added or adopted skeletons go straight in. Callers share ownership, so
 * clearing or replacing an entry leaves the skeleton they hold alive.
 */
#include "runtime/skeleton/SkeletonLibrary.h"

#include "runtime/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/render/SpriteAtlas.h"

namespace devour {

std::string SkeletonLibrary::assetFolder() const {
    if (!folder_.empty()) return folder_;
    if (const auto* atlas = engine_->FindSystem<SpriteAtlas>(); atlas && !atlas->assetDir().empty())
        return atlas->assetDir();
    return "assets";
}

std::shared_ptr<const SkeletonData> SkeletonLibrary::Get(std::string_view name) {
    if (const auto it = cache_.find(name); it != cache_.end()) return it->second;
    // With no folder set and none from an atlas, "monster_1" gives
    // "assets/skeleton/monster_1.json".
    const std::string path = assetFolder() + "/skeleton/" + std::string(name) + ".json";
    SkeletonData data;
    const std::optional<AssetBytes> file = engine_->Use<Assets>().source().Read(path);
    if (!file) {
        engine_->log().Warning("skeleton file not found: " + path);
        data.name = std::string(name);
    } else {
        data = SkeletonData::Parse(file->text(), name, &engine_->log());
    }
    auto shared = std::make_shared<const SkeletonData>(std::move(data));
    cache_.emplace(std::string(name), shared);
    return shared;
}

void SkeletonLibrary::Add(std::string_view name, SkeletonData data) {
    // Assignment replaces an entry of the same name, whereas Adopt's emplace keeps the one already
    // here.
    cache_[std::string(name)] = std::make_shared<const SkeletonData>(std::move(data));
}

SkeletonLibrary::Shared SkeletonLibrary::Snapshot() const {
    Shared all;
    all.reserve(cache_.size());
    for (const auto& [name, data] : cache_) all.emplace_back(name, data);
    return all;
}

void SkeletonLibrary::Adopt(const Shared& skeletons) {
    for (const auto& [name, data] : skeletons)
        if (data) cache_.emplace(name, data);
}

}  // namespace devour
