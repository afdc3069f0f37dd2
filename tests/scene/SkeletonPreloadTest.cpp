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

// The simulator reads the skeletons once and hands them to the engine of every match: that
// engine reads no skeleton file, and shows the very same data.
TEST(SkeletonPreloadTest, AnEngineGivenTheSkeletonsReadsNone) {
    const char* dir = std::getenv("DEVOUR_TEST_ASSETS");
    if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "skeleton"))
        GTEST_SKIP() << "generated assets not built (configure with DEVOUR_BUILD_ASSETS=ON)";
    Engine first;
    first.log().SetEcho(false);
    first.Use<SkeletonLibrary>().SetAssetFolder(dir);
    ASSERT_TRUE(BuildGameScene(first, GameSceneDesc{.start = "home"}));
    const SkeletonLibrary::Shared shared = first.Use<SkeletonLibrary>().Snapshot();
    ASSERT_FALSE(shared.empty());

    Engine second;
    second.log().SetEcho(false);
    second.log().SetCapture(true);
    auto& skeletons = second.Use<SkeletonLibrary>();
    skeletons.SetAssetFolder("no-such-folder");  // a file read here would be missing
    skeletons.Adopt(shared);
    ASSERT_TRUE(BuildGameScene(second, GameSceneDesc{.start = "home"}));
    for (const auto& [name, data] : shared) {
        SCOPED_TRACE(name);
        EXPECT_EQ(skeletons.Get(name), data);
    }
    EXPECT_EQ(second.log().CountOf("skeleton file not found"), 0);
}

}  // namespace
}  // namespace devour
