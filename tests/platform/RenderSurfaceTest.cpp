// Drawing into a software surface (no display needed): where sprites land, which one is in
// front, that labels and fills show.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cctype>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/sdl/SdlSurfaceTarget.h"
#include "runtime/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"

using namespace devour;

namespace {

// Three colours that differ clearly in at least one channel, so a wrong sprite or a gap cannot
// pass for the right one.
const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kBackground{0, 0.5f, 0, 1};

// Compares red, green and blue and ignores alpha. The tolerance absorbs 8-bit rounding: the
// background's green of 0.5 comes back as 127/255 or 128/255, never exactly 0.5.
bool Near(Color a, Color b, float tol = 0.05f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

// A 64x32 atlas page: "Test/red" on the left half, "Test/blue" on the right; 32 pixels per
// unit, so each sprite is one world unit square.
std::filesystem::path WriteTestAtlas() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("devour_render_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "atlas");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ABGR8888);
    // The whole page is filled red first and the right half then painted over in blue, so the
    // order of the two fills matters.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_Rect right{32, 0, 32, 32};
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    IMG_SavePNG(s, (dir / "atlas" / "test.png").c_str());
    SDL_FreeSurface(s);
    // The temporary stream closes at the end of the statement, so the index is complete on disk
    // before the folder is loaded. "Test/pair" spans both halves: 64 by 32 pixels at 32 per unit,
    // or 2 by 1 units.
    std::ofstream(dir / "atlas" / "test.json") << R"({"image": "test.png", "pixelsPerUnit": 32,
      "sprites": {"Test/red": {"x": 0, "y": 0, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0.5},
                  "Test/blue": {"x": 32, "y": 0, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0.5},
                  "Test/pair": {"x": 0, "y": 0, "w": 64, "h": 32, "pivotX": 0.5, "pivotY": 0.5}}})";
    return dir;
}

// Gives each test its own engine, atlas folder, camera and 270x480 target. A test creates objects,
// runs a frame, then reads pixels back; changes to the scene show only after another frame.
class RenderSurface : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        dir = WriteTestAtlas();
        // The count is the number of sprites in the index, not of pages, so adding a sprite to the
        // test atlas means changing it.
        ASSERT_EQ(engine.Use<SpriteAtlas>().LoadFolder(dir.string(), engine.log()), 3);
        SceneObject& camObj = engine.scene().CreateObject("Main Camera");
        camObj.SetTag("MainCamera");
        camObj.transform().SetPosition({0, 0, -10});
        cam = &camObj.AddComponent<Camera>();
        // Half the visible height in units: 10 units over 480 pixels give 48 pixels per unit, and
        // the 270 pixels of width show 5.625 units. The pixel positions in the tests below rest on
        // this.
        cam->orthographicSize = 5;
        cam->backgroundColor = kBackground;
        ASSERT_TRUE(target.ok());
        target.Attach(engine);
    }
    void TearDown() override {
        target.Detach();
        // With an error code, remove_all reports a failed clean-up here instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Uses the sprite's name for the object too, and returns the renderer so that a test can
    // change it between frames.
    SpriteRenderer& Sprite(const char* name, Vector3 at, int order = 0) {
        SceneObject& o = engine.scene().CreateObject(name);
        o.transform().SetPosition(at);
        auto& sr = o.AddComponent<SpriteRenderer>(name);
        sr.sortingOrder = order;
        return sr;
    }
    // Reads the last drawn frame but maps the point with the camera as it is now. After moving the
    // camera, draw a frame before calling this.
    Color At(Vector3 world) {
        const Vector3 p = cam->WorldToScreenPoint(world);
        return target.ScreenPixel(p.x, p.y);
    }
    SceneObject& MakeCanvas() {
        SceneObject& c = engine.scene().CreateObject("Canvas");
        c.AddComponent<Canvas>();
        return c;
    }

    Engine engine;
    std::filesystem::path dir;
    // Built from engine.log(), so it must stay declared after the engine: members are constructed
    // in order of declaration and destroyed in reverse, which also ends the target before the
    // engine.
    SdlSurfaceTarget target{270, 480, engine.log()};
    Camera* cam = nullptr;
};

TEST_F(RenderSurface, SpriteLandsWhereTheCameraMapsIt) {
    Sprite("Test/red", {1, 2, 0});
    engine.Frame(1 / 60.0f);
    // 480 pixels show 10 units: the unit sprite covers 48 pixels around its screen point.
    const Vector3 p = cam->WorldToScreenPoint({1, 2, 0});
    // World (1, 2) at 48 pixels per unit, measured from the screen's centre at (135, 240), with y
    // counted upwards.
    EXPECT_FLOAT_EQ(p.x, 135 + 48);
    EXPECT_FLOAT_EQ(p.y, 240 + 96);
    EXPECT_TRUE(Near(target.ScreenPixel(p.x, p.y), kRed));
    // The sprite reaches 24 pixels from its centre, so an offset of 20 is still inside and the 30
    // on the next line is outside.
    EXPECT_TRUE(Near(target.ScreenPixel(p.x + 20, p.y - 20), kRed));
    EXPECT_TRUE(Near(target.ScreenPixel(p.x + 30, p.y), kBackground));
    EXPECT_TRUE(Near(At({0, 0, 0}), kBackground));
    // Moving the camera moves the sprite the other way on screen.
    cam->transform().SetPosition({1, 2, -10});
    engine.Frame(1 / 60.0f);
    EXPECT_TRUE(Near(target.ScreenPixel(135, 240), kRed));
    // After the device lost its textures, the next frame loads them again.
    target.backend()->OnRenderReset();
    // The reset alone drops the textures; they come back with the frame below, not before it.
    EXPECT_EQ(target.backend()->liveTextures(), 0);
    engine.Frame(1 / 60.0f);
    EXPECT_TRUE(Near(target.ScreenPixel(135, 240), kRed));
    EXPECT_GT(target.backend()->liveTextures(), 0);
}

// One arrangement of two overlapping sprites and the colour expected where they overlap.
struct OrderCase {
    const char* what;
    float redY, blueY;  // the lower monster is in front: z = y * 0.01
    int redOrder, blueOrder;
    bool redFirstInScene;
    Color front;
};

// gtest prints a case by what it checks, not as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.what;
}

// Adds the case parameter to the fixture, so every case runs in a fresh scene and creation order
// is not disturbed by earlier cases.
class DrawOrder : public RenderSurface, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrder, FrontMostWins) {
    const OrderCase& c = GetParam();
    // Depth follows from height as in the game's rule: y = 0.3 gives z = 0.003. The camera sits at
    // z = -10, so the smaller z is nearer to it.
    auto make = [&](bool red) {
        const float y = red ? c.redY : c.blueY;
        Sprite(red ? "Test/red" : "Test/blue", {0, y, y * 0.01f}, red ? c.redOrder : c.blueOrder);
    };
    // The flag and its negation create each sprite exactly once, in either order.
    make(c.redFirstInScene);
    make(!c.redFirstInScene);
    engine.Frame(1 / 60.0f);
    // The overlap of the two unit squares.
    const float mid = (c.redY + c.blueY) / 2;
    // With red at 0.3 and blue at 0, red spans -0.2 to 0.8 and blue -0.5 to 0.5. The midpoint 0.15
    // lies in both, so the pixel shows whichever was drawn on top.
    EXPECT_TRUE(Near(At({0, mid, 0}), c.front)) << c.what;
}

// At equal order and depth the sprite created later wins: red first gives blue in front. The
// sorting order case keeps blue nearer but gives red the higher order, so only the order can put
// red on top.
INSTANTIATE_TEST_SUITE_P(
    Sprites, DrawOrder,
    ::testing::Values(
        OrderCase{"lower blue in front, created last", 0.3f, 0.0f, 0, 0, true, kBlue},
        OrderCase{"lower blue in front, created first", 0.3f, 0.0f, 0, 0, false, kBlue},
        OrderCase{"lower red in front", -0.3f, 0.0f, 0, 0, true, kRed},
        OrderCase{"sorting order beats depth", 0.3f, 0.0f, 1, 0, true, kRed},
        OrderCase{"equal depth: scene order", 0.0f, 0.0f, 0, 0, true, kBlue},
        OrderCase{"equal depth: scene order, reversed", 0.0f, 0.0f, 0, 0, false, kRed}),
    // Readable, stable names ("lower_blue_in_front_created_last") instead of the case's bytes.
    [](const ::testing::TestParamInfo<OrderCase>& param) {
        // Each run of other characters becomes one underscore, and none is left at either end:
        // "equal depth: scene order" becomes "equal_depth_scene_order". gtest needs these names to
        // be unique, so two cases must not differ in punctuation alone.
        std::string name;
        for (const char* p = param.param.what; *p; ++p) {
            // std::isalnum is undefined for negative values, which a plain char may hold.
            const unsigned char ch = static_cast<unsigned char>(*p);
            if (std::isalnum(ch))
                name.push_back(static_cast<char>(ch));
            else if (!name.empty() && name.back() != '_')
                name.push_back('_');
        }
        while (!name.empty() && name.back() == '_') name.pop_back();
        return name;
    });

TEST_F(RenderSurface, LabelRendersItsText) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& lo = engine.scene().CreateObject("Title", &canvas);
    auto& rt = lo.AddComponent<RectTransform>();
    // At a quarter scale the 800x200 box is 200x50 screen pixels around (135, 240), which is the
    // area counted below: x 35 to 235, y 215 to 265.
    rt.Place({0.5f, 0.5f}, {0, 0}, {800, 200});
    auto& label = lo.AddComponent<Label>();
    label.fontSize = 120;
    label.color = {1, 1, 1, 1};
    auto countChanged = [&] {
        int changed = 0;
        for (int y = 215; y < 265; ++y)
            for (int x = 35; x < 235; ++x)
                if (!Near(target.ScreenPixel(static_cast<float>(x), static_cast<float>(y)),
                          kBackground, 0.2f))
                    ++changed;
        return changed;
    };
    // The empty label sets the baseline: with nothing drawn the count must be 0, so the later
    // counts come from the glyphs.
    label.text = "";
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(countChanged(), 0);
    label.text = "Score 123";
    engine.Frame(1 / 60.0f);
    EXPECT_GT(countChanged(), 200);
    label.text = "分数";  // the Chinese-capable font draws it
    engine.Frame(1 / 60.0f);
    EXPECT_GT(countChanged(), 200);
}

TEST_F(RenderSurface, HalfFilledImageCoversHalfItsWidth) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& io = engine.scene().CreateObject("Bar", &canvas);
    io.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {800, 200});
    auto& img = io.AddComponent<Image>();
    img.color = kRed;
    img.fillHorizontal = true;
    img.fillAmount = 0.5f;
    engine.Frame(1 / 60.0f);
    // 800 reference pixels at a quarter scale: 200 screen pixels from x = 35 to 235.
    EXPECT_TRUE(Near(target.ScreenPixel(40, 240), kRed));
    // Half of the 200 pixels ends at x = 135, so 130 and 140 lie five pixels either side of the
    // edge.
    EXPECT_TRUE(Near(target.ScreenPixel(130, 240), kRed));
    EXPECT_TRUE(Near(target.ScreenPixel(140, 240), kBackground));
    EXPECT_TRUE(Near(target.ScreenPixel(230, 240), kBackground));
    // Origin 1 fills from the right: the red half is now x = 135 to 235, and the left end shows
    // the background.
    img.fillOrigin = 1;
    engine.Frame(1 / 60.0f);
    EXPECT_TRUE(Near(target.ScreenPixel(40, 240), kBackground));
    EXPECT_TRUE(Near(target.ScreenPixel(230, 240), kRed));
}

struct TexelCase {
    const char* what;
    bool flipX;
    float rotation, scale;
    Vector3 redAt, blueAt;  // world points
};

// The red-and-blue pair keeps its halves where they belong when mirrored, turned, or blown up
// past the screen's edges.
TEST_F(RenderSurface, SpriteTexelsFollowFlipRotationAndScale) {
    // Unrotated and unflipped, red is centred at x = -0.5 and blue at 0.5. Mirroring comes before
    // turning: red goes to (0.5, 0), and a counter-clockwise quarter turn takes it to (0, 0.5). At
    // scale 40 the pair is 80 by 40 units, so the points near the screen's corners test what is
    // left after cutting.
    const TexelCase cases[] = {
        {"plain", false, 0, 1, {-0.5f, 0, 0}, {0.5f, 0, 0}},
        {"mirrored", true, 0, 1, {0.5f, 0, 0}, {-0.5f, 0, 0}},
        {"mirrored and turned", true, 90, 1, {0, 0.5f, 0}, {0, -0.5f, 0}},
        {"mirrored, huge", true, 0, 40, {2.5f, 4.5f, 0}, {-2.5f, -4.5f, 0}},
        {"quarter turn", false, 90, 1, {0, -0.5f, 0}, {0, 0.5f, 0}},
        {"huge, cut by the screen", false, 0, 40, {-2.5f, 4.5f, 0}, {2.5f, -4.5f, 0}},
        {"huge and turned", false, 30, 40, {-2.5f, -4.5f, 0}, {2.5f, 4.5f, 0}},
    };
    // One sprite serves all cases. Each pass sets flip, rotation and scale together, so nothing
    // carries over from the case before.
    auto& sr = Sprite("Test/pair", {0, 0, 0});
    for (const TexelCase& c : cases) {
        sr.flipX = c.flipX;
        sr.transform().SetRotation(c.rotation);
        sr.transform().SetLocalScale({c.scale, c.scale, 1});
        engine.Frame(1 / 60.0f);
        EXPECT_TRUE(Near(At(c.redAt), kRed)) << c.what;
        EXPECT_TRUE(Near(At(c.blueAt), kBlue)) << c.what;
    }
}

TEST_F(RenderSurface, MissingSpriteDrawsACheckerAndLogsOnce) {
    auto& sr = Sprite("Monster/none", {0, 0, 0});
    // A missing sprite has no size of its own, so the checker takes this one: 2 units, or 96
    // pixels, a side.
    sr.fallbackSize = {2, 2};
    engine.Frame(1 / 60.0f);
    // The second frame meets the same missing name again, which is what shows that the message is
    // not repeated.
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(engine.log().CountOf("missing sprite \"Monster/none\": drawn as a checker"), 1);
    // Magenta and black cells across its 2x2 units (96 pixels), nothing beyond.
    int magenta = 0, black = 0;
    // Takes 23 samples along one row, from -44 to 44 pixels. They stay inside the checker's edges
    // at 48, so background does not enter the counts.
    for (int dx = -44; dx <= 44; dx += 4) {
        const Color c = At({dx / 48.0f, 0.3f, 0});
        magenta += Near(c, {1, 0, 1, 1}, 0.1f);
        black += Near(c, {0, 0, 0, 1}, 0.1f);
    }
    EXPECT_GT(magenta, 3);
    EXPECT_GT(black, 3);
    // 1.2 units is past the edge at 1 unit.
    EXPECT_TRUE(Near(At({1.2f, 0, 0}), kBackground));
}

}  // namespace

namespace {

// World labels and world canvases belong to the world pass: a screen-space image over them
// hides them, whatever their sorting order, and still does over a textured screen image.
TEST_F(RenderSurface, ScreenImageCoversWorldLabelsAndWorldCanvases) {
    SceneObject& textObj = engine.scene().CreateObject("Level");
    textObj.transform().SetPosition({0, 1.5f, 0});
    auto& text = textObj.AddComponent<TextMesh>();
    text.text = "LV 8";
    text.fontSize = 60;
    text.bold = true;
    text.color = {1, 1, 1, 1};
    text.sortingOrder = 30000;
    SceneObject& worldCanvas = engine.scene().CreateObject("HP");
    // Scales the canvas so that its 100-pixel child becomes 1 world unit, centred on the origin,
    // where the red pixel is read below.
    worldCanvas.transform().SetLocalScale({0.01f, 0.01f, 1});
    auto& wc = worldCanvas.AddComponent<Canvas>();
    wc.renderMode = CanvasRenderMode::WorldSpace;
    wc.sortingOrder = 30000;
    SceneObject& pip = engine.scene().CreateObject("Pip", &worldCanvas);
    pip.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    pip.AddComponent<Image>("Test/red");

    engine.Frame(1 / 60.0f);
    // Counts near-white pixels around the label, whose position at y = 1.5 maps to (135, 312) on
    // screen.
    auto whiteNearCentre = [&] {
        int white = 0;
        for (int y = 295; y < 330; ++y)
            for (int x = 95; x < 175; ++x)
                white += Near(target.ScreenPixel(static_cast<float>(x), static_cast<float>(y)),
                              {1, 1, 1, 1}, 0.2f);
        return white;
    };
    // Both world items must be visible first; otherwise the checks that they are hidden could pass
    // on an empty screen.
    ASSERT_GT(whiteNearCentre(), 20);  // the label shows
    ASSERT_TRUE(Near(At({0, 0, 0}), kRed));

    // A textured HUD box over both, on the lowest sorting order.
    SceneObject& canvas = MakeCanvas();
    // Lower than the 30000 of the world items, so if sorting order were compared across the two
    // passes the box would lose.
    canvas.GetComponent<Canvas>()->sortingOrder = -5;
    SceneObject& box = engine.scene().CreateObject("Box", &canvas);
    // 1000 reference pixels are 250 on screen. Shifted by 30 from the centre, the box still covers
    // both the label's area and the origin.
    box.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, -120}, {1000, 1000});
    box.AddComponent<Image>("Test/blue");
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(whiteNearCentre(), 0);
    EXPECT_TRUE(Near(At({0, 0, 0}), kBlue));
    EXPECT_TRUE(Near(At({0, 1.5f, 0}), kBlue));
}

}  // namespace

namespace {

// A ground sprite far larger than the screen, on a page too big to share a sheet (like the
// arena's), with transparent texels around it: every pixel of the screen shows it, in both of
// its triangles.
TEST(RenderSurfaceLarge, GroundLargerThanTheScreenCoversItAll) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("devour_render_large_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "atlas");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2048, 1808, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    // The ground starts 3 pixels in, with transparent texels on all sides. Sampling outside the
    // sprite's rectangle would therefore let the blue background through.
    const SDL_Rect ground{3, 3, 1024, 1800};
    SDL_FillRect(s, &ground, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    IMG_SavePNG(s, (dir / "atlas" / "ground.png").c_str());
    SDL_FreeSurface(s);
    std::ofstream(dir / "atlas" / "ground.json") << R"({"image": "ground.png", "pixelsPerUnit": 80,
      "sprites": {"BG/ground": {"x": 3, "y": 3, "w": 1024, "h": 1800, "pivotX": 0.5, "pivotY": 0.5},
                  "BG/other": {"x": 1030, "y": 3, "w": 540, "h": 960, "pivotX": 0.5, "pivotY": 0.5}}})";

    Engine engine;
    engine.log().SetEcho(false);
    ASSERT_EQ(engine.Use<SpriteAtlas>().LoadFolder(dir.string(), engine.log()), 2);
    SceneObject& camObj = engine.scene().CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition({0, 0, -10});
    auto& cam = camObj.AddComponent<Camera>();
    // 7.68 units over 960 pixels make 125 pixels per unit, so the view is 4.32 units wide. The
    // ground, at 80 pixels per unit, is 12.8 by 22.5 units.
    cam.orthographicSize = 3.84f;
    cam.backgroundColor = kBlue;
    SceneObject& bg = engine.scene().CreateObject("Ground");
    bg.transform().SetPosition({0, 0, 50});
    bg.AddComponent<SpriteRenderer>("BG/ground").sortingOrder = -1000;
    {
        // The inner block ends the target before the atlas folder is removed and before the engine
        // goes.
        SdlSurfaceTarget target(540, 960, engine.log());
        ASSERT_TRUE(target.ok());
        target.Attach(engine);
        // At (3, 4) the view reaches x = 5.16 and y = 7.84, still inside the ground's edges at 6.4
        // and 11.25, so red is expected everywhere in both positions.
        for (const Vector3 at : {Vector3{0, 0, 0}, Vector3{3, 4, 0}})  // centred, then off centre
        {
            camObj.transform().SetPosition({at.x, at.y, -10});
            engine.Frame(1 / 60.0f);
            int wrong = 0;
            // Every seventh pixel in both directions gives 138 rows of 78 samples, enough to find
            // a missing triangle or strip without reading the full frame.
            for (int y = 0; y < 960; y += 7)
                for (int x = 0; x < 540; x += 7) wrong += !Near(target.PixelAt(x, y), kRed);
            EXPECT_EQ(wrong, 0) << "camera at " << at.x << ", " << at.y;
        }
        target.Detach();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
