// Tween library: one frame with 2,000 (and 20,000) running tweens of mixed kinds (value,
// transform, path and steps of endless sequences), and a frame that also starts and finishes
// short tweens. Prints nanoseconds per tween per frame (goal: at most 10) and heap allocations
// per frame after warm-up (goal: none).
//
// `bench_tween --frames=SCENE:N` (SCENE 2000, 20000 or churn) runs N frames of one scene after
// its warm-up and nothing else: a fixed amount of work to count instructions under callgrind
// (scripts/tween-instructions.sh), where timed runs would not repeat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>

#include "bench/AllocationCounter.h"
#include "bench/Figures.h"
#include "runtime/Engine.h"
#include "runtime/tween/TweenManager.h"

namespace {

using namespace devour;

constexpr int kValueTweens = 800;
constexpr int kTransformTweens = 600;
constexpr int kPathTweens = 400;
constexpr int kSequences = 50;  // 4 steps each: 200 more tweens
constexpr int kRunning = kValueTweens + kTransformTweens + kPathTweens + kSequences * 4;

// The mix above, `scale` times over.
struct Scene2000 {
    Engine engine;
    TweenManager& tweens = engine.Use<TweenManager>();
    int scale;
    std::vector<float> values;

    explicit Scene2000(int scale_ = 1)
        : scale(scale_), values(static_cast<size_t>(kValueTweens * scale_), 0.0f) {
        engine.log().SetEcho(false);
        tweens.SetCapacity(2000 * scale, 50 * scale);
        SceneObject& root = engine.scene().CreateObject("Root");
        for (int i = 0; i < kValueTweens * scale; ++i) {
            float* v = &values[static_cast<size_t>(i)];
            tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.5f + 0.001f * (i % 800))
                .SetLoops(-1, LoopType::Yoyo)
                .SetEase(i % 2 ? Ease::OutQuad : Ease::InOutSine)
                .OnUpdate([v] { *v += 0; });
        }
        for (int i = 0; i < kTransformTweens * scale; ++i) {
            Transform& t = engine.scene().CreateObject("T", &root).transform();
            if (i % 3 == 0) tweens.Scale(t, 1.2f, 0.3f).SetLoops(-1, LoopType::Yoyo);
            if (i % 3 == 1) tweens.MoveLocal(t, {1, 2, 0}, 0.7f).SetLoops(-1, LoopType::Yoyo);
            if (i % 3 == 2) tweens.RotateLocal(t, 360, 1.1f).SetLoops(-1).SetEase(Ease::Linear);
        }
        for (int i = 0; i < kPathTweens * scale; ++i) {
            Transform& t = engine.scene().CreateObject("Star", &root).transform();
            const Vector3 path[] = {{0, 0, 0}, {1.0f + 0.01f * (i % 400), 3, 0}, {4, 0, 0}};
            tweens.Path(t, path, 0.8f, {.resolution = 10})
                .SetLoops(-1, LoopType::Yoyo)
                .SetEase(Ease::OutQuad);
        }
        for (int i = 0; i < kSequences * scale; ++i) {
            Transform& t = engine.scene().CreateObject("Pulse", &root).transform();
            tweens.Sequence()
                .Append(tweens.Scale(t, 1.2f, 0.15f))
                .Join(tweens.RotateLocal(t, 10, 0.15f))
                .Append(tweens.Scale(t, 1, 0.15f))
                .Append(tweens.MoveLocalY(t, 0.5f, 0.2f))
                .AppendCallback([] {})
                .SetLoops(-1, LoopType::Restart);
        }
        for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60);  // warm-up: every loop turned
    }
};

// 10 short tweens and a delayed call, made every frame (they finish and are recycled).
void Churn(Scene2000& s, float& sink) {
    for (int i = 0; i < 10; ++i)
        s.tweens.Value(0, 1, 0.1f, [&sink](float v) { sink = v; })
            .OnComplete([&sink] { sink += 1; })
            .SetId("churn");
    s.tweens.DelayedCall(
        0.05f, [&sink] { sink -= 1; }, true);
}

// The churn scene after its warm-up: room for the short tweens, 30 frames of them.
void WarmChurn(Scene2000& s, float& sink) {
    s.tweens.SetCapacity(2200, 60);
    for (int i = 0; i < 30; ++i) {
        Churn(s, sink);
        s.engine.Frame(1.0f / 60);
    }
}

template <class Fn>
void Measure(benchmark::State& state, Scene2000& s, Fn perFrame) {
    const long before = devour::bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
        perFrame(s);
        s.engine.Frame(1.0f / 60);
        ++frames;
    }
    const double allocs = static_cast<double>(devour::bench::Allocations() - before);
    state.counters["allocs_per_frame"] = allocs / static_cast<double>(frames);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(frames) * kRunning * s.scale,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["tweens"] = s.tweens.activeCount();
}

void BM_FrameWith2000Tweens(benchmark::State& state) {
    Scene2000 s;
    Measure(state, s, [](Scene2000&) {});
}
BENCHMARK(BM_FrameWith2000Tweens)->Unit(benchmark::kMicrosecond);

void BM_FrameWith20000Tweens(benchmark::State& state) {
    Scene2000 s(10);
    Measure(state, s, [](Scene2000&) {});
}
BENCHMARK(BM_FrameWith20000Tweens)->Unit(benchmark::kMicrosecond);

// As above, plus 10 short tweens and a delayed call made every frame (they finish and are
// recycled): creation under capacity must not allocate either.
void BM_FrameWith2000TweensAndChurn(benchmark::State& state) {
    Scene2000 s;
    float sink = 0;
    WarmChurn(s, sink);
    Measure(state, s, [&sink](Scene2000& sc) { Churn(sc, sink); });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FrameWith2000TweensAndChurn)->Unit(benchmark::kMicrosecond);

// --frames=SCENE:N: N frames of one scene, untimed.
int RunFrames(std::string_view what) {
    const size_t colon = what.find(':');
    const std::string_view scene = what.substr(0, colon);
    const int frames = colon == std::string_view::npos
                           ? 0
                           : std::atoi(std::string(what.substr(colon + 1)).c_str());
    if (frames <= 0 || (scene != "2000" && scene != "20000" && scene != "churn")) {
        std::fprintf(stderr, "--frames=SCENE:N with SCENE 2000, 20000 or churn and N > 0\n");
        return 2;
    }
    Scene2000 s(scene == "20000" ? 10 : 1);
    float sink = 0;
    if (scene == "churn") WarmChurn(s, sink);
    for (int i = 0; i < frames; ++i) {
        if (scene == "churn") Churn(s, sink);
        s.engine.Frame(1.0f / 60);
    }
    benchmark::DoNotOptimize(sink);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::string_view kFrames = "--frames=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(kFrames))
        return RunFrames(std::string_view(argv[1]).substr(kFrames.size()));
    benchmark::Initialize(&argc, argv);
    devour::bench::FigureReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    using devour::bench::PrintFigure;
    for (auto [bench, tweens, name] :
         {std::tuple{"BM_FrameWith2000Tweens", 2000, "tween_update_2000"},
          std::tuple{"BM_FrameWith20000Tweens", 20000, "tween_update_20000"},
          std::tuple{"BM_FrameWith2000TweensAndChurn", 2000, "tween_update_2000_churn"}}) {
        PrintFigure(std::string(name) + "_ns_per_tween", report.MedianNs(bench) / tweens, "ns",
                    "<=10");
        PrintFigure(std::string(name) + "_allocs_per_frame",
                    report.Counter(bench, "allocs_per_frame"), "allocs", "<=0");
    }
    return 0;
}
