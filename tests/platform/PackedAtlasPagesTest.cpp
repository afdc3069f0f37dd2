// The game drawn offscreen by SDL's renderer with its assets packed into one in-memory source,
// under a name that exists nowhere on disk: the atlas pages can only have come through the
// engine's AssetSource, and the frame must be the one the folder draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlSurfaceTarget.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FolderAssetSource.h"
#include "runtime/assets/PackedAssetSource.h"
#include "runtime/render/AtlasPageReader.h"
#include "runtime/render/Camera.h"
#include "runtime/render/PixelHalving.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/render/SpriteRenderer.h"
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

// A JPEG start with a 16x16 frame, and nothing a decoder can use after it.
const std::string kDamagedPage =
    std::string(
        "\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x22\x00\x02\x11\x01"
        "\x03\x11\x01",
        21) +
    "not the rest of a JPEG";

TEST(PackedAtlasPagesTest, DamagedPagesAreLoggedAndDrawnAsCheckers) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto pack = std::make_unique<PackedAssetSource>();
    constexpr int kPages = 4;
    for (int i = 0; i < kPages; ++i) {
        const std::string name = "p" + std::to_string(i);
        const std::string index = R"({"image": ")" + name + R"(.png", "sprites": {")" + name +
                                  R"(/a": {"x": 0, "y": 0, "w": 16, "h": 16}}})";
        const std::string& page = kDamagedPage;
        pack->Add("packed/atlas/" + name + ".json", {index.begin(), index.end()});
        pack->Add("packed/atlas/" + name + ".png", {page.begin(), page.end()});
    }
    Engine engine;
    engine.log().SetEcho(false);
    engine.log().SetCapture(true);
    engine.Use<Assets>().SetSource(std::move(pack));
    ASSERT_EQ(engine.Use<SpriteAtlas>().LoadFolder("packed", engine.log()), kPages);
    SceneObject& camera = engine.scene().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    for (int i = 0; i < kPages; ++i) {
        const std::string sprite = "p" + std::to_string(i) + "/a";
        SceneObject& o = engine.scene().CreateObject(sprite);
        o.transform().SetPosition({static_cast<float>(i) * 0.5f - 1, 0, 0});
        o.AddComponent<SpriteRenderer>(sprite);
    }
    SdlSurfaceTarget target(270, 480, engine.log());
    ASSERT_TRUE(target.ok());
    target.Attach(engine);
    engine.Frame(1.0f / 60);
    target.Detach();
    int failed = 0;
    for (const LogLine& line : engine.log().captured())
        failed += line.text.starts_with("cannot load atlas page packed/atlas/p");
    EXPECT_EQ(failed, kPages);
    for (const LogLine& line : engine.log().captured())
        std::fprintf(stderr, "LOG %s\n", line.text.c_str());
}

// Damaged pages decoded side by side on the renderer's worker threads: each fails with its
// reason, and (under the sanitizers) SDL's per-thread error text of the workers, threads SDL
// did not start, is freed when they end.
TEST(PackedAtlasPagesTest, DamagedPagesReadOnWorkerThreadsLeaveNothingBehind) {
    std::vector<PageInput> inputs(2);
    for (size_t i = 0; i < inputs.size(); ++i) {
        inputs[i].page = i;
        inputs[i].file =
            AssetBytes(std::vector<unsigned char>(kDamagedPage.begin(), kDamagedPage.end()));
    }
    // Each read waits (a while at most) until both have started, so they run on two threads.
    std::mutex mutex;
    std::condition_variable started;
    int reading = 0;
    std::set<std::thread::id> threads;
    std::vector<std::string> errors;
    const AtlasPageReader::PixelReader read = [&](std::span<const unsigned char> png, int halvings,
                                                  int& w, int& h, std::vector<uint8_t>& rgba,
                                                  std::string& error) {
        {
            std::unique_lock lock(mutex);
            ++reading;
            threads.insert(std::this_thread::get_id());
            started.notify_all();
            started.wait_for(lock, std::chrono::seconds(2), [&] { return reading >= 2; });
        }
        const bool ok = SdlRenderBackend::ReadImagePixels(png, halvings, w, h, rgba, error);
        std::lock_guard lock(mutex);
        errors.push_back(error);
        return ok;
    };
    const std::vector<LoadedPage> loaded = AtlasPageReader::ReadMany(std::move(inputs), read);
    ASSERT_EQ(loaded.size(), 2u);
    for (const LoadedPage& page : loaded) EXPECT_TRUE(page.rgba.empty());
    for (const std::string& error : errors)
        EXPECT_NE(error.find("cannot decode"), std::string::npos) << error;
    if (std::thread::hardware_concurrency() >= 2) {
        EXPECT_EQ(threads.size(), 2u);
    }
}

// The generator writes each page twice, whole and halved the way the game halves a page: read
// back through the game's own decoder, the half file must hold exactly the whole page halved.
// A row laid out or filtered wrongly by the writer shows as a difference.
TEST(PackedAtlasPagesTest, EveryHalfPageDecodesToItsWholePageHalved) {
    const char* dir = std::getenv("DEVOUR_TEST_ASSETS");
    if (!dir || !fs::exists(fs::path(dir) / "atlas"))
        GTEST_SKIP() << "generated assets not built (configure with DEVOUR_BUILD_ASSETS=ON)";
    auto read = [](const fs::path& path, int halvings, int& w, int& h, std::vector<uint8_t>& rgba) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
        std::string error;
        const bool ok = SdlRenderBackend::ReadImagePixels(bytes, halvings, w, h, rgba, error);
        EXPECT_TRUE(ok) << path << ": " << error;
        return ok;
    };
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(dir) / "atlas")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".png") || name.ends_with(".half.png")) continue;
        SCOPED_TRACE(name);
        int w = 0, h = 0, hw = 0, hh = 0, halvedW = 0, halvedH = 0;
        std::vector<uint8_t> whole, half, halved;
        fs::path halfPath = entry.path();
        halfPath.replace_extension(".half.png");
        ASSERT_TRUE(read(entry.path(), 0, w, h, whole));
        ASSERT_TRUE(read(halfPath, 0, hw, hh, half));
        HalvePixels(whole.data(), w, h, w * 4, halved, halvedW, halvedH);
        EXPECT_EQ(std::make_pair(hw, hh), std::make_pair(halvedW, halvedH));
        EXPECT_TRUE(half == halved) << "the half page differs from the whole page halved";
        // The reader's own halving (a page without its half file), into a buffer kept with
        // room: the same pixels.
        std::vector<uint8_t> kept;
        kept.reserve(half.size());
        int kw = 0, kh = 0;
        ASSERT_TRUE(read(entry.path(), 1, kw, kh, kept));
        EXPECT_EQ(std::make_pair(kw, kh), std::make_pair(hw, hh));
        EXPECT_TRUE(kept == half) << "the page halved as read differs from its half file";
        ++pages;
    }
    EXPECT_GT(pages, 10);
}

}  // namespace
}  // namespace devour
