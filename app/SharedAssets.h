#pragma once
// What every engine of a simulation loads alike, loaded once before its matches start and then
// only read: the asset folder's files, the sprite atlas's index and every skeleton a match
// shows. Each engine keeps its own mutable state; what it shares it reads through const
// pointers, and an engine that adds a sprite or a skeleton adds it to a copy of its own.
//
//   const auto shared = SharedAssets::Load(assetDir);
//   GameEngine game(GameEngineDesc{.assetDir = assetDir, ..., .shared = shared});
#include <memory>
#include <string>

#include "runtime/assets/SharedAssetSource.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/skeleton/SkeletonLibrary.h"

namespace devour {

struct SharedAssets {
    std::string assetDir;
    std::shared_ptr<const SharedAssetSource::Files> files;  // every file of the folder
    SpriteAtlas::Shared sprites;
    SkeletonLibrary::Shared skeletons;

    // Loads them in an engine of its own that builds the game's scene as a match's does.
    static std::shared_ptr<const SharedAssets> Load(const std::string& assetDir);
};

}  // namespace devour
