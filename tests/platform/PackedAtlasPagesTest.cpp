// The game drawn offscreen by SDL's renderer with its assets packed into one in-memory source,
// under a name that exists nowhere on disk: the atlas pages can only have come through the
// engine's AssetSource, and the frame must be the one the folder draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/SdlSurfaceTarget.h"
#include "runtime/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FolderAssetSource.h"
#include "runtime/assets/PackedAssetSource.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "scene/GameScene.h"
#include "tests/support/RecordingAssetSource.h"

namespace devour {
namespace {

namespace fs = std::filesystem;

struct DrawnFrame {
    std::vector<uint32_t> pixels;
    std::set<std::string> pngsRead;     // relative to the asset root
    std::vector<std::string> problems;  // pages or sprites that could not be drawn
};

DrawnFrame DrawHome(std::unique_ptr<AssetSource> source, const std::string& root) {
    DrawnFrame out;
    Engine engine;
    engine.log().SetEcho(false);
    engine.log().SetCapture(true);
    auto recording = std::make_unique<test::RecordingAssetSource>(std::move(source));
    const test::RecordingAssetSource* seen = recording.get();
    engine.Use<Assets>().SetSource(std::move(recording));
    EXPECT_GT(engine.Use<SpriteAtlas>().LoadFolder(root, engine.log()), 100);
    engine.Use<SkeletonLibrary>().SetAssetFolder(root);
    SdlSurfaceTarget target(270, 480, engine.log());
    EXPECT_TRUE(target.ok());
    target.Attach(engine);
    engine.random().Seed(5);
    EXPECT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home"}));
    for (int frame = 0; frame < 120; ++frame) engine.Frame(1.0f / 60);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const Color c = target.PixelAt(x, y);
            out.pixels.push_back(static_cast<uint32_t>(std::lround(c.r * 255)) << 16 |
                                 static_cast<uint32_t>(std::lround(c.g * 255)) << 8 |
                                 static_cast<uint32_t>(std::lround(c.b * 255)));
        }
    target.Detach();
    for (const std::string& path : seen->read)
        if (path.ends_with(".png")) out.pngsRead.insert(path.substr(root.size() + 1));
    for (const LogLine& line : engine.log().captured())
        for (const char* sign : {"cannot load atlas page", "missing sprite", "atlas page too"})
            if (line.text.find(sign) != std::string::npos) out.problems.push_back(line.text);
    return out;
}

TEST(PackedAtlasPagesTest, AFrameDrawnFromAPackedSourceIsTheFrameOfTheFolder) {
    const char* dir = std::getenv("DEVOUR_TEST_ASSETS");
    if (!dir || !fs::exists(fs::path(dir) / "atlas"))
        GTEST_SKIP() << "generated assets not built (configure with DEVOUR_BUILD_ASSETS=ON)";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    const std::string root = "packed-pages-not-on-disk";
    ASSERT_FALSE(fs::exists(root));

    const DrawnFrame fromFolder = DrawHome(std::make_unique<FolderAssetSource>(), dir);
    const DrawnFrame packed =
        DrawHome(std::make_unique<PackedAssetSource>(test::PackFolder(dir, root)), root);

    EXPECT_TRUE(packed.problems.empty()) << packed.problems.front();
    EXPECT_FALSE(packed.pngsRead.empty());
    EXPECT_EQ(packed.pngsRead, fromFolder.pngsRead);
    for (const std::string& png : packed.pngsRead) EXPECT_EQ(png.rfind("atlas/", 0), 0u) << png;
    ASSERT_EQ(packed.pixels.size(), fromFolder.pixels.size());
    EXPECT_TRUE(packed.pixels == fromFolder.pixels) << "the frames differ";
    // Art, not a cleared screen: the home screen shows many colours.
    const std::set<uint32_t> colours(packed.pixels.begin(), packed.pixels.end());
    EXPECT_GT(colours.size(), 50u);
}

}  // namespace
}  // namespace devour
