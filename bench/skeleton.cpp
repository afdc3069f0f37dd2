// Skeletal animation: one frame of 300 models with 8 bones and 8 slots each, posed and turned
// into the draw list. Prints nanoseconds per model per frame and heap allocations per frame
// after warm-up (goal: none).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "runtime/Engine.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/skeleton/SkeletonLibrary.h"

namespace {

using namespace devour;

constexpr int kModels = 300;
constexpr int kBones = 8;

// A chain-and-limbs rig: every bone rotates and moves, two slots fade.
SkeletonData MakeRig() {
    SkeletonData d;
    d.name = "rig";
    for (int i = 0; i < kBones; ++i) {
        SkeletonBone b;
        b.name = "bone" + std::to_string(i);
        // Bone 0 is the root, bones 1 to 3 form a chain on parents 0, 1 and 2, and bones 4 to 7
        // hang from bone 1 as limbs. A parent therefore always has a lower index than its child.
        b.parent = i == 0 ? -1 : (i < 4 ? i - 1 : 1);
        b.x = 0.1f * static_cast<float>(i);
        b.y = 0.2f;
        d.bones.push_back(b);
        SkeletonSlot s;
        s.name = "slot" + std::to_string(i);
        s.bone = i;
        s.hasDisplay = true;
        s.display = "rig/part" + std::to_string(i);
        d.slots.push_back(s);
    }
    SkeletonAnimationData walk;
    walk.name = "walk";
    walk.duration = 0.6f;
    for (int i = 0; i < kBones; ++i) {
        SkeletonBoneTimeline t;
        t.bone = i;
        // The last key sits at 0.6 s, the clip's duration, and repeats the first key's value, so
        // the end of the walk joins its start without a jump.
        t.rotate = {{0, -20, {false, Ease::InOutSine}}, {0.3f, 20, {}}, {0.6f, -20, {}}};
        t.translate = {{0, 0, 0, {}}, {0.3f, 0, 0.05f, {false, Ease::OutQuad}}, {0.6f, 0, 0, {}}};
        walk.bones.push_back(t);
    }
    for (int i = 0; i < 2; ++i) {
        SkeletonSlotTimeline t;
        t.slot = i;
        t.color = {{0, Color::White(), {}}, {0.6f, Color{1, 1, 1, 0.5f}, {}}};
        walk.slots.push_back(t);
    }
    d.animations.push_back(walk);
    return d;
}

void BM_FrameWith300Models(benchmark::State& state) {
    Engine engine;
    engine.log().SetEcho(false);
    engine.Use<SkeletonLibrary>().Add("rig", MakeRig());
    SceneObject& root = engine.scene().CreateObject("Root");
    std::vector<SkeletonAnimation*> models;
    for (int i = 0; i < kModels; ++i) {
        SceneObject& o = engine.scene().CreateObject("Monster", &root);
        o.transform().SetPosition({0.01f * static_cast<float>(i), 0, 0});
        auto& anim = o.AddComponent<SkeletonAnimation>("rig");
        anim.Play("walk", 0);
        anim.Advance(0.001f * static_cast<float>(i));  // out of step with each other
        models.push_back(&anim);
    }
    std::vector<SlotDraw> draws;
    // Room for 300 x 8 = 2,400 draws up front. clear() in the frame below keeps that capacity, so
    // refilling the list stays off the heap as long as a model adds no more than one draw per
    // slot.
    draws.reserve(static_cast<size_t>(kModels * kBones));
    auto frame = [&] {
        engine.Frame(1.0f / 60);
        draws.clear();
        for (const SkeletonAnimation* m : models) m->CollectDraws(draws);
    };
    // 60 frames of 1/60 s run one second, longer than the 0.6 s clip, so its full length has been
    // played before allocations are counted.
    for (int i = 0; i < 60; ++i) frame();  // warm-up
    const long frames = devour::bench::RunCountedFrames(state, frame);
    // kIsRate with kInvert yields elapsed time divided by this count: 1,000 frames in 0.3 s give
    // 0.3 / 300,000, or one microsecond per model.
    state.counters["ns_per_model"] =
        benchmark::Counter(static_cast<double>(frames) * kModels,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_FrameWith300Models)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
