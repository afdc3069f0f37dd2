#pragma once
// Skeleton files by name, each parsed once: `<assets>/skeleton/<name>.json`, read through the
// engine's asset source.
//
//   auto data = engine.Use<SkeletonLibrary>().Get("monster_1");  // never null
//
// The asset folder is the one set here, else the sprite atlas's folder, else "assets". A file
// that is missing or unreadable logs a warning and gives an empty skeleton (cached too, so the
// warning comes once).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/EngineSystem.h"
#include "runtime/skeleton/SkeletonData.h"

namespace devour {

class Engine;

class SkeletonLibrary : public EngineSystem {
  public:
    explicit SkeletonLibrary(Engine& engine) : engine_(&engine) {}

    void SetAssetFolder(std::string folder) { folder_ = std::move(folder); }
    std::string assetFolder() const;

    std::shared_ptr<const SkeletonData> Get(std::string_view name);
    // Whether `name` is in the cache already (read, added, or found missing).
    bool Has(std::string_view name) const { return cache_.find(name) != cache_.end(); }
    // Puts a skeleton in the cache under `name` (tests, generated data).
    void Add(std::string_view name, SkeletonData data);
    void Clear() { cache_.clear(); }

    // The skeletons read so far, for another engine's library: they are immutable, so engines
    // on other threads may share them as long as this list lives.
    using Shared = std::vector<std::pair<std::string, std::shared_ptr<const SkeletonData>>>;
    Shared Snapshot() const;
    // Takes skeletons another library read, so that none of them is read again here.
    void Adopt(const Shared& skeletons);

  private:
    Engine* engine_;  // the owner; systems live as long as their engine
    std::string folder_;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache_;
};

}  // namespace devour
