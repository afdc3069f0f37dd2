#include "runtime/render/SpriteAtlas.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/assets/Assets.h"

namespace devour {

SpriteAtlas::SpriteAtlas(Engine& engine) : assets_(&engine.Use<Assets>()) {}

int SpriteAtlas::LoadFolder(const std::string& assetDir, Log& log) {
    assetDir_ = assetDir;
    const std::string folder = assetDir.empty() ? "atlas" : assetDir + "/atlas";
    std::vector<std::string> files;
    for (const std::string& name : assets_->source().List(folder))
        if (name.size() > 5 && name.ends_with(".json")) files.push_back(folder + "/" + name);
    if (files.empty()) {
        log.Warning("no atlas folder: " + folder);
        return 0;
    }
    const int before = spriteCount();
    for (const auto& f : files) LoadIndex(f, log);
    return spriteCount() - before;
}

bool SpriteAtlas::LoadIndex(const std::string& jsonPath, Log& log) {
    const AssetSource& source = assets_->source();
    const std::optional<AssetBytes> text = source.Read(jsonPath);
    if (!text) {
        log.Error("cannot read atlas index " + jsonPath);
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(text->text(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("image") || !j["image"].is_string() ||
        !j.contains("sprites") || !j["sprites"].is_object()) {
        log.Error("bad atlas index " + jsonPath);
        return false;
    }
    const size_t slash = jsonPath.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : jsonPath.substr(0, slash + 1);
    const float ppu = j.value("pixelsPerUnit", 100.0f);
    AtlasPage atlasPage;
    atlasPage.imagePath = dir + j["image"].get<std::string>();
    atlasPage.jsonPath = jsonPath;
    if (j.contains("halfImage") && j["halfImage"].is_string()) {
        const std::string half = dir + j["halfImage"].get<std::string>();
        if (source.Contains(half))
            atlasPage.halfImagePath = half;
        else
            log.Warning("atlas index " + jsonPath + " names a missing half-size page");
    }
    const int page = AddPage(std::move(atlasPage));
    for (const auto& [name, s] : j["sprites"].items()) {
        if (!s.is_object()) continue;
        SpriteInfo info;
        info.name = name;
        info.page = page;
        try {
            info.x = s.value("x", 0);
            info.y = s.value("y", 0);
            info.w = s.value("w", 0);
            info.h = s.value("h", 0);
            info.pivotX = s.value("pivotX", 0.5f);
            info.pivotY = s.value("pivotY", 0.5f);
            if (s.contains("border") && s["border"].is_array() && s["border"].size() == 4)
                for (size_t i = 0; i < 4; ++i) info.border[i] = s["border"][i].get<int>();
        } catch (const nlohmann::json::exception&) {
            log.Error("bad sprite \"" + name + "\" in " + jsonPath);
            continue;
        }
        info.pixelsPerUnit = ppu > 0 ? ppu : 100.0f;
        if (info.w <= 0 || info.h <= 0) {
            log.Error("sprite \"" + name + "\" has no size in " + jsonPath);
            continue;
        }
        if (sprites_.count(name)) log.Warning("sprite \"" + name + "\" defined twice: " + jsonPath);
        AddSprite(std::move(info));
    }
    return true;
}

int SpriteAtlas::AddPage(AtlasPage page) {
    pages_.push_back(std::move(page));
    ++version_;
    return static_cast<int>(pages_.size()) - 1;
}

void SpriteAtlas::AddSprite(SpriteInfo info) {
    if (info.page >= 0 && info.page < static_cast<int>(pages_.size())) {
        AtlasPage& p = pages_[static_cast<size_t>(info.page)];
        p.usedW = std::max(p.usedW, info.x + info.w);
        p.usedH = std::max(p.usedH, info.y + info.h);
    }
    std::string key = info.name;
    sprites_.insert_or_assign(std::move(key), std::move(info));
    ++version_;
}

const SpriteInfo* SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace devour
