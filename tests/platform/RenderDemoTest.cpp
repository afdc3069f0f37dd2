// The drawing demo with the generated art: every kind of drawable appears, only the one
// deliberately missing sprite is a checker. Set DEVOUR_DEMO_SHOT=file.png to keep the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sdl/RenderDemo.h"
#include "platform/sdl/SdlSurfaceTarget.h"
#include "runtime/Engine.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SpriteAtlas.h"

using namespace devour;

TEST(RenderDemo, DrawsTheGeneratedArtWithOnlyTheIntendedStandIn) {
    const char* assets = std::getenv("DEVOUR_TEST_ASSETS");
    if (!assets || !std::filesystem::exists(std::filesystem::path(assets) / "atlas"))
        GTEST_SKIP() << "no generated assets (build with DEVOUR_BUILD_ASSETS=ON)";
    Engine engine;
    engine.log().SetEcho(false);
    engine.log().SetCapture(true);
    ASSERT_GT(engine.Use<SpriteAtlas>().LoadFolder(assets, engine.log()), 0);
    SdlSurfaceTarget target(540, 960, engine.log());
    ASSERT_TRUE(target.ok());
    target.Attach(engine);
    BuildRenderDemo(engine);
    for (int i = 0; i < 40; ++i) engine.Frame(1 / 60.0f);
    const RenderStats stats = engine.Use<Renderer>().lastFrame();
    EXPECT_GT(stats.quads, 60);
    // Sprites of all pages share sheets: the draw calls come from the labels, not the art.
    EXPECT_LT(stats.drawCalls, 30);
    int missing = 0;
    for (const LogLine& l : engine.log().captured())
        if (l.text.rfind("missing sprite", 0) == 0) ++missing;
    EXPECT_EQ(missing, 1);
    EXPECT_TRUE(
        engine.log().Contains("missing sprite \"Monster/does-not-exist\": drawn as a checker"));
    if (const char* shot = std::getenv("DEVOUR_DEMO_SHOT")) {
        EXPECT_TRUE(target.SavePng(shot));
    }
    target.Detach();
}
