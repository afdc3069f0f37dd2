// The game scene reads every monster kind's skeleton while it is built, so no spawn in a match
// parses a file (each read is thousands of heap allocations in one frame).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/AssetNames.h"
#include "runtime/Engine.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "scene/GameScene.h"

namespace devour {
namespace {

TEST(SkeletonPreloadTest, EveryMonsterSkeletonIsReadWhileTheSceneIsBuilt) {
    const char* dir = std::getenv("DEVOUR_TEST_ASSETS");
    if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "skeleton"))
        GTEST_SKIP() << "generated assets not built (configure with DEVOUR_BUILD_ASSETS=ON)";
    Engine engine;
    engine.log().SetEcho(false);
    auto& skeletons = engine.Use<SkeletonLibrary>();
    skeletons.SetAssetFolder(dir);
    for (std::string_view name : assets::kMonsterSkeletons) ASSERT_FALSE(skeletons.Has(name));
    ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home"}));
    for (std::string_view name : assets::kMonsterSkeletons) {
        SCOPED_TRACE(std::string(name));
        ASSERT_TRUE(skeletons.Has(name));
        EXPECT_FALSE(skeletons.Get(name)->bones.empty());  // read from its file
    }
}

}  // namespace
}  // namespace devour
