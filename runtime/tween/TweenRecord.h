#pragma once
// Internal to the tween library: the pooled record behind every TweenHandle. Game code uses
// TweenManager.h only.
#include <functional>
#include <string>
#include <vector>

#include "runtime/InlineFunction.h"
#include "runtime/Ref.h"
#include "runtime/tween/TweenLanes.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenPath.h"
#include "runtime/tween/TweenProperty.h"

namespace devour {

enum class TweenKind : uint8_t {
    Float,
    Int,
    Vector,
    Color,
    Transform,
    Component,
    Path,
    Delay,
    Sequence
};

inline constexpr uint32_t kNoTween = 0xffffffffu;

// One entry of a sequence's timeline: a tween, or a callback.
struct SequenceItem {
    uint32_t tween = kNoTween;  // kNoTween: a callback
    float start = 0;
    float duration = 0;
    Callback callback;
};

// Aligned to a cache line: a running tween's step reads its first line (state, time, the float
// setter) and, with an update callback, the next one.
struct alignas(64) TweenRecord {
    // What a running tween's frame reads comes first, so a step touches few cache lines.
    uint32_t generation = 1;  // bumped when the tween dies, so old handles go stale
    bool alive = false;
    bool pooled = false;  // in the free list
    bool playing = false;
    bool started = false;
    bool complete = false;
    bool autoKill = true;
    bool ignoreTimeScale = false;
    bool hasId = false;
    bool hasIntId = false;
    bool fixedFrom = false;
    bool usesObject = false;      // transform and path tweens: `object` must live
    bool usesComponent = false;   // widget tweens: `component` must live
    bool ownTarget = false;       // the target is `object` or `component`: one liveness check
    bool updateRunning = false;   // onUpdate is running (in place: see TweenManager::Run)
    bool updateReplaced = false;  // ... and was given a replacement meanwhile, in `nextUpdate`
    TweenKind kind = TweenKind::Delay;
    TweenProperty property = TweenProperty::None;
    TweenLane lane = TweenLane::None;  // where its per-frame numbers are copied, if anywhere
    uint32_t parent = kNoTween;
    float elapsed = 0;                    // since play began, delay included
    std::function<void(float)> setFloat;  // in the first line: most setter tweens are floats
    Callback onUpdate;
    ObjectRef object;  // a laned step writes through its own copy (TweenStep::object)
    ComponentRef component;
    std::function<void(int)> setInt;

    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Default;
    int loops = 1;
    int completedLoops = 0;
    int intId = 0;
    float duration = 0;  // one play; for a sequence, the length of its timeline
    float delay = 0;
    float from[4] = {};
    float to[4] = {};
    TweenTarget target;
    std::function<void(Vector3)> setVector;
    std::function<void(Color)> setColor;

    std::string id;
    TweenTarget firstStepTarget;  // a sequence without a target answers to this one
    std::function<float()> getFloat;
    std::function<int()> getInt;
    std::function<Vector3()> getVector;
    std::function<Color()> getColor;

    Callback onStart, onStepComplete, onComplete, onKill;
    Callback nextUpdate;
    Callback action;  // a delayed call's function

    // Path tweens (capacity kept when the record is recycled).
    TweenPath path;

    // Sequences.
    std::vector<SequenceItem> items;
    float lastStart = 0;
    float position = -1;  // where the timeline was last rendered; -1 = before the start
};

}  // namespace devour
