#include "app/SharedAssets.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/GameEngine.h"
#include "runtime/assets/FolderAssetSource.h"
#include "scene/GameScene.h"

namespace devour {

std::shared_ptr<const SharedAssets> SharedAssets::Load(const std::string& assetDir) {
    auto shared = std::make_shared<SharedAssets>();
    shared->assetDir = assetDir;
    // The folder and every folder under it, spelled as the engine's readers spell their paths.
    std::vector<std::string> folders{assetDir};
    std::error_code ec;
    namespace fs = std::filesystem;
    for (fs::recursive_directory_iterator it(assetDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            folders.push_back(assetDir + "/" +
                              fs::relative(it->path(), assetDir, ec).generic_string());
    shared->files = SharedAssetSource::Keep(std::make_shared<FolderAssetSource>(), folders);

    // The atlas and the skeletons as a match's engine reads them, through the kept files.
    GameEngineDesc desc;
    desc.assetDir = assetDir;
    desc.echoLog = false;
    desc.shared = std::make_shared<SharedAssets>(*shared);
    GameEngine probe(desc);
    Engine& engine = probe.engine();
    if (BuildGameScene(engine, GameSceneDesc{.start = "home"}))
        shared->skeletons = engine.Use<SkeletonLibrary>().Snapshot();
    shared->sprites = engine.Use<SpriteAtlas>().Share();
    return shared;
}

}  // namespace devour
