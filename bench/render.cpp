// One drawn frame of a busy match: 300 skeletal monsters of every level (or 300 plain sprites of
// monster size), 50 apples and a HUD of about 30 widgets, through SDL's accelerated renderer.
// Beside it, two floors run in the same program, each in a bare SDL window of the same size:
//  - the replay: the game frame's own draw calls (the same vertices, indices and textures, the
//    atlas sheets, pages and text textures the game made, with the same clear, viewport and clip
//    calls) on bare SDL, what the frame would cost with no engine at all;
//  - one small texture: the same quads (sizes, tints, turned a little every frame) from one
//    256x256 texture in one SDL_RenderGeometry call.
//
// Prints milliseconds per frame (the Time column), draw calls, quads and heap allocations per
// frame, then FIGURE lines for scripts/bench.sh (the game's frame over each floor, goal 1.1x of
// the replay). Needs a display: run under `xvfb-run -s "-screen 0 1080x1920x24" ./bench_render`
// (Mesa llvmpipe).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/Figures.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindow.h"
#include "runtime/Engine.h"
#include "runtime/Random.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SortingGroup.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"

namespace {

using namespace devour;

std::string AssetDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "assets").string();
}

// The pixels of a texture the game made, so a floor can make the same one.
struct TexturePixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// One draw call of the game's frame.
struct DrawCall {
    int texture = 0;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
};

// The last frame's geometry and draw calls, and every texture alive, kept so the floors draw
// exactly what the game drew.
struct Capture {
    std::vector<RenderVertex> vertices;  // four corners per quad
    int quads = 0;
    std::vector<DrawCall> calls;
    std::map<int, TexturePixels> textures;  // by the game's texture id
    Color clear;
    ViewportRect viewport;
};

// Passes everything to the SDL backend and, when asked, keeps a copy of the frame's vertices.
// Textures are recorded from the start (the game makes them during the warm-up), the frame's
// calls only while `capture` is set.
class CapturingBackend : public RenderBackend {
  public:
    CapturingBackend(SdlRenderBackend& inner, Capture& textures, Log& log)
        : inner_(inner), textures_(textures), fonts_(log) {}
    ViewportRect viewport() const override { return inner_.viewport(); }
    TextureInfo LoadTexture(std::span<const unsigned char> p, std::string& e) override {
        const TextureInfo t = inner_.LoadTexture(p, e);
        if (t.id) {
            TexturePixels& px = textures_.textures[t.id];
            std::string error;
            if (!inner_.LoadImagePixels(p, 0, px.w, px.h, px.rgba, error))
                px = {t.width, t.height, {}};
        }
        return t;
    }
    TextureInfo CreateTexture(int w, int h, const uint8_t* px) override {
        const TextureInfo t = inner_.CreateTexture(w, h, px);
        if (t.id)
            textures_.textures[t.id] = {
                w, h, std::vector<uint8_t>(px, px + static_cast<size_t>(w) * h * 4)};
        return t;
    }
    TextureInfo RenderText(std::string_view t, const TextStyle& s) override {
        const TextureInfo info = inner_.RenderText(t, s);
        if (info.id) textures_.textures[info.id] = TextPixels(t, s, info);
        return info;
    }
    void DestroyTexture(int id) override {
        if (!keepTextures) textures_.textures.erase(id);
        inner_.DestroyTexture(id);
    }
    bool LoadImagePixels(std::span<const unsigned char> p, int halvings, int& w, int& h,
                         std::vector<uint8_t>& px, std::string& e) override {
        return inner_.LoadImagePixels(p, halvings, w, h, px, e);
    }
    int maxTextureSize() const override { return inner_.maxTextureSize(); }
    void BeginFrame(Color c) override {
        if (capture) {
            capture->vertices.clear();
            capture->quads = 0;
            capture->calls.clear();
            capture->clear = c;
            capture->viewport = inner_.viewport();
        }
        inner_.BeginFrame(c);
    }
    void DrawTriangles(int texture, const RenderVertex* v, int nv, const int* idx,
                       int ni) override {
        if (capture) {
            // Quads come as 4 vertices and 6 indices each (trails aside, none here).
            for (int i = 0; i + 5 < ni; i += 6)
                for (int k : {idx[i], idx[i + 1], idx[i + 2], idx[i + 5]})
                    capture->vertices.push_back(v[k]);
            capture->quads += ni / 6;
            capture->calls.push_back({texture, {v, v + nv}, {idx, idx + ni}});
        }
        inner_.DrawTriangles(texture, v, nv, idx, ni);
    }
    void EndFrame() override { inner_.EndFrame(); }
    Capture* capture = nullptr;
    // Set once a frame is captured: the textures it drew with stay recorded while the renderer
    // lets go of them (it does so through this backend), so the replay draws with them too.
    bool keepTextures = false;

  private:
    // The text's pixels as the SDL backend renders them (white, blended, wrapped).
    TexturePixels TextPixels(std::string_view text, const TextStyle& style, TextureInfo info) {
        TexturePixels px{info.width, info.height, {}};
        TTF_Font* font = fonts_.FontFor(text, style.pixelSize, style.bold);
        SDL_Surface* surface =
            font ? TTF_RenderUTF8_Blended_Wrapped(
                       font, std::string(text).c_str(), SDL_Color{255, 255, 255, 255},
                       static_cast<Uint32>(style.wrapWidth > 0 ? style.wrapWidth : 0))
                 : nullptr;
        SDL_Surface* rgba =
            surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (rgba && rgba->w == info.width && rgba->h == info.height) {
            px.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
            for (int y = 0; y < rgba->h; ++y)
                std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                            rgba->w * 4, px.rgba.data() + static_cast<size_t>(y) * rgba->w * 4);
        }
        if (rgba) SDL_FreeSurface(rgba);
        if (surface) SDL_FreeSurface(surface);
        // Not rendered alike here (another font or wrap): a texture of the same size and format
        // costs the replay the same to draw, whatever it shows.
        if (px.rgba.empty() && info.width > 0 && info.height > 0)
            px.rgba.assign(static_cast<size_t>(info.width) * info.height * 4, 0x80);
        return px;
    }

    SdlRenderBackend& inner_;
    Capture& textures_;
    SdlFonts fonts_;
};

void BuildMatch(Engine& engine, bool skeletal) {
    Scene& scene = engine.scene();
    SceneObject& camObj = scene.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition({0, 0, -10});
    // A mid-match zoom (level 6): 3.84 * 1.75 units above and below the centre.
    camObj.AddComponent<Camera>().orthographicSize = 3.84f * 1.75f;
    const float halfH = 3.84f * 1.75f, halfW = halfH * 9 / 16;
    Random random(7);
    for (int i = 0; i < 300; ++i) {
        const int level = 1 + i % 13;
        const float x = random.Range(-halfW, halfW), y = random.Range(-halfH, halfH);
        SceneObject& m = scene.CreateObject("Enemy");
        m.transform().SetPosition({x, y, y * 0.01f});
        m.transform().SetLocalScale({random.Value() < 0.5f ? -0.5f : 0.5f, 0.5f, 1});
        m.AddComponent<SortingGroup>();
        if (skeletal) {
            auto& anim = m.AddComponent<SkeletonAnimation>("monster_" + std::to_string(level));
            anim.Play("", 0);
            anim.Advance(random.Range(0, 1));
        } else {
            m.AddComponent<SpriteRenderer>("Monster/" + std::to_string(level));
        }
    }
    for (int i = 0; i < 50; ++i) {
        const float y = random.Range(-halfH, halfH);
        SceneObject& a = scene.CreateObject("Apple");
        a.transform().SetPosition({random.Range(-halfW, halfW), y, y * 0.01f});
        a.AddComponent<SpriteRenderer>("Item/apple");
    }
    // HUD: bars, buttons, icons and ten labels.
    SceneObject& canvas = scene.CreateObject("GamePanel");
    canvas.AddComponent<Canvas>();
    const char* sprites[] = {"UI/common/header", "UI/common/button_green", "UI/common/icon_heart",
                             "UI/common/icon_energy", "UI/common/button_blue"};
    for (int i = 0; i < 20; ++i) {
        SceneObject& w = scene.CreateObject("Widget", &canvas);
        w.AddComponent<RectTransform>().Place(
            {0.5f, 1},
            {static_cast<float>(i % 5 - 2) * 200, -100.0f - static_cast<float>(i / 5) * 120},
            {180, 100});
        w.AddComponent<Image>(sprites[i % 5]);
    }
    for (int i = 0; i < 10; ++i) {
        SceneObject& w = scene.CreateObject("Label", &canvas);
        w.AddComponent<RectTransform>().Place(
            {0.5f, 0},
            {static_cast<float>(i % 2 ? 250 : -250), 100.0f + static_cast<float>(i / 2) * 90},
            {420, 80});
        w.AddComponent<Label>(i % 3 ? "Score " + std::to_string(1000 * i)
                                    : std::string("吞噬 x") + std::to_string(i))
            .fontSize = 48;
    }
}

void RenderMatchFrame(benchmark::State& state, int width, bool skeletal, Capture& keep) {
    const int height = width * 16 / 9;
    Engine engine;
    engine.log().SetEcho(false);
    const std::string assets = AssetDir();
    if (engine.Use<SpriteAtlas>().LoadFolder(assets, engine.log()) == 0) {
        state.SkipWithError(("no generated assets in " + assets).c_str());
        return;
    }
    engine.Use<SkeletonLibrary>().SetAssetFolder(assets);
    SdlWindow window(engine, SdlWindowDesc{.width = width, .height = height, .vsync = false});
    if (!window.ok()) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    keep.textures.clear();
    CapturingBackend capturing(*window.backend(), keep, engine.log());
    engine.Use<Renderer>().SetBackend(&capturing);
    BuildMatch(engine, skeletal);
    for (int i = 0; i < 20; ++i) {  // warm-up: sheets, text textures, buffers
        window.PumpEvents();
        engine.Frame(1.0f / 60);
    }
    devour::bench::RunCountedFrames(state, [&] {
        window.PumpEvents();
        engine.Frame(1.0f / 60);
    });
    const RenderStats stats = engine.Use<Renderer>().lastFrame();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.SetLabel(std::string(skeletal ? "skeletal" : "sprites") + " " + window.rendererName());

    // Keep one frame's quads for the floor of the same size.
    capturing.capture = &keep;
    engine.Frame(1.0f / 60);
    capturing.capture = nullptr;
    capturing.keepTextures = true;
    engine.Use<Renderer>().SetBackend(nullptr);
}

// The same frame with a backend that draws nothing: what the engine and the renderer cost on
// the CPU alone, and whether they allocate.
class NullBackend : public RenderBackend {
  public:
    ViewportRect viewport() const override { return {0, 0, 1080, 1920}; }
    TextureInfo LoadTexture(std::span<const unsigned char>, std::string&) override {
        return {next_++, 4096, 4096};
    }
    TextureInfo CreateTexture(int w, int h, const uint8_t*) override { return {next_++, w, h}; }
    TextureInfo RenderText(std::string_view t, const TextStyle& s) override {
        return {next_++, static_cast<int>(t.size()) * s.pixelSize / 2, s.pixelSize};
    }
    void DestroyTexture(int) override {}
    bool LoadImagePixels(std::span<const unsigned char>, int halvings, int& w, int& h,
                         std::vector<uint8_t>& px, std::string&) override {
        w = h = 512 >> halvings;  // stand-in pages, so sprites batch as they do on a device
        px.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u, 0);
        return true;
    }
    void BeginFrame(Color) override {}
    void DrawTriangles(int, const RenderVertex* v, int, const int*, int) override {
        sink_ += v[0].x;
    }
    void EndFrame() override {}

  private:
    int next_ = 1;
    float sink_ = 0;
};

void CpuOnlyFrame(benchmark::State& state, bool skeletal) {
    Engine engine;
    engine.log().SetEcho(false);
    const std::string assets = AssetDir();
    if (engine.Use<SpriteAtlas>().LoadFolder(assets, engine.log()) == 0) {
        state.SkipWithError(("no generated assets in " + assets).c_str());
        return;
    }
    engine.Use<SkeletonLibrary>().SetAssetFolder(assets);
    NullBackend backend;
    engine.Use<Renderer>().SetBackend(&backend);
    BuildMatch(engine, skeletal);
    for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60);
    devour::bench::RunCountedFrames(state, [&] { engine.Frame(1.0f / 60); });
    state.counters["draw_calls"] = engine.Use<Renderer>().lastFrame().drawCalls;
    state.counters["quads"] = engine.Use<Renderer>().lastFrame().quads;
    engine.Use<Renderer>().SetBackend(nullptr);
}

// A bare SDL window and accelerated renderer of the game's size, as SdlWindow makes them.
struct BareWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    explicit BareWindow(int width) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("floor", 0, 0, width, width * 16 / 9, SDL_WINDOW_ALLOW_HIGHDPI);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~BareWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::string name() const {
        SDL_RendererInfo info;
        return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
    }
};

SDL_Texture* MakeTexture(SDL_Renderer* r, const TexturePixels& px) {
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, px.w, px.h);
    if (!t) return nullptr;
    if (!px.rgba.empty()) SDL_UpdateTexture(t, nullptr, px.rgba.data(), px.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// The honest floor: the game frame's own draw calls with its own textures on bare SDL, and the
// same per-frame calls around them (clear, viewport, clip, present).
void FloorReplay(benchmark::State& state, int width, bool skeletal, const Capture* c) {
    if (c->calls.empty()) {
        state.SkipWithError("run BM_RenderMatchFrame first (same size)");
        return;
    }
    BareWindow bare(width);
    if (!bare.renderer) {
        state.SkipWithError("no accelerated renderer");
        return;
    }
    std::map<int, SDL_Texture*> textures;
    for (const DrawCall& call : c->calls)
        if (!textures.contains(call.texture)) {
            const auto it = c->textures.find(call.texture);
            // A texture missing here would be drawn as a plain quad, far cheaper than the game's.
            if (call.texture != 0 && (it == c->textures.end() || it->second.rgba.empty())) {
                state.SkipWithError(("texture " + std::to_string(call.texture) +
                                     " of the captured frame has no recorded pixels")
                                        .c_str());
                for (auto& [id, t] : textures)
                    if (t) SDL_DestroyTexture(t);
                return;
            }
            textures[call.texture] =
                it == c->textures.end() ? nullptr : MakeTexture(bare.renderer, it->second);
        }
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    const SDL_Rect vp{c->viewport.x, c->viewport.y, c->viewport.width, c->viewport.height};
    const SDL_Rect clip{0, 0, vp.w, vp.h};
    int quads = 0;
    for (const DrawCall& call : c->calls) quads += static_cast<int>(call.indices.size()) / 6;
    for (auto _ : state) {
        SDL_RenderSetViewport(bare.renderer, nullptr);
        SDL_RenderSetClipRect(bare.renderer, nullptr);
        SDL_SetRenderDrawColor(bare.renderer, byte(c->clear.r), byte(c->clear.g), byte(c->clear.b),
                               255);
        SDL_RenderClear(bare.renderer);
        SDL_RenderSetViewport(bare.renderer, &vp);
        SDL_RenderSetClipRect(bare.renderer, &clip);
        for (const DrawCall& call : c->calls)
            SDL_RenderGeometry(bare.renderer, textures[call.texture],
                               reinterpret_cast<const SDL_Vertex*>(call.vertices.data()),
                               static_cast<int>(call.vertices.size()), call.indices.data(),
                               static_cast<int>(call.indices.size()));
        SDL_RenderPresent(bare.renderer);
    }
    state.counters["draw_calls"] = static_cast<double>(c->calls.size());
    state.counters["quads"] = quads;
    state.SetLabel(std::string(skeletal ? "skeletal" : "sprites") + " " + bare.name());
    for (auto& [id, t] : textures)
        if (t) SDL_DestroyTexture(t);
}

// The small-texture floor: the same quads, one texture, one SDL_RenderGeometry call, turned
// every frame.
void FloorOneGeometryCall(benchmark::State& state, int width, bool skeletal, const Capture* c) {
    const int height = width * 16 / 9;
    if (c->quads == 0) {
        state.SkipWithError("run BM_RenderMatchFrame first (same size)");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* win = SDL_CreateWindow("floor", 0, 0, width, height, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
        state.SkipWithError("no accelerated renderer");
        if (win) SDL_DestroyWindow(win);
        return;
    }
    // A small texture with some content to sample.
    constexpr int kSide = 256;
    SDL_Texture* tex =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    std::vector<uint32_t> px(static_cast<size_t>(kSide) * kSide);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
    SDL_UpdateTexture(tex, nullptr, px.data(), kSide * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const int n = c->quads;
    std::vector<SDL_Vertex> v(static_cast<size_t>(n) * 4);
    std::vector<int> idx(static_cast<size_t>(n) * 6);
    for (int q = 0; q < n; ++q)
        for (int k = 0; k < 6; ++k)
            idx[static_cast<size_t>(q * 6 + k)] =
                q * 4 + std::array<int, 6>{0, 1, 2, 0, 2, 3}[static_cast<size_t>(k)];
    float angle = 0;
    for (auto _ : state) {
        angle += 0.01f;
        const float cs = std::cos(angle) * 0.02f, sn = std::sin(angle) * 0.02f;
        for (int q = 0; q < n; ++q) {
            const RenderVertex* src = &c->vertices[static_cast<size_t>(q) * 4];
            const float cx = (src[0].x + src[2].x) / 2, cy = (src[0].y + src[2].y) / 2;
            for (int k = 0; k < 4; ++k) {
                const float dx = src[k].x - cx, dy = src[k].y - cy;
                SDL_Vertex& o = v[static_cast<size_t>(q * 4 + k)];
                o.position = {cx + dx * (1 + cs) - dy * sn, cy + dx * sn + dy * (1 + cs)};
                o.color = {src[k].r, src[k].g, src[k].b, src[k].a};
                o.tex_coord = {src[k].u, src[k].v};
            }
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        SDL_RenderPresent(r);
    }
    state.counters["draw_calls"] = 1;
    state.counters["quads"] = n;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    state.SetLabel(std::string(skeletal ? "skeletal" : "sprites") + " " + info.name);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

// With --benchmark_repetitions, the least loaded run is the fairest comparison on a shared machine.
double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The frames measured keep their quads here for the floor that follows them.
    for (bool skeletal : {true, false})
        benchmark::RegisterBenchmark(skeletal ? "CpuOnlyFrame/skeletal" : "CpuOnlyFrame/sprites",
                                     [=](benchmark::State& st) { CpuOnlyFrame(st, skeletal); })
            ->Unit(benchmark::kMillisecond);
    std::vector<std::unique_ptr<Capture>> captures;
    for (int width : {540, 1080})
        for (bool skeletal : {true, false}) {
            captures.push_back(std::make_unique<Capture>());
            Capture* c = captures.back().get();
            const std::string tag = std::string(skeletal ? "skeletal/" : "sprites/") +
                                    std::to_string(width) + "x" + std::to_string(width * 16 / 9);
            benchmark::RegisterBenchmark(
                ("RenderMatchFrame/" + tag).c_str(),
                [=](benchmark::State& st) { RenderMatchFrame(st, width, skeletal, *c); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2.0)
                ->ComputeStatistics("min", Min);
            benchmark::RegisterBenchmark(
                ("FloorReplay/" + tag).c_str(),
                [=](benchmark::State& st) { FloorReplay(st, width, skeletal, c); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2.0)
                ->ComputeStatistics("min", Min);
            benchmark::RegisterBenchmark(
                ("FloorOneGeometryCall/" + tag).c_str(),
                [=](benchmark::State& st) { FloorOneGeometryCall(st, width, skeletal, c); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2.0)
                ->ComputeStatistics("min", Min);
        }
    devour::bench::FigureReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    using devour::bench::PrintFigure;
    for (int width : {540, 1080})
        for (const char* kind : {"skeletal", "sprites"}) {
            const std::string tag = std::string(kind) + "/" + std::to_string(width) + "x" +
                                    std::to_string(width * 16 / 9);
            const std::string name = std::string(kind) + "_" + std::to_string(width);
            const std::string replay = "render_floor_replay_" + name;
            const std::string small = "render_floor_small_texture_" + name;
            PrintFigure(replay, report.MedianNs("FloorReplay/" + tag) / 1e6, "ms", "-");
            PrintFigure(small, report.MedianNs("FloorOneGeometryCall/" + tag) / 1e6, "ms", "-");
            const double game = report.MedianNs("RenderMatchFrame/" + tag) / 1e6;
            PrintFigure("render_frame_" + name, game, "ms", "<=1.1x", replay);
            PrintFigure("render_frame_" + name + "_vs_small_texture", game, "ms", "-", small);
        }
    return 0;
}
