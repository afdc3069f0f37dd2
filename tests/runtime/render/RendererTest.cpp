// The renderer's decisions without a device: what it batches, in which order, and the camera
// and collider maths the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/PackedAssetSource.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Drawable.h"
#include "runtime/render/Painter.h"
#include "runtime/render/ParticleEmitter.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Screen.h"
#include "runtime/render/SortingGroup.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"
#include "runtime/render/TrailRenderer.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"

using namespace devour;

namespace {

// The fixture's page files hold their own names: what a backend is handed names the file read.
std::string FileNamed(std::span<const unsigned char> png) {
    return {reinterpret_cast<const char*>(png.data()), png.size()};
}

// Records every draw call; textures are numbered, text textures remembered by their text.
class RecordingBackend : public RenderBackend {
  public:
    struct Call {
        int texture;
        int quads;
        float firstX, firstY;  // first vertex
        float maxU;
        std::vector<std::pair<float, float>> uvCentres;  // of each quad
    };
    ViewportRect viewport() const override { return view; }
    TextureInfo LoadTexture(std::span<const unsigned char> png, std::string&) override {
        ++loads;
        {
            std::lock_guard lock(readsMutex);
            reads.emplace_back(FileNamed(png), 0);
        }
        return {next++, 256, 256};
    }
    bool LoadImagePixels(std::span<const unsigned char> png, int halvings, int& w, int& h,
                         std::vector<uint8_t>& rgba, std::string&) override {
        if (!pixels) return false;
        const std::string path = FileNamed(png);
        ++loads;
        {
            std::lock_guard lock(readsMutex);
            reads.emplace_back(path, halvings);
        }
        w = h = 256;
        if (auto it = sizes.find(path); it != sizes.end()) std::tie(w, h) = it->second;
        w >>= halvings;
        h >>= halvings;
        const auto fill = fills.find(path);
        rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4,
                    fill == fills.end() ? 0 : fill->second);
        return true;
    }
    TextureInfo CreateTexture(int w, int h, const uint8_t* rgba) override {
        ++created;
        createdSizes.push_back({w, h});
        if (keepPixels && rgba)
            made[next] = std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(w) * h * 4);
        return {next++, w, h};
    }
    // Half the pixel size wide per byte, the pixel size high.
    TextureInfo RenderText(std::string_view text, const TextStyle& style) override {
        ++textRenders;
        const int id = next++;
        texts[id] = std::string(text);
        styles[id] = style;
        return {id, static_cast<int>(text.size()) * style.pixelSize / 2, style.pixelSize};
    }
    void DestroyTexture(int id) override {
        ++destroyed;
        texts.erase(id);
        gone.insert(id);
    }
    void BeginFrame(Color) override { calls.clear(); }
    void DrawTriangles(int texture, const RenderVertex* v, int, const int*,
                       int indexCount) override {
        float maxU = 0;
        for (int i = 0; i < indexCount / 6 * 4; ++i) maxU = std::max(maxU, v[i].u);
        calls.push_back({texture, indexCount / 6, v[0].x, v[0].y, maxU, {}});
        for (int q = 0; q < indexCount / 6; ++q)
            calls.back().uvCentres.push_back(
                {(v[q * 4].u + v[q * 4 + 2].u) / 2, (v[q * 4].v + v[q * 4 + 2].v) / 2});
        if (gone.contains(texture)) ++drawsOfGone;
    }
    void EndFrame() override {}

    std::vector<Call> calls;
    std::map<int, std::string> texts;
    std::map<std::string, std::pair<int, int>> sizes;  // page pixels by path (default 256)
    std::map<std::string, uint8_t> fills;  // every byte of a page's pixels, by path (default 0)
    bool keepPixels = false;               // keep what each texture is made of, in `made`
    std::map<int, std::vector<uint8_t>> made;
    std::map<int, TextStyle> styles;  // of each text texture
    std::vector<std::pair<int, int>> createdSizes;
    ViewportRect view{0, 0, 1080, 1920};
    std::atomic<int> loads = 0;  // pages may be read on several threads
    std::mutex readsMutex;
    std::vector<std::pair<std::string, int>> reads;  // path and halvings of each read
    std::set<int> gone;                              // destroyed textures
    int next = 1, created = 0, textRenders = 0, destroyed = 0, drawsOfGone = 0;
    bool pixels = true;  // false: pages load as textures of their own
};

class RendererFixture : public ::testing::Test {
  protected:
    RendererFixture() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        auto pack = std::make_unique<PackedAssetSource>();
        for (const std::string name :
             {"a.png", "b.png", "big.png", "big.half.png", "c.png", "d.png"})
            pack->Add(name, std::vector<unsigned char>(name.begin(), name.end()));
        engine.Use<Assets>().SetSource(std::move(pack));
        auto& atlas = engine.Use<SpriteAtlas>();
        const int page0 = atlas.AddPage({"a.png", "a.json"});
        const int page1 = atlas.AddPage({"b.png", "b.json"});
        atlas.AddSprite({"A/1", page0, 0, 0, 100, 100, 0.5f, 0.5f, 100, {}});
        atlas.AddSprite({"A/2", page0, 100, 0, 100, 100, 0.5f, 0.5f, 100, {}});
        atlas.AddSprite({"B/1", page1, 0, 0, 50, 200, 0.5f, 0.0f, 100, {}});
        SceneObject& c = engine.scene().CreateObject("Main Camera");
        c.SetTag("MainCamera");
        c.transform().SetPosition({0, 0, -10});
        cam = &c.AddComponent<Camera>();
        cam->orthographicSize = 9.6f;  // 100 pixels per unit on the 1080x1920 screen
        engine.Use<Renderer>().SetBackend(&backend);
    }
    ~RendererFixture() override { engine.Use<Renderer>().SetBackend(nullptr); }
    SceneObject& Sprite(const char* sprite, Vector3 at, int order = 0,
                        SceneObject* parent = nullptr) {
        SceneObject& o = engine.scene().CreateObject(sprite, parent);
        o.transform().SetPosition(at);
        o.AddComponent<SpriteRenderer>(sprite).sortingOrder = order;
        return o;
    }
    Engine engine;
    RecordingBackend backend;
    Camera* cam = nullptr;
};

// A download arrives decoded on the downloads' worker: drawing it reads and decodes no file on
// the frame's thread (a hostile picture once took seconds there), with or without pixel access.
TEST_F(RendererFixture, ADecodedDownloadIsDrawnWithoutReadingItsFile) {
    for (const bool pixelAccess : {true, false}) {
        RecordingBackend fresh;
        fresh.pixels = pixelAccess;
        engine.Use<Renderer>().SetBackend(&fresh);
        auto picture = std::make_shared<DecodedPicture>();
        picture->width = 64;
        picture->height = 32;
        picture->rgba.assign(64 * 32 * 4, 200);
        auto& atlas = engine.Use<SpriteAtlas>();
        const int page = atlas.AddPage({.imagePath = "cache/1.png",
                                        .jsonPath = {},
                                        .usedW = 64,
                                        .usedH = 32,
                                        .pixels = picture});
        const std::string name = pixelAccess ? "download/1" : "download/2";
        atlas.AddSprite({name, page, 0, 0, 64, 32, 0.5f, 0.5f, 100, {}});
        SceneObject& shown = Sprite(name.c_str(), {0, 0, 0});
        engine.Frame(1 / 60.0f);
        EXPECT_FALSE(fresh.calls.empty()) << pixelAccess;
        EXPECT_GE(fresh.created, 1) << pixelAccess;
        for (const auto& [path, halvings] : fresh.reads)
            EXPECT_NE(path, "cache/1.png") << pixelAccess;
        shown.Destroy();
        engine.Frame(1 / 60.0f);
        engine.Use<Renderer>().SetBackend(nullptr);
    }
    engine.Use<Renderer>().SetBackend(&backend);
}

TEST_F(RendererFixture, SpritesOfAllPagesShareOneSheetAndOneDrawCall) {
    for (int i = 0; i < 100; ++i) Sprite(i % 2 ? "A/1" : "B/1", {i * 0.01f, 0, i * 0.01f});
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].quads, 100);
    EXPECT_EQ(engine.Use<Renderer>().lastFrame().drawCalls, 1);
    EXPECT_EQ(backend.loads, 2);  // each page read once, packed into one sheet
    EXPECT_EQ(backend.created, 1);
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(backend.loads, 2);
}

// Pages of several shapes in one sheet: a short one goes beside the tall ones rather than
// widening a row, and every sprite still shows its own page's pixels.
TEST_F(RendererFixture, EachSpriteOfASheetSamplesItsOwnPage) {
    auto& atlas = engine.Use<SpriteAtlas>();
    const int tall = atlas.AddPage({"c.png", "c.json"});
    const int small = atlas.AddPage({"d.png", "d.json"});
    atlas.AddSprite({"C/1", tall, 0, 0, 40, 300, 0.5f, 0.5f, 100, {}});
    atlas.AddSprite({"D/1", small, 0, 0, 60, 60, 0.5f, 0.5f, 100, {}});
    backend.fills = {{"a.png", 10}, {"b.png", 20}, {"c.png", 30}, {"d.png", 40}};
    backend.keepPixels = true;
    const std::pair<const char*, int> sprites[] = {
        {"A/1", 10}, {"A/2", 10}, {"B/1", 20}, {"C/1", 30}, {"D/1", 40}};
    std::map<int, int> wanted;  // fill -> quads
    for (int i = 0; i < 5; ++i) {
        Sprite(sprites[i].first, {static_cast<float>(i) - 2, 0, 0});
        ++wanted[sprites[i].second];
    }
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.createdSizes.size(), 1u);
    const auto [w, h] = backend.createdSizes[0];
    // One row of the four used areas with their padding would be 358 x 302.
    EXPECT_LT(w * h, 358 * 302);
    ASSERT_EQ(backend.calls.size(), 1u);
    const std::vector<uint8_t>& sheet = backend.made[backend.calls[0].texture];
    ASSERT_EQ(sheet.size(), static_cast<size_t>(w) * h * 4);
    std::map<int, int> seen;
    for (const auto& [u, v] : backend.calls[0].uvCentres) {
        const int x = static_cast<int>(u * static_cast<float>(w));
        const int y = static_cast<int>(v * static_cast<float>(h));
        ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << u << " " << v;
        ++seen[sheet[(static_cast<size_t>(y) * w + x) * 4]];
    }
    EXPECT_EQ(seen, wanted);
}

TEST_F(RendererFixture, BigPagesWaitUntilDrawnAndAHalfHeightScreenHalvesEveryPage) {
    auto& atlas = engine.Use<SpriteAtlas>();
    const int big = atlas.AddPage({"big.png", "big.json"});
    atlas.AddSprite({"Big/1", big, 0, 0, 3000, 100, 0.5f, 0.5f, 100, {}});
    backend.sizes["big.png"] = {3000, 100};
    backend.view = {0, 0, 540, 960};
    Sprite("A/2", {0, 0, 0});
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(backend.loads, 1);  // the page drawn; page b and the big one are not needed yet
    ASSERT_EQ(backend.createdSizes.size(), 1u);
    // Half of what the sprites of page a cover (200 x 100), with padding.
    EXPECT_EQ(backend.createdSizes[0], std::make_pair(102, 52));
    ASSERT_EQ(backend.calls.size(), 1u);
    // "A/2" ends at x 200 of its page, the right edge of what the sheet holds of it.
    EXPECT_NEAR(backend.calls[0].maxU * static_cast<float>(backend.createdSizes[0].first),
                backend.createdSizes[0].first - 2, 1.01f);

    Sprite("Big/1", {0, 0, -1});
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(backend.loads, 2);
    ASSERT_EQ(backend.createdSizes.size(), 2u);
    EXPECT_EQ(backend.createdSizes[1], std::make_pair(1500, 50));
    ASSERT_EQ(backend.calls.size(), 2u);
    EXPECT_FLOAT_EQ(backend.calls[1].maxU, 1.0f);  // the whole half-size texture, not twice it

    // A full-height screen reads the pages again at full size.
    backend.view = {0, 0, 1080, 1920};
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(backend.createdSizes.back(), std::make_pair(3000, 100));
}

TEST_F(RendererFixture, AHalfHeightScreenReadsTheHalfSizeFileWhereThereIsOne) {
    auto& atlas = engine.Use<SpriteAtlas>();
    const int big = atlas.AddPage({"big.png", "big.json", "big.half.png"});
    atlas.AddSprite({"Big/1", big, 0, 0, 3000, 100, 0.5f, 0.5f, 100, {}});
    backend.sizes["big.png"] = {3000, 100};
    backend.sizes["big.half.png"] = {1500, 50};
    backend.view = {0, 0, 540, 960};
    Sprite("Big/1", {0, 0, 0});
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.reads.size(), 1u);
    EXPECT_EQ(backend.reads[0], std::make_pair(std::string("big.half.png"), 0));
    ASSERT_EQ(backend.createdSizes.size(), 1u);
    EXPECT_EQ(backend.createdSizes[0], std::make_pair(1500, 50));
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_FLOAT_EQ(backend.calls[0].maxU, 1.0f);  // the half-size file spans the whole sprite

    backend.view = {0, 0, 1080, 1920};  // full height: the full-size file
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.reads.size(), 2u);
    EXPECT_EQ(backend.reads[1], std::make_pair(std::string("big.png"), 0));
}

TEST_F(RendererFixture, PagesReadAheadAreTakenByTheFirstFrameOfThatSize) {
    std::atomic<int> readAhead = 0;
    auto reader = [&](std::span<const unsigned char>, int halvings, int& w, int& h,
                      std::vector<uint8_t>& rgba, std::string&) {
        ++readAhead;
        w = h = 256 >> halvings;
        rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        return true;
    };
    // A fresh renderer, as at start-up: the read-ahead runs before any backend is attached.
    engine.Use<Renderer>().SetBackend(nullptr);
    Sprite("A/1", {0, 0, 0});
    Sprite("B/1", {1, 0, 0});
    engine.Use<Renderer>().ReadAhead(1920, reader);
    engine.Use<Renderer>().SetBackend(&backend);
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(readAhead, 2);
    EXPECT_EQ(backend.loads, 0);  // nothing read twice
    EXPECT_EQ(backend.created, 1);
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].quads, 2);

    // Read ahead for another screen size: the frame reads its pages itself.
    engine.Use<Renderer>().SetBackend(nullptr);
    engine.Use<Renderer>().ReadAhead(960, reader);
    engine.Use<Renderer>().SetBackend(&backend);
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(readAhead, 4);
    EXPECT_EQ(backend.loads, 2);
}

// A page becomes a texture the first time a sprite on it draws, and only once; a page no sprite
// has drawn yet is neither read nor made, and joins later in a sheet of its own.
TEST_F(RendererFixture, APageIsMadeOnceWhenASpriteOnItFirstDraws) {
    Sprite("A/1", {0, 0, 0});
    for (int i = 0; i < 3; ++i) engine.Frame(1 / 60.0f);
    using Reads = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(backend.reads, (Reads{{"a.png", 0}}));
    // What the sprites of page a cover (200 x 100) and the padding, nothing of page b.
    EXPECT_EQ(backend.createdSizes, (std::vector<std::pair<int, int>>{{202, 102}}));

    Sprite("B/1", {1, 0, 0});
    Sprite("A/2", {2, 0, 0});
    for (int i = 0; i < 3; ++i) engine.Frame(1 / 60.0f);
    EXPECT_EQ(backend.reads, (Reads{{"a.png", 0}, {"b.png", 0}}));
    ASSERT_EQ(backend.createdSizes.size(), 2u);
    EXPECT_EQ(backend.createdSizes[1], std::make_pair(52, 202));
    int quads = 0;
    for (const RecordingBackend::Call& call : backend.calls) {
        EXPECT_NE(call.texture, 0);
        quads += call.quads;
    }
    EXPECT_EQ(quads, 3);
    for (const LogLine& line : engine.log().captured())
        EXPECT_EQ(line.text.find("missing sprite"), std::string::npos) << line.text;
}

// A big page first drawn by the first frame keeps only that frame's sprites, faded-out ones
// included; a sprite it lacks later makes the page whole, and the part is freed only after the
// frame that still drew with it.
TEST_F(RendererFixture, ALonePageKeepsWhatTheFirstFrameDrawsUntilASpriteOutsideItDraws) {
    auto& atlas = engine.Use<SpriteAtlas>();
    const int big = atlas.AddPage({"big.png", "big.json"});
    atlas.AddSprite({"Big/left", big, 1000, 100, 100, 100, 0.5f, 0.5f, 100, {}});
    atlas.AddSprite({"Big/mid", big, 1500, 100, 100, 100, 0.5f, 0.5f, 100, {}});
    atlas.AddSprite({"Big/right", big, 2900, 300, 100, 100, 0.5f, 0.5f, 100, {}});
    backend.sizes["big.png"] = {3000, 400};
    Sprite("Big/left", {0, 0, 0});
    auto& mid = *Sprite("Big/mid", {0, 0, 0}).GetComponent<SpriteRenderer>();
    mid.color.a = 0;
    engine.Frame(1 / 60.0f);
    // The two sprites with eight texels around each (116 x 116), side by side.
    EXPECT_EQ(backend.createdSizes, (std::vector<std::pair<int, int>>{{232, 116}}));
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_NEAR(backend.calls[0].maxU * 232, 108, 0.01f);  // the left one, first, ends at 108
    mid.color.a = 1;                                       // shown now: already held
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(backend.loads, 1);
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].quads, 2);

    Sprite("Big/right", {1, 0, -1});  // drawn after the left one
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.createdSizes.size(), 2u);
    EXPECT_EQ(backend.createdSizes[1], std::make_pair(3000, 400));
    EXPECT_EQ(backend.loads, 2);
    EXPECT_EQ(backend.destroyed, 1);
    EXPECT_EQ(backend.drawsOfGone, 0);
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.calls.size(), 1u);  // all three from the whole page
    EXPECT_EQ(backend.calls[0].quads, 3);
    EXPECT_NEAR(backend.calls[0].maxU, 1.0f, 0.001f);
    EXPECT_EQ(backend.loads, 2);
    EXPECT_EQ(backend.drawsOfGone, 0);
}

// What draws nothing needs no page: a faded-out sprite or image, an image under a transparent
// group or filled to nothing, an idle emitter, a sprite hidden after its page was read ahead.
TEST_F(RendererFixture, NoPageIsMadeForGraphicsThatDoNotShow) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& canvas, SceneObject& world)> build;
        bool readAhead = false;  // page b is read ahead, then not drawn after all
    };
    auto image = [&](SceneObject& canvas) -> Image& {
        SceneObject& o = engine.scene().CreateObject("Picture", &canvas);
        o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {100, 100});
        return o.AddComponent<Image>("B/1");
    };
    const std::vector<Case> cases = {
        {"faded-out sprite",
         [&](SceneObject&, SceneObject& world) {
             Sprite("B/1", {1, 0, 0}, 0, &world).GetComponent<SpriteRenderer>()->color.a = 0;
         }},
        {"faded-out image", [&](SceneObject& canvas, SceneObject&) { image(canvas).color.a = 0; }},
        {"image in a transparent group",
         [&](SceneObject& canvas, SceneObject&) {
             canvas.AddComponent<CanvasGroup>().alpha = 0;
             image(canvas);
         }},
        {"image filled to nothing",
         [&](SceneObject& canvas, SceneObject&) {
             Image& i = image(canvas);
             i.fillHorizontal = true;
             i.fillAmount = 0;
         }},
        {"idle emitter",
         [&](SceneObject&, SceneObject& world) {
             auto& fx =
                 engine.scene().CreateObject("Sparks", &world).AddComponent<ParticleEmitter>(8);
             fx.playOnAwake = false;
             fx.SetSprite("B/1");
         }},
        {"sprite hidden after the read-ahead",
         [&](SceneObject&, SceneObject& world) {
             SceneObject& b = Sprite("B/1", {1, 0, 0}, 0, &world);
             engine.Use<Renderer>().SetBackend(nullptr);
             engine.Use<Renderer>().ReadAhead(
                 1920, [&](std::span<const unsigned char> png, int halvings, int& w, int& h,
                           std::vector<uint8_t>& rgba, std::string& error) {
                     return backend.LoadImagePixels(png, halvings, w, h, rgba, error);
                 });
             b.SetActive(false);
         },
         true},
    };
    for (const Case& c : cases) {
        RecordingBackend fresh;
        engine.Use<Renderer>().SetBackend(&fresh);
        SceneObject& canvas = engine.scene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& world = engine.scene().CreateObject("World");
        Sprite("A/1", {0, 0, 0}, 0, &world);
        backend.reads.clear();
        c.build(canvas, world);
        engine.Use<Renderer>().SetBackend(&fresh);
        engine.Frame(1 / 60.0f);
        engine.Frame(1 / 60.0f);
        EXPECT_EQ(fresh.createdSizes, (std::vector<std::pair<int, int>>{{202, 102}})) << c.what;
        for (const auto& [path, halvings] : fresh.reads) EXPECT_EQ(path, "a.png") << c.what;
        bool bReadAhead = false;
        for (const auto& [path, halvings] : backend.reads) bReadAhead |= path == "b.png";
        EXPECT_EQ(bReadAhead, c.readAhead) << c.what;
        ASSERT_EQ(fresh.calls.size(), 1u) << c.what;
        EXPECT_EQ(fresh.calls[0].quads, 1) << c.what;
        canvas.Destroy();
        world.Destroy();
        engine.Frame(1 / 60.0f);
        engine.Use<Renderer>().SetBackend(nullptr);
    }
    engine.Use<Renderer>().SetBackend(&backend);
}

// A page that cannot be read is logged once and not tried again; its sprites draw as the missing
// checker and every other page draws as before, through pixels or through textures of their own.
TEST_F(RendererFixture, APageThatCannotBeReadIsLoggedOnceAndSkipped) {
    auto& atlas = engine.Use<SpriteAtlas>();
    const int gone = atlas.AddPage({"gone.png", "gone.json"});
    atlas.AddSprite({"Gone/1", gone, 0, 0, 40, 40, 0.5f, 0.5f, 100, {}});
    for (const bool pixelAccess : {true, false}) {
        RecordingBackend fresh;
        fresh.pixels = pixelAccess;
        engine.Use<Renderer>().SetBackend(&fresh);
        engine.log().ClearCaptured();
        SceneObject& lost = Sprite("Gone/1", {0, 0, 1});
        SceneObject& shown = Sprite("A/1", {1, 0, 0});
        for (int i = 0; i < 3; ++i) engine.Frame(1 / 60.0f);
        int errors = 0;
        for (const LogLine& line : engine.log().captured())
            if (line.level == LogLevel::Error && line.text.find("gone.png") != std::string::npos)
                ++errors;
        EXPECT_EQ(errors, 1) << pixelAccess;
        for (const auto& [path, halvings] : fresh.reads) EXPECT_NE(path, "gone.png");
        ASSERT_EQ(fresh.calls.size(), 2u) << pixelAccess;
        EXPECT_NE(fresh.calls[0].texture, fresh.calls[1].texture) << pixelAccess;
        // The checker is 16 pixels square; page a's texture is what its sprites cover.
        const std::vector<std::pair<int, int>> sizes =
            pixelAccess ? std::vector<std::pair<int, int>>{{16, 16}, {202, 102}}
                        : std::vector<std::pair<int, int>>{{16, 16}};
        std::vector<std::pair<int, int>> made = fresh.createdSizes;
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, sizes) << pixelAccess;
        EXPECT_EQ(fresh.loads, 1) << pixelAccess;  // page a, once
        lost.Destroy();
        shown.Destroy();
        engine.Frame(1 / 60.0f);
        engine.Use<Renderer>().SetBackend(nullptr);
    }
    engine.Use<Renderer>().SetBackend(&backend);
}

TEST_F(RendererFixture, OrderBreaksBatchesOnlyWhereItMust) {
    // Depth puts a world label between two sprites: three calls; with the label in front of
    // both: two.
    Sprite("A/1", {0, 0, 1});
    SceneObject& t = engine.scene().CreateObject("Level");
    t.transform().SetPosition({0, 0, 0.5f});
    auto& text = t.AddComponent<TextMesh>();
    text.text = "Lv 3";
    Sprite("B/1", {0, 0, 0});
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.calls.size(), 3u);
    EXPECT_EQ(backend.calls[0].texture, backend.calls[2].texture);
    text.sortingOrder = 5;
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.calls.size(), 2u);
    EXPECT_EQ(backend.calls[0].quads, 2);
}

TEST_F(RendererFixture, SortingGroupKeepsAModelTogether) {
    // Two models; each has a body in front of a shadow. The lower model is in front as a
    // whole, even though its shadow is farther than the other model's body.
    auto model = [&](const char* name, float y) {
        SceneObject& root = engine.scene().CreateObject(name);
        root.transform().SetPosition({0, y, y * 0.01f});
        root.AddComponent<SortingGroup>();
        Sprite("B/1", {0, y, 5}, 0, &root);   // shadow, far behind in z
        Sprite("A/1", {0, y, -5}, 1, &root);  // body
    };
    backend.pixels = false;  // pages as separate textures, so each call shows one page
    model("Upper", 1.0f);
    model("Lower", 0.0f);
    engine.Frame(1 / 60.0f);
    // Upper shadow, upper body, lower shadow, lower body: four calls alternating textures.
    ASSERT_EQ(backend.calls.size(), 4u);
    EXPECT_LT(backend.calls[0].firstY, backend.calls[2].firstY);  // upper first (smaller y down)
}

TEST_F(RendererFixture, LabelTextsAreRenderedOnceAndFreedWhenUnused) {
    SceneObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& lo = engine.scene().CreateObject("Score", &canvas);
    lo.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& label = lo.AddComponent<Label>("12");
    for (int i = 0; i < 10; ++i) engine.Frame(1 / 60.0f);
    EXPECT_EQ(backend.textRenders, 1);
    label.text = "13";
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(backend.textRenders, 2);
    auto& r = engine.Use<Renderer>();
    r.textCacheFrames = 5;
    for (int i = 0; i < 40; ++i) engine.Frame(1 / 60.0f);
    EXPECT_EQ(r.lastFrame().textTextures, 1);  // "12" is gone, "13" stays
    EXPECT_GE(backend.destroyed, 1);
    ASSERT_EQ(backend.texts.size(), 1u);
    EXPECT_EQ(backend.texts.begin()->second, "13");
}

// At start-up the screen's texts are rendered ahead with the pages, before any device: the
// first frame makes textures of those it draws instead of rendering them, renders only what came
// later, and drops the rest (a text drawn later is rendered then).
TEST_F(RendererFixture, TextsRenderedAheadBecomeTexturesWhenFirstDrawn) {
    engine.Use<Renderer>().SetBackend(nullptr);
    SceneObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto label = [&](const char* name, const char* text, Vector3 at) -> Label& {
        SceneObject& o = engine.scene().CreateObject(name, &canvas);
        o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {at.x, at.y}, {200, 100});
        Label& l = o.AddComponent<Label>(text);
        l.fontSize = 40;
        return l;
    };
    Label& play = label("Play", "Play", {0, 300, 0});
    label("Caption", "Reset progress now!!", {0, 0, 0});  // shrinks to 20 px
    SceneObject& icon = engine.scene().CreateObject("Icon", &canvas);
    icon.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, -300}, {100, 100});
    icon.AddComponent<Image>("A/1");
    std::vector<std::pair<std::string, int>> rendered;
    auto rasterize = [&](std::string_view text, const TextStyle& style, int& w, int& h,
                         std::vector<uint8_t>& rgba) {
        rendered.emplace_back(std::string(text), style.pixelSize);
        w = static_cast<int>(text.size()) * style.pixelSize / 2;
        h = style.pixelSize;
        rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
        return true;
    };
    auto reader = [](std::span<const unsigned char>, int halvings, int& w, int& h,
                     std::vector<uint8_t>& rgba, std::string&) {
        w = h = 256 >> halvings;
        rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        return true;
    };
    engine.Use<Renderer>().ReadAhead(1920, reader, rasterize);
    EXPECT_EQ(rendered,
              (std::vector<std::pair<std::string, int>>{
                  {"Play", 40}, {"Reset progress now!!", 40}, {"Reset progress now!!", 20}}));
    for (const LogLine& line : engine.log().captured())
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;  // no sprite taken for missing

    play.text = "Go";  // changed and added after the read-ahead: these two are rendered
    label("Late", "Late", {0, -150, 0});
    engine.Use<Renderer>().SetBackend(&backend);
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(backend.textRenders, 2);
    const auto made = [&](int w, int h) {
        return std::count(backend.createdSizes.begin(), backend.createdSizes.end(),
                          std::pair<int, int>{w, h});
    };
    EXPECT_EQ(made(400, 40), 1) << "the caption's first try, which measures it";
    EXPECT_EQ(made(200, 20), 1) << "the caption at the size that fits";
    EXPECT_EQ(engine.Use<Renderer>().lastFrame().textTextures, 4);

    play.text = "Play";  // not drawn by the first frame: its pixels were dropped
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(backend.textRenders, 3);
    EXPECT_EQ(made(80, 40), 0);
}

TEST_F(RendererFixture, ALabelTooLongForItsBoxIsRenderedSmallerInTheRenderersFace) {
    SceneObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& lo = engine.scene().CreateObject("Caption", &canvas);
    lo.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
    auto& label = lo.AddComponent<Label>("Reset progress now!!");  // 20 bytes: 400 px at 40
    label.fontSize = 40;
    engine.Use<Renderer>().textFace = FontFace::Chinese;
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.calls.size(), 1u);
    const TextStyle& drawn = backend.styles.at(backend.calls[0].texture);
    EXPECT_EQ(drawn.pixelSize, 20);  // half the size: 200 px, the box's width
    EXPECT_EQ(drawn.face, FontFace::Chinese);

    // Text that fits, or a label that must not shrink, is drawn at its own size.
    for (bool shrink : {true, false}) {
        label.text = shrink ? "Reset" : "Reset progress again";
        label.shrinkToFit = shrink;
        engine.Frame(1 / 60.0f);
        ASSERT_EQ(backend.calls.size(), 1u);
        EXPECT_EQ(backend.styles.at(backend.calls[0].texture).pixelSize, 40) << label.text;
    }
}

TEST_F(RendererFixture, UiDrawsAfterTheWorld) {
    SceneObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& lo = engine.scene().CreateObject("Title", &canvas);
    lo.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {400, 100});
    lo.AddComponent<Label>("Go");
    Sprite("A/1", {0, 0, 0}, 1000);  // however high its order, a sprite stays under the UI
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.calls.size(), 2u);
    EXPECT_EQ(backend.texts.count(backend.calls[1].texture), 1u);
}

TEST_F(RendererFixture, WorldCanvasSortsAmongTheSprites) {
    Sprite("A/1", {0, 0, 1});
    SceneObject& c = engine.scene().CreateObject("LevelCanvas");
    c.transform().SetPosition({0, 0, 0});
    c.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    SceneObject& tag = engine.scene().CreateObject("Tag", &c);
    tag.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {1, 0.3f});
    tag.AddComponent<Image>();  // no sprite: a plain rectangle, texture 0
    Sprite("A/2", {0, 0, -1});
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.calls.size(), 3u);
    EXPECT_EQ(backend.calls[1].texture, 0);
    EXPECT_NE(backend.calls[0].texture, 0);
    // One world unit wide at 100 pixels per unit, centred on the screen.
    EXPECT_NEAR(backend.calls[1].firstX, 540 - 50, 0.01f);
}

// A drawable of the game's own, one the renderer does not know by name.
class Marker : public Drawable {
  public:
    void Draw(Painter& painter) override {
        painter.Quad(0, painter.worldToOut(), -0.5f, -0.5f, 0.5f, 0.5f, {}, Color::White());
        ++draws;
    }
    int draws = 0;
};

TEST_F(RendererFixture, AnyDrawableSortsAmongTheSpritesAndStopsWhenDisabled) {
    Sprite("A/1", {0, 0, 0}, 0);
    auto& marker = engine.scene().CreateObject("Marker").AddComponent<Marker>();
    marker.sortingOrder = 1;
    Sprite("A/2", {0, 0, 0}, 2);
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.calls.size(), 3u);  // sheet, plain marker, sheet
    EXPECT_EQ(backend.calls[1].texture, 0);
    EXPECT_NE(backend.calls[0].texture, 0);
    EXPECT_EQ(marker.draws, 1);
    marker.SetEnabled(false);
    engine.Frame(1 / 60.0f);
    ASSERT_EQ(backend.calls.size(), 1u);  // the two sprites batch again
    EXPECT_EQ(backend.calls[0].quads, 2);
    EXPECT_EQ(marker.draws, 1);
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    Engine engine;
    engine.Use<Screen>().SetSize(540, 960);
    SceneObject& o = engine.scene().CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition({1, 2, -10});
    auto& cam = o.AddComponent<Camera>();
    cam.orthographicSize = 4;
    EXPECT_EQ(Camera::Main(engine), &cam);
    // Top-right corner of the screen: 4 * 9/16 = 2.25 right and 4 up from the camera.
    const Vector3 tr = cam.ScreenToWorldPoint({540, 960, 0});
    EXPECT_FLOAT_EQ(tr.x, 1 + 2.25f);
    EXPECT_FLOAT_EQ(tr.y, 2 + 4);
    EXPECT_FLOAT_EQ(tr.z, -10);
    const Vector3 s = cam.WorldToScreenPoint({0, 0, 0});
    const Vector3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, 0, 1e-5f);
    EXPECT_NEAR(back.y, 0, 1e-5f);
    EXPECT_NEAR(s.z, 10, 1e-5f);
    const Vector3 v = cam.WorldToViewportPoint({1, 2, 0});
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 0.5f);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
    cam.SetEnabled(true);
    o.SetTag("Untagged");
    EXPECT_EQ(Camera::Main(engine), nullptr);
}

TEST(BoxCollider2D, BoundsFollowPositionAndLossyScale) {
    Engine engine;
    SceneObject& parent = engine.scene().CreateObject("Player");
    parent.transform().SetLocalScale({2, 2, 1});
    SceneObject& o = engine.scene().CreateObject("Model", &parent);
    o.transform().SetLocalPosition({1, 0, 0});
    o.transform().SetLocalScale({-1, 0.5f, 1});  // faces left
    auto& box = o.AddComponent<BoxCollider2D>(Vector2{1, 2}, Vector2{0.5f, 0});
    const Bounds b = box.Bounds();
    EXPECT_FLOAT_EQ(b.center.x, 2 - 1);  // offset mirrored with the model
    EXPECT_FLOAT_EQ(b.extents.x, 1);
    EXPECT_FLOAT_EQ(b.extents.y, 1);
    Bounds other{{2.9f, 0, 0}, {1, 1, 0}};
    EXPECT_TRUE(b.Intersects(other));
    other.center.x = 3.1f;
    EXPECT_FALSE(b.Intersects(other));
}

TEST(Rigidbody2D, MovesByVelocityEachPhysicsStepAndNotWhilePaused) {
    Engine engine;
    SceneObject& o = engine.scene().CreateObject("Walker");
    o.transform().SetPosition({0, 1, 0.5f});
    auto& body = o.AddComponent<Rigidbody2D>();
    body.velocity = {2, 0};
    engine.Frame(0.1f);  // five steps of 0.02 s
    EXPECT_NEAR(body.position().x, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(o.transform().position().z, 0.5f);
    engine.SetTimeScale(0);
    engine.Frame(0.1f);
    EXPECT_NEAR(body.position().x, 0.2f, 1e-4f);
    engine.SetTimeScale(1);
    body.velocity = {};
    body.MovePosition({3, 4});
    EXPECT_EQ(body.position(), (Vector2{3, 4}));
    body.bodyType = RigidbodyType2D::Dynamic;  // falls
    engine.Frame(0.1f);
    EXPECT_LT(body.position().y, 4);
}

TEST(ParticleEmitter, BurstIsCappedByCapacityAndParticlesDie) {
    Engine engine;
    SceneObject& o = engine.scene().CreateObject("Stars");
    auto& fx = o.AddComponent<ParticleEmitter>(8);
    fx.playOnAwake = false;
    fx.loop = false;
    fx.rate = 0;
    fx.burstCount = 20;
    fx.lifetime = 0.5f;
    fx.duration = 0.5f;
    fx.Play();
    EXPECT_EQ(fx.particleCount(), 8);
    engine.Frame(0.3f);
    EXPECT_EQ(fx.particleCount(), 8);
    EXPECT_TRUE(fx.isPlaying());
    engine.Frame(0.3f);  // lives and the cycle are over: it stops by itself
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.isPlaying());
    fx.loop = true;
    fx.rate = 100;
    fx.Play();
    for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
    EXPECT_EQ(fx.particleCount(), 8);  // a steady stream never outgrows the pool
    fx.SetEmitting(false);
    engine.Frame(0.6f);
    EXPECT_EQ(fx.particleCount(), 0);
    fx.SetEmitting(true);
    engine.Frame(0.1f);
    EXPECT_GT(fx.particleCount(), 0);
}

TEST(TrailRenderer, PointsFadeAfterTheirTime) {
    Engine engine;
    SceneObject& o = engine.scene().CreateObject("Trail");
    auto& trail = o.AddComponent<TrailRenderer>(16);
    trail.time = 0.1f;
    for (int i = 0; i < 5; ++i) {
        o.transform().SetPosition({i * 1.0f, 0, 0});
        engine.Frame(0.02f);
    }
    EXPECT_EQ(trail.pointCount(), 5);
    trail.emitting = false;
    for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
    EXPECT_EQ(trail.pointCount(), 0);
    trail.emitting = true;
    engine.Frame(0.02f);
    trail.Clear();
    EXPECT_EQ(trail.pointCount(), 0);
}

}  // namespace
