// The game scene reads every skeleton a match can show while it is built, so no spawn or event
// in a match parses a file (each read is thousands of heap allocations in one frame).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/AssetNames.h"
#include "runtime/Engine.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "scene/GameScene.h"

namespace devour {
namespace {

TEST(SkeletonPreloadTest, EverySkeletonOfAMatchIsReadWhileTheSceneIsBuilt) {
    const char* dir = std::getenv("DEVOUR_TEST_ASSETS");
    if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "skeleton"))
        GTEST_SKIP() << "generated assets not built (configure with DEVOUR_BUILD_ASSETS=ON)";
    Engine engine;
    engine.log().SetEcho(false);
    auto& skeletons = engine.Use<SkeletonLibrary>();
    skeletons.SetAssetFolder(dir);
    std::vector<std::string_view> names(assets::kMonsterSkeletons.begin(),
                                        assets::kMonsterSkeletons.end());
    names.insert(names.end(),
                 {assets::kEffectSkeleton, assets::kBossWarningSkeleton, assets::kMeteorSkeleton});
    for (std::string_view name : names) ASSERT_FALSE(skeletons.Has(name));
    ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home"}));
    for (std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        ASSERT_TRUE(skeletons.Has(name));
        EXPECT_FALSE(skeletons.Get(name)->bones.empty());  // read from its file
    }
}

}  // namespace
}  // namespace devour
