// A headless arena match with the asset folder packed into one in-memory source, under a name
// that exists nowhere on disk: whatever loads (sprites, skeletons, sounds) can only have come
// through the engine's AssetSource, and it must be all that a match from the folder loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudioBackend.h"
#include "runtime/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FolderAssetSource.h"
#include "runtime/assets/PackedAssetSource.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "scene/GameScene.h"
#include "tests/support/RecordingAssetSource.h"

using namespace devour;
namespace fs = std::filesystem;

namespace {

struct ArenaRun {
    int sprites = 0;
    std::set<std::string> read;         // relative to the asset root
    std::vector<std::string> problems;  // warnings and errors about missing or unreadable files
};

ArenaRun PlayArena(std::unique_ptr<AssetSource> source, const std::string& root) {
    ArenaRun run;
    Engine engine;
    engine.log().SetCapture(true);
    engine.log().SetEcho(false);
    auto recording = std::make_unique<test::RecordingAssetSource>(std::move(source));
    const test::RecordingAssetSource* seen = recording.get();
    engine.Use<Assets>().SetSource(std::move(recording));
    run.sprites = engine.Use<SpriteAtlas>().LoadFolder(root, engine.log());
    engine.Use<SkeletonLibrary>().SetAssetFolder(root);
    engine.Use<AudioSystem>().SetAssetFolder(root);
    engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
    engine.random().Seed(3);
    BuildGameScene(engine, GameSceneDesc{.start = "arena"});
    for (int frame = 0; frame < 60 * 60; ++frame) engine.Frame(1.0f / 60);
    for (const std::string& path : seen->read) run.read.insert(path.substr(root.size() + 1));
    for (const LogLine& line : engine.log().captured())
        for (const char* sign : {"not found", "cannot read", "cannot be read", "no atlas"})
            if (line.text.find(sign) != std::string::npos) run.problems.push_back(line.text);
    return run;
}

TEST(PackedAssetsTest, AnArenaMatchReadsItsAssetsOnlyThroughTheAssetSource) {
    const char* dir = std::getenv("DEVOUR_TEST_ASSETS");
    if (!dir || !fs::exists(fs::path(dir) / "atlas"))
        GTEST_SKIP() << "generated assets not built (configure with DEVOUR_BUILD_ASSETS=ON)";
    const std::string root = "packed-assets-not-on-disk";
    ASSERT_FALSE(fs::exists(root));

    const ArenaRun fromFolder = PlayArena(std::make_unique<FolderAssetSource>(), dir);
    const ArenaRun packed =
        PlayArena(std::make_unique<PackedAssetSource>(test::PackFolder(dir, root)), root);

    EXPECT_GT(fromFolder.sprites, 100);
    EXPECT_EQ(packed.sprites, fromFolder.sprites);
    EXPECT_EQ(packed.read, fromFolder.read);
    EXPECT_TRUE(packed.problems.empty()) << packed.problems.front();
    // Every kind of asset the match uses was among the files read.
    for (const char* folder : {"atlas/", "skeleton/", "AudioClip/"}) {
        const auto first = packed.read.lower_bound(folder);
        EXPECT_TRUE(first != packed.read.end() && first->rfind(folder, 0) == 0) << folder;
    }
}

TEST(PackedAssetsTest, PackedSourceListsOneFolderLevelAndMapsWithoutCopying) {
    PackedAssetSource pack;
    pack.Add("a/x.json", {'{', '}'});
    pack.Add("a/b/y.wav", {1, 2, 3});
    pack.Add("a/w.png", {});
    pack.Add("ab/z.json", {9});
    EXPECT_EQ(pack.List("a"), (std::vector<std::string>{"w.png", "x.json"}));
    EXPECT_EQ(pack.List("a/"), pack.List("a"));
    EXPECT_EQ(pack.List("a/b"), std::vector<std::string>{"y.wav"});
    EXPECT_TRUE(pack.List("c").empty());
    EXPECT_EQ(pack.Read("a/x.json")->text(), "{}");
    EXPECT_FALSE(pack.Read("a/missing"));
    EXPECT_FALSE(pack.Contains("a/b"));
    const AssetBytes mapped = *pack.Map("a/b/y.wav");
    EXPECT_EQ(mapped.bytes().data(), pack.Map("a/b/y.wav")->bytes().data());
    EXPECT_NE(mapped.bytes().data(), pack.Read("a/b/y.wav")->bytes().data());
    pack.Add("a/b/y.wav", {7});  // replaced: the old view stays valid while it is held
    EXPECT_EQ(mapped.size(), 3u);
    EXPECT_EQ(mapped.bytes()[2], 3);
}

}  // namespace
