// One frame of the engine with 1,000 objects each carrying a per-frame component.
// Prints nanoseconds per frame and heap allocations per frame in steady state (goal: none).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "runtime/Engine.h"

namespace {

using namespace devour;

struct Spinner : Component {
    float angle = 0;
    void OnFrame() override {
        angle += 90 * engine().time().deltaTime;
        transform().SetLocalRotation(angle);
    }
};

void BM_FrameWith1000Components(benchmark::State& state) {
    Engine engine;
    engine.log().SetEcho(false);
    SceneObject& root = engine.scene().CreateObject("Root");
    for (int i = 0; i < 1000; ++i)
        engine.scene().CreateObject("Obj", &root).AddComponent<Spinner>();
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);  // warm-up: first-frame steps, buffers
    const long frames = devour::bench::RunCountedFrames(state, [&] { engine.Frame(1.0f / 60); });
    state.counters["ns_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith1000Components);

}  // namespace

BENCHMARK_MAIN();
