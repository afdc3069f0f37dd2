#include "runtime/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/Scene.h"
#include "runtime/SceneObject.h"
#include "runtime/Transform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/tween/TweenProperty.h"
#include "runtime/tween/TweenRecord.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

namespace {

// Loop crossings rendered one by one in a single step; beyond this a huge step jumps.
constexpr int kMaxLoopCrossingsPerStep = 64;

// How many tweens ahead the step loads records, so their lines arrive before their turn ...
constexpr size_t kPrefetchAhead = 8;
// ... once there are this many: fewer tweens' steps, records and lane entries stay in a core's
// own cache from frame to frame, where loading ahead only costs instructions.
constexpr size_t kPrefetchFrom = 4096;

float Lerp(float a, float b, float k) {
    return a + (b - a) * k;
}

// An int tween's value: the nearest whole number, halves to even (std::nearbyint in the default
// rounding mode) without a library call. SSE2 rounds so in one instruction, in the same mode.
int NearestInt(float x) {
#if defined(__SSE2__)
    return _mm_cvtss_si32(_mm_set_ss(x));
#else
    // Past 2^23 every float is whole; below it, adding 2^23 leaves no fraction bits.
    constexpr float kWhole = 8388608.0f;
    const float a = std::fabs(x);
    if (!(a < kWhole)) return static_cast<int>(x);
    return static_cast<int>(std::copysign((a + kWhole) - kWhole, x));
#endif
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::TweenManager(Engine& engine) : log_(&engine.log()) {}
TweenManager::~TweenManager() = default;

// ---- pool ---------------------------------------------------------------------------------

void TweenManager::SetCapacity(int tweens, int sequences) {
    const size_t want = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
    // Also when the pool is big enough already: its records may lack the sequences' room.
    pool_.Reserve(want, static_cast<size_t>(std::max(0, sequences)));
    active_.reserve(want);
    listed_.resize(pool_.size(), 0);
    lanes_.Reserve(want);
}

void TweenManager::SetDefaultEase(Ease ease) {
    defaultEase_ = ease == Ease::Default ? kDefaultEase : ease;
    if (++pass_ == 0) pass_ = 1;  // values worked out with the old ease are void
}

void TweenManager::ReservePaths(int count, size_t points, int resolution) {
    const size_t want = static_cast<size_t>(std::max(0, count));
    sparePaths_.reserve(want * 2);
    size_t ready = 0;
    for (const TweenPath& p : sparePaths_) ready += p.Holds(points, resolution) ? 1 : 0;
    for (; ready < want; ++ready) {
        sparePaths_.emplace_back();
        sparePaths_.back().Reserve(points, resolution);
    }
}

uint32_t TweenManager::Allocate(Kind kind, float duration) {
    if (!pool_.hasFree() && depth_ == 0 && needsCompaction_) Compact();
    const bool grows = !pool_.hasFree();
    const uint32_t index = pool_.Take(kind == Kind::Sequence);
    if (grows) {
        active_.reserve(pool_.size());
        listed_.resize(pool_.size(), 0);
        lanes_.Cover(pool_.size());
    }
    Record& r = At(index);
    // A record that held a path and now holds something else gives the path's room back.
    if (kind != Kind::Path && r.path.Holds(2, 1) && sparePaths_.size() < sparePaths_.capacity()) {
        r.path.Clear();
        sparePaths_.push_back(std::move(r.path));
        r.path = TweenPath();
    }
    r.alive = true;
    r.pooled = false;
    r.playing = true;
    r.started = false;
    r.complete = false;
    r.autoKill = defaultAutoKill_;
    r.ignoreTimeScale = false;
    r.hasId = false;
    r.hasIntId = false;
    r.fixedFrom = false;
    r.usesObject = false;
    r.usesComponent = false;
    r.ownTarget = false;
    r.lane = TweenLane::None;
    r.kind = kind;
    r.property = Property::None;
    r.loopType = LoopType::Restart;
    r.ease = Ease::Default;
    r.loops = 1;
    r.completedLoops = 0;
    r.duration = duration > 0 ? duration : 0;
    r.delay = 0;
    r.elapsed = 0;
    r.parent = kNoTween;
    r.lastStart = 0;
    r.position = -1;
    if (kind == Kind::Sequence) r.ease = Ease::Linear;  // a timeline plays evenly unless told
    active_.push_back(index);
    listed_[index] = 1;
    return index;
}

// A tween leaves the top-level list (it died or joined a sequence); the list drops it at the
// next compaction.
void TweenManager::Delist(uint32_t index) {
    needsCompaction_ = true;
    if (!listed_[index]) return;
    listed_[index] = 0;
    ++delisted_;
}

// Recycles dead records. Only at depth 0: a dead record's callbacks may still be on the stack.
void TweenManager::Compact() {
    needsCompaction_ = false;
    delisted_ = 0;
    pool_.Recycle();
    std::erase_if(active_, [this](uint32_t i) { return !listed_[i]; });
}

// A compaction walks the whole list, so it waits until a good share of it has left, unless the
// free records run low: tweens made from callbacks (no recycling there) must find free records
// without growing the pool.
void TweenManager::EndOfEntry() {
    if (depth_ != 0 || !needsCompaction_) return;
    if (delisted_ * 16 >= active_.size() || pool_.freeCount() < pool_.retiredCount() + 64)
        Compact();
}

TweenHandle TweenManager::Handle(uint32_t index) const {
    return TweenHandle(const_cast<TweenManager*>(this), index, At(index).generation);
}

TweenManager::Record* TweenManager::Resolve(uint32_t index, uint32_t generation) const {
    if (index >= pool_.size()) return nullptr;
    Record& r = At(index);
    return r.alive && r.generation == generation ? &r : nullptr;
}

bool TweenManager::Alive(uint32_t index, uint32_t generation) const {
    return Resolve(index, generation) != nullptr;
}

// ---- creation -----------------------------------------------------------------------------

TweenHandle TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end,
                             float duration) {
    const uint32_t i = Allocate(Kind::Float, duration);
    Record& r = At(i);
    r.getFloat = std::move(get);
    r.setFloat = std::move(set);
    r.to[0] = end;
    return Handle(i);
}

TweenHandle TweenManager::To(std::function<int()> get, std::function<void(int)> set, int end,
                             float duration) {
    const uint32_t i = Allocate(Kind::Int, duration);
    Record& r = At(i);
    r.getInt = std::move(get);
    r.setInt = std::move(set);
    r.to[0] = static_cast<float>(end);
    return Handle(i);
}

TweenHandle TweenManager::To(std::function<Vector3()> get, std::function<void(Vector3)> set,
                             Vector3 end, float duration) {
    const uint32_t i = Allocate(Kind::Vector, duration);
    Record& r = At(i);
    r.getVector = std::move(get);
    r.setVector = std::move(set);
    r.to[0] = end.x;
    r.to[1] = end.y;
    r.to[2] = end.z;
    return Handle(i);
}

TweenHandle TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                             float duration) {
    const uint32_t i = Allocate(Kind::Color, duration);
    Record& r = At(i);
    r.getColor = std::move(get);
    r.setColor = std::move(set);
    r.to[0] = end.r;
    r.to[1] = end.g;
    r.to[2] = end.b;
    r.to[3] = end.a;
    return Handle(i);
}

TweenHandle TweenManager::Value(float from, float to, float duration,
                                std::function<void(float)> set) {
    const uint32_t i = Allocate(Kind::Float, duration);
    Record& r = At(i);
    r.setFloat = std::move(set);
    r.fixedFrom = true;
    r.from[0] = from;
    r.to[0] = to;
    return Handle(i);
}

TweenHandle TweenManager::TransformTween(Transform& transform, Property property, Vector3 end,
                                         float duration) {
    const uint32_t i = Allocate(Kind::Transform, duration);
    Record& r = At(i);
    r.property = property;
    r.usesObject = true;
    r.object = ObjectRef(transform.object());
    r.target = TweenTarget(transform);
    r.ownTarget = true;
    r.to[0] = end.x;
    r.to[1] = end.y;
    r.to[2] = end.z;
    return Handle(i);
}

TweenHandle TweenManager::Move(Transform& t, Vector3 end, float d) {
    return TransformTween(t, Property::Position, end, d);
}
TweenHandle TweenManager::MoveLocal(Transform& t, Vector3 end, float d) {
    return TransformTween(t, Property::LocalPosition, end, d);
}
TweenHandle TweenManager::MoveLocalX(Transform& t, float x, float d) {
    return TransformTween(t, Property::LocalX, {x, 0, 0}, d);
}
TweenHandle TweenManager::MoveLocalY(Transform& t, float y, float d) {
    return TransformTween(t, Property::LocalY, {y, 0, 0}, d);
}
TweenHandle TweenManager::Scale(Transform& t, Vector3 end, float d) {
    return TransformTween(t, Property::LocalScale, end, d);
}
TweenHandle TweenManager::Scale(Transform& t, float uniform, float d) {
    return TransformTween(t, Property::LocalScale, {uniform, uniform, uniform}, d);
}
TweenHandle TweenManager::Rotate(Transform& t, float degrees, float d) {
    return TransformTween(t, Property::Rotation, {degrees, 0, 0}, d);
}
TweenHandle TweenManager::RotateLocal(Transform& t, float degrees, float d) {
    return TransformTween(t, Property::LocalRotation, {degrees, 0, 0}, d);
}

TweenHandle TweenManager::ComponentTween(Component& component, Property property, const float* end,
                                         int count, float duration) {
    const uint32_t i = Allocate(Kind::Component, duration);
    Record& r = At(i);
    r.property = property;
    r.usesComponent = true;
    r.component = ComponentRef(&component);
    r.target = TweenTarget(component);
    r.ownTarget = true;
    for (int k = 0; k < count; ++k) r.to[k] = end[k];
    return Handle(i);
}

TweenHandle TweenManager::Fade(Graphic& g, float alpha, float d) {
    return ComponentTween(g, Property::GraphicAlpha, &alpha, 1, d);
}
TweenHandle TweenManager::Fade(CanvasGroup& g, float alpha, float d) {
    return ComponentTween(g, Property::GroupAlpha, &alpha, 1, d);
}
TweenHandle TweenManager::Fade(SpriteRenderer& s, float alpha, float d) {
    return ComponentTween(s, Property::SpriteAlpha, &alpha, 1, d);
}
TweenHandle TweenManager::ColorTo(Graphic& g, Color c, float d) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    return ComponentTween(g, Property::GraphicColor, v, 4, d);
}
TweenHandle TweenManager::ColorTo(SpriteRenderer& s, Color c, float d) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    return ComponentTween(s, Property::SpriteColor, v, 4, d);
}
TweenHandle TweenManager::AnchorPos(RectTransform& rect, Vector2 p, float d) {
    const float v[2] = {p.x, p.y};
    return ComponentTween(rect, Property::AnchoredPosition, v, 2, d);
}
TweenHandle TweenManager::AnchorPosX(RectTransform& rect, float x, float d) {
    return ComponentTween(rect, Property::AnchoredX, &x, 1, d);
}
TweenHandle TweenManager::AnchorPosY(RectTransform& rect, float y, float d) {
    return ComponentTween(rect, Property::AnchoredY, &y, 1, d);
}
TweenHandle TweenManager::Fill(Image& image, float amount, float d) {
    return ComponentTween(image, Property::FillAmount, &amount, 1, d);
}
TweenHandle TweenManager::OrthoSize(Camera& camera, float size, float d) {
    return ComponentTween(camera, Property::OrthoSize, &size, 1, d);
}

TweenHandle TweenManager::Path(Transform& transform, std::span<const Vector3> points,
                               float duration, PathOptions options) {
    const uint32_t i = Allocate(Kind::Path, duration);
    Record& r = At(i);
    r.usesObject = true;
    r.object = ObjectRef(transform.object());
    r.target = TweenTarget(transform);
    r.ownTarget = true;
    if (!r.path.Holds(points.size(), options.resolution) && !sparePaths_.empty()) {
        // The room of the most recently ended path; a smaller room of this record is kept.
        std::swap(r.path, sparePaths_.back());
        if (!sparePaths_.back().Holds(2, 1)) sparePaths_.pop_back();
    }
    r.path.Assign(points, options);
    if (r.path.size() < 2 && log_) log_->Warning("tween path needs at least 2 points");
    return Handle(i);
}

TweenSequence TweenManager::Sequence() {
    const uint32_t i = Allocate(Kind::Sequence, 0);
    return TweenSequence(this, i, At(i).generation);
}

TweenHandle TweenManager::DelayedCall(float seconds, Callback call, bool ignoreTimeScale) {
    const uint32_t i = Allocate(Kind::Delay, seconds);
    Record& r = At(i);
    r.action = std::move(call);
    r.ignoreTimeScale = ignoreTimeScale;
    return Handle(i);
}

// ---- sequences ----------------------------------------------------------------------------

float TweenManager::FullDuration(const Record& r) const {
    if (r.loops < 0) return std::numeric_limits<float>::infinity();
    return r.delay + r.duration * static_cast<float>(r.loops);
}

void TweenManager::AddToSequence(uint32_t sequence, uint32_t child, float start) {
    Record& s = At(sequence);
    Record& c = At(child);
    if (sequence == child || c.parent != kNoTween) return;
    for (uint32_t p = s.parent; p != kNoTween; p = At(p).parent)
        if (p == child) return;  // a sequence cannot hold its own parent
    if (c.loops < 0) {
        if (log_) log_->Warning("endless tween in a sequence plays once");
        c.loops = 1;
    }
    RemoveFromLane(child);
    c.parent = sequence;
    Delist(child);
    SequenceItem item;
    item.tween = child;
    item.start = start < 0 ? 0 : start;
    item.duration = FullDuration(c);
    s.items.push_back(std::move(item));
    s.lastStart = item.start;
    s.duration = std::max(s.duration, item.start + item.duration);
    if (s.firstStepTarget.empty())
        s.firstStepTarget = c.target.empty() ? c.firstStepTarget : c.target;
}

void TweenManager::AddCallbackToSequence(uint32_t sequence, float at, Callback fn) {
    Record& s = At(sequence);
    SequenceItem item;
    item.start = at < 0 ? 0 : at;
    item.callback = std::move(fn);
    s.duration = std::max(s.duration, item.start);
    s.items.push_back(std::move(item));
}

// Runs one sequence callback in place of the item, safe against the item list changing.
bool TweenManager::RunItem(uint32_t sequence, size_t item) {
    Record& s = At(sequence);
    const uint32_t gen = s.generation;
    if (!s.items[item].callback) return true;
    Callback fn = std::move(s.items[item].callback);
    s.items[item].callback = nullptr;
    ++depth_;
    fn();
    --depth_;
    if (!Alive(sequence, gen)) return false;
    if (item < s.items.size() && !s.items[item].callback) s.items[item].callback = std::move(fn);
    return true;
}

namespace {
// An item's place on the timeline, copied: the callbacks the walk runs may add items, which can
// move the list.
struct ItemTiming {
    uint32_t tween;
    float start, duration;
};
ItemTiming Timing(const SequenceItem& item) {
    return {item.tween, item.start, item.duration};
}
}  // namespace

// Moves the timeline to `position`: steps between the old and the new position are rendered in
// the direction of travel, callbacks crossed on the way run.
void TweenManager::SequenceGoto(uint32_t index, float position, bool fireCallbacks) {
    Record& s = At(index);
    const uint32_t gen = s.generation;
    const float prev = s.position;
    if (position == prev) return;
    s.position = position;
    const size_t n = s.items.size();
    if (position > prev) {
        for (size_t k = 0; k < n; ++k) {
            const auto [tween, start, duration] = Timing(s.items[k]);
            if (tween == kNoTween) {
                if (fireCallbacks && prev < start && start <= position && !RunItem(index, k))
                    return;
                continue;
            }
            if (position < start) continue;
            if (prev >= start + duration && At(tween).complete) continue;
            StepChild(tween, std::min(position - start, duration));
            if (!Alive(index, gen)) return;
        }
    } else {
        for (size_t k = n; k-- > 0;) {
            const auto [tween, start, duration] = Timing(s.items[k]);
            if (tween == kNoTween) {
                if (fireCallbacks && position < start && start <= prev && !RunItem(index, k))
                    return;
                continue;
            }
            if (position >= start + duration) continue;
            if (!At(tween).started) continue;
            StepChild(tween, std::max(position - start, 0.0f));
            if (!Alive(index, gen)) return;
        }
    }
}

// A sequence moving one of its tweens to `time`: what GotoTime does for a started tween inside
// its play, with the transform a transform tween writes resolved once; the rest goes to GotoTime.
void TweenManager::StepChild(uint32_t index, float time) {
    Record& r = At(index);
    float t;
    if (r.kind != Kind::Transform || r.lane != TweenLane::None || !r.started ||
        !WithinPlay(time, r.delay, r.duration, r.loops, r.completedLoops,
                    r.loopType == LoopType::Yoyo, t)) {
        GotoTime(index, time, true);
        return;
    }
    SceneObject* object = r.object.get();
    if (!object || !(r.ownTarget || r.target.alive())) return;  // a dead target's step is skipped
    r.elapsed = time;
    const uint32_t gen = r.generation;
    const Ease ease = r.ease == Ease::Default ? defaultEase_ : r.ease;
    const float k = ease == Ease::Linear ? t : EvaluateEase(ease, t);
    PropertyAccess::Write(
        r.property, object->transform(),
        {Lerp(r.from[0], r.to[0], k), Lerp(r.from[1], r.to[1], k), Lerp(r.from[2], r.to[2], k)});
    if (!Alive(index, gen) || (r.onUpdate && !Run(r, gen, &Record::onUpdate))) return;
    r.complete = false;  // a step played back into
}

// Back to the start of the timeline before a restart loop, without running callbacks.
void TweenManager::Rewind(uint32_t index) {
    SequenceGoto(index, 0, false);
    At(index).position = -1;
}

// ---- stepping -----------------------------------------------------------------------------

void TweenManager::Step(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Tweens) return;
    Update(engine.time().deltaTime, engine.time().unscaledDeltaTime);
}

// Two passes: the lanes work out every running tween's value by kind, then the tweens are
// stepped in their own order, writing those values (or taking the full step at a start, a loop's
// end or the end, or when a callback earlier in this frame changed them).
void TweenManager::Update(float gameSeconds, float realSeconds) {
    ++depth_;
    if (++pass_ == 0) pass_ = 1;
    const uint32_t pass = pass_;
    lanes_.Compute(gameSeconds, realSeconds, defaultEase_, pass);
    const size_t n = active_.size();  // tweens made during the step wait for the next one
    // Steps load well ahead; records (not needed by a silent laned step) nearer, once their
    // step, already loaded, says whether they will be opened. The last ones load nothing ahead.
    const size_t ahead = n >= kPrefetchFrom ? n - 2 * kPrefetchAhead : 0;
    for (size_t k = 0; k < ahead; ++k) {
        __builtin_prefetch(&lanes_.Step(active_[k + 2 * kPrefetchAhead]));
        const uint32_t next = active_[k + kPrefetchAhead];
        const TweenStep& step = lanes_.Step(next);
        if (!(step.silent && step.pass == pass)) {
            const Record* record = &At(next);
            __builtin_prefetch(record);
            __builtin_prefetch(reinterpret_cast<const char*>(record) + 64);
        }
        StepOne(active_[k], pass, gameSeconds, realSeconds);
    }
    for (size_t k = ahead; k < n; ++k) StepOne(active_[k], pass, gameSeconds, realSeconds);
    --depth_;
    EndOfEntry();
}

// One top-level tween's turn in the step.
[[gnu::always_inline]] inline void TweenManager::StepOne(uint32_t i, uint32_t pass,
                                                         float gameSeconds, float realSeconds) {
    // A current pass implies alive, top level, playing and not complete (see TweenStep).
    if (lanes_.Step(i).pass == pass && pass_ == pass) {
        StepReady(i);
        return;
    }
    Record& r = At(i);
    if (!r.alive || r.parent != kNoTween || !r.playing || r.complete) return;
    Settle(i);
    Advance(i, r.ignoreTimeScale ? realSeconds : gameSeconds);
    Refresh(i);
}

bool TweenManager::TargetAlive(const Record& r) const {
    return (r.ownTarget || r.target.alive()) && (!r.usesObject || static_cast<bool>(r.object)) &&
           (!r.usesComponent || static_cast<bool>(r.component));
}

void TweenManager::Advance(uint32_t index, float seconds) {
    Record& r = At(index);
    if (!TargetAlive(r)) {
        Dispose(index, false);  // the target died: killed silently
        return;
    }
    const float time = r.elapsed + seconds;
    if (StepWithinPlay(index, r, time)) return;
    GotoTime(index, time, false);
}

// A laned tween whose value this pass already worked out: what StepWithinPlay does, with the
// value ready. A tween whose target died is killed silently instead (TargetAlive, with the
// handle it writes through resolved once). Inlined into Update, its only caller: a call per
// tween per frame would cost a good part of the step.
[[gnu::always_inline]] inline void TweenManager::StepReady(uint32_t index) {
    TweenStep& hot = lanes_.Step(index);
    if (hot.silent) {  // a transform or path with no callbacks: the step holds all it needs
        SceneObject* object = hot.object;
        if (!hot.scene || static_cast<uint32_t>(hot.scene->structureVersion()) != hot.version) {
            object = At(index).object.get();
            Remember(hot, object);
        }
        if (!object) {
            Dispose(index, false);
            return;
        }
        hot.held = hot.elapsed;
        const float* v = hot.value;
        if (hot.write == TweenWrite::Path)
            object->transform().SetPosition({v[0], v[1], v[2]});
        else
            PropertyAccess::Write(hot.property, object->transform(), {v[0], v[1], v[2]});
        if (hot.crossed) EndOfPlay(index, At(index).generation, hot.play, false);
        return;
    }
    Record& r = At(index);
    if (hot.checkTarget && !r.target.alive()) {
        Dispose(index, false);
        return;
    }
    // The value is read before any user code runs: a setter may make tweens, which can move the
    // steps.
    const float* v = hot.value;
    const bool update = hot.update;
    const bool crossed = hot.crossed;
    const int play = hot.play;
    const uint32_t gen = r.generation;
    switch (hot.write) {
        case TweenWrite::FloatSetter:
            hot.held = hot.elapsed;
            if (r.setFloat) r.setFloat(v[0]);
            break;
        case TweenWrite::IntSetter:
            hot.held = hot.elapsed;
            if (r.setInt) r.setInt(NearestInt(v[0]));
            break;
        case TweenWrite::VectorSetter:
            hot.held = hot.elapsed;
            if (r.setVector) r.setVector({v[0], v[1], v[2]});
            break;
        case TweenWrite::ColorSetter:
            hot.held = hot.elapsed;
            if (r.setColor) r.setColor({v[0], v[1], v[2], v[3]});
            break;
        case TweenWrite::Transform:
        case TweenWrite::Path: {
            SceneObject* object = hot.object;
            if (!hot.scene || static_cast<uint32_t>(hot.scene->structureVersion()) != hot.version) {
                object = r.object.get();
                Remember(hot, object);
            }
            if (!object) {
                Dispose(index, false);
                return;
            }
            hot.held = hot.elapsed;
            if (hot.write == TweenWrite::Path)
                object->transform().SetPosition({v[0], v[1], v[2]});
            else
                PropertyAccess::Write(r.property, object->transform(), {v[0], v[1], v[2]});
            break;
        }
        case TweenWrite::Component: {
            Component* component = r.component.get();
            if (!component) {
                Dispose(index, false);
                return;
            }
            hot.held = hot.elapsed;
            PropertyAccess::Write(r.property, *component, v);
            break;
        }
    }
    if (crossed) {
        EndOfPlay(index, gen, play, update);
        return;
    }
    if (update && r.onUpdate && r.alive && r.generation == gen) Run(r, gen, &Record::onUpdate);
}

// The rest of a laned step that ended a play: what the full step does there, the count, then
// the update and step callbacks.
void TweenManager::EndOfPlay(uint32_t index, uint32_t gen, int play, bool update) {
    Record& r = At(index);
    if (!r.alive || r.generation != gen) return;
    r.completedLoops = play;
    if (update && r.onUpdate && !Run(r, gen, &Record::onUpdate)) return;
    Run(index, &Record::onStepComplete);
}

// The cheap path of most frames: a started tween inside the play it was in, with no start,
// loop or end to report, only takes its value and runs its update callback. It does what
// GotoTime does in that case, with no branch for the others.
bool TweenManager::StepWithinPlay(uint32_t index, Record& r, float time) {
    float t;
    if (!r.started || !WithinPlay(time, r.delay, r.duration, r.loops, r.completedLoops,
                                  r.loopType == LoopType::Yoyo, t))
        return false;
    r.elapsed = time;
    const uint32_t gen = r.generation;
    RenderProgress(index, t);
    if (!Alive(index, gen)) return true;
    if (r.onUpdate && !Run(r, gen, &Record::onUpdate)) return true;
    r.complete = false;  // a sequence's step played back into
    return true;
}

// Puts the tween at `time` since its play began (delay included) and runs its callbacks.
void TweenManager::GotoTime(uint32_t index, float time, bool fromParent) {
    Record& r = At(index);
    const uint32_t gen = r.generation;
    Touch(index);
    if (fromParent && !TargetAlive(r)) return;  // a step whose target died is skipped
    if (StepWithinPlay(index, r, time)) return;
    r.elapsed = time;
    float local = time - r.delay;
    if (local < 0) {
        if (!r.started) return;
        local = 0;
    }
    if (!r.started) {
        r.started = true;
        CaptureStart(r);
        if (!Run(index, &Record::onStart)) return;
    }

    const float d = r.duration;
    bool finished;
    int loop;
    float p;
    if (d <= 0) {
        finished = r.loops >= 0;
        loop = finished ? std::max(r.loops, 1) - 1 : 0;
        p = 0;
    } else if (r.loops >= 0 && local >= d * static_cast<float>(r.loops)) {
        finished = true;
        loop = std::max(r.loops, 1) - 1;
        p = d;
    } else {
        finished = false;
        loop = static_cast<int>(std::floor(local / d));
        p = local - static_cast<float>(loop) * d;
    }
    const int completed = finished ? std::max(r.loops, 1) : loop;
    const int before = r.completedLoops;

    // A restarting sequence shows the end of each play it leaves, then rewinds.
    if (r.kind == Kind::Sequence && completed > before) {
        int crossing = before;
        if (completed - before > kMaxLoopCrossingsPerStep) crossing = completed - 1;
        for (; crossing < completed; ++crossing) {
            Render(index, d, crossing);
            if (!Alive(index, gen)) return;
            const bool last = finished && crossing + 1 == completed;
            if (r.loopType == LoopType::Restart && !last) {
                Rewind(index);
                if (!Alive(index, gen)) return;
            }
        }
        if (!finished) Render(index, p, loop);
    } else {
        Render(index, p, loop);
    }
    if (!Alive(index, gen)) return;
    r.completedLoops = completed;
    if (!Run(index, &Record::onUpdate)) return;
    for (int k = before; k < completed; ++k)
        if (!Run(index, &Record::onStepComplete)) return;

    if (!finished) {
        r.complete = false;
        return;
    }
    if (r.complete) return;
    if (fromParent) {
        r.complete = true;
        if (r.kind == Kind::Delay && !Run(index, &Record::action)) return;
        Run(index, &Record::onComplete);
    } else {
        Finish(index);
    }
}

void TweenManager::Render(uint32_t index, float position, int loop) {
    const Record& r = At(index);
    const float d = r.duration;
    float pos = position;
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1) pos = d - pos;
    RenderProgress(index,
                   d > 0 ? pos / d : (r.loopType == LoopType::Yoyo && loop % 2 == 1 ? 0.0f : 1.0f));
}

// Shows linear progress `t` of the current play: the eased value, or the timeline there.
void TweenManager::RenderProgress(uint32_t index, float t) {
    Record& r = At(index);
    const float d = r.duration;
    const Ease ease = r.ease == Ease::Default ? defaultEase_ : r.ease;
    const float k = ease == Ease::Linear ? t : EvaluateEase(ease, t);
    if (r.kind == Kind::Sequence) {
        SequenceGoto(index, std::clamp(k, 0.0f, 1.0f) * d, true);
    } else {
        ++depth_;
        Apply(r, k);
        --depth_;
    }
}

void TweenManager::CaptureStart(Record& r) {
    if (r.fixedFrom) return;
    ++depth_;
    switch (r.kind) {
        case Kind::Float:
            r.from[0] = r.getFloat ? r.getFloat() : 0;
            break;
        case Kind::Int:
            r.from[0] = r.getInt ? static_cast<float>(r.getInt()) : 0;
            break;
        case Kind::Vector: {
            const Vector3 v = r.getVector ? r.getVector() : Vector3{};
            r.from[0] = v.x;
            r.from[1] = v.y;
            r.from[2] = v.z;
            break;
        }
        case Kind::Color: {
            const Color c = r.getColor ? r.getColor() : Color{};
            r.from[0] = c.r;
            r.from[1] = c.g;
            r.from[2] = c.b;
            r.from[3] = c.a;
            break;
        }
        case Kind::Transform: {
            SceneObject* o = r.object.get();
            if (!o) break;
            const Vector3 v = PropertyAccess::Read(r.property, o->transform());
            r.from[0] = v.x;
            r.from[1] = v.y;
            r.from[2] = v.z;
            break;
        }
        case Kind::Component:
            if (Component* c = r.component.get()) PropertyAccess::Read(r.property, *c, r.from);
            break;
        case Kind::Path:
        case Kind::Delay:
        case Kind::Sequence:
            break;
    }
    --depth_;
}

void TweenManager::Apply(Record& r, float k) {
    float v[4] = {};
    switch (r.kind) {
        case Kind::Float:
        case Kind::Int:
            v[0] = Lerp(r.from[0], r.to[0], k);
            break;
        case Kind::Vector:
        case Kind::Transform:
            for (int i = 0; i < 3; ++i) v[i] = Lerp(r.from[i], r.to[i], k);
            break;
        case Kind::Color:
        case Kind::Component:
            for (int i = 0; i < 4; ++i) v[i] = Lerp(r.from[i], r.to[i], k);
            break;
        case Kind::Path: {
            if (r.path.empty()) return;
            const Vector3 p = r.path.At(k);
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
            break;
        }
        case Kind::Delay:
        case Kind::Sequence:
            return;
    }
    Write(r, v, r.usesObject ? r.object.get() : nullptr,
          r.usesComponent ? r.component.get() : nullptr);
}

// Hands the tween's value (its kind's 1 to 4 floats) to its setter or its target (`object` or
// `component`, resolved by the caller; null when gone).
void TweenManager::Write(Record& r, const float* v, SceneObject* object, Component* component) {
    switch (r.kind) {
        case Kind::Float:
            if (r.setFloat) r.setFloat(v[0]);
            break;
        case Kind::Int:
            if (r.setInt) r.setInt(NearestInt(v[0]));
            break;
        case Kind::Vector:
            if (r.setVector) r.setVector({v[0], v[1], v[2]});
            break;
        case Kind::Color:
            if (r.setColor) r.setColor({v[0], v[1], v[2], v[3]});
            break;
        case Kind::Transform:
            if (object) PropertyAccess::Write(r.property, object->transform(), {v[0], v[1], v[2]});
            break;
        case Kind::Component:
            if (component) PropertyAccess::Write(r.property, *component, v);
            break;
        case Kind::Path:
            if (object) object->transform().SetPosition({v[0], v[1], v[2]});
            break;
        case Kind::Delay:
        case Kind::Sequence:
            break;
    }
}

// ---- lanes --------------------------------------------------------------------------------

TweenLane TweenManager::LaneOf(const Record& r) {
    switch (r.kind) {
        case Kind::Float:
        case Kind::Int:
            return TweenLane::Scalar;
        case Kind::Vector:
            return TweenLane::Vector;
        case Kind::Color:
            return TweenLane::Color;
        case Kind::Path:
            return TweenLane::Path;
        case Kind::Transform:
            return r.property == Property::Position || r.property == Property::LocalPosition ||
                           r.property == Property::LocalScale
                       ? TweenLane::Vector
                       : TweenLane::Scalar;
        case Kind::Component:
            if (r.property == Property::GraphicColor || r.property == Property::SpriteColor)
                return TweenLane::Color;
            return r.property == Property::AnchoredPosition ? TweenLane::Vector : TweenLane::Scalar;
        case Kind::Delay:
        case Kind::Sequence:
            break;
    }
    return TweenLane::None;
}

TweenWrite TweenManager::WriteOf(const Record& r) {
    switch (r.kind) {
        case Kind::Float:
            return TweenWrite::FloatSetter;
        case Kind::Int:
            return TweenWrite::IntSetter;
        case Kind::Vector:
            return TweenWrite::VectorSetter;
        case Kind::Color:
            return TweenWrite::ColorSetter;
        case Kind::Transform:
            return TweenWrite::Transform;
        case Kind::Component:
            return TweenWrite::Component;
        case Kind::Path:
        case Kind::Delay:
        case Kind::Sequence:
            break;
    }
    return TweenWrite::Path;
}

// After a full step: a tween now running inside a play gets (or renews) its lane copy; any
// other leaves its lane.
void TweenManager::Refresh(uint32_t index) {
    Record& r = At(index);
    const TweenLane lane = LaneOf(r);
    if (lane == TweenLane::None) return;  // sequences and delayed calls never have one
    if (!r.alive || r.parent != kNoTween || !r.started || !r.playing || r.complete ||
        r.duration <= 0 || (r.kind == Kind::Path && r.path.empty())) {
        RemoveFromLane(index);
        return;
    }
    if (r.lane != TweenLane::None && lanes_.EaseOf(index) != r.ease) RemoveFromLane(index);
    if (r.lane == TweenLane::None) {
        lanes_.Add(lane, index, r.ease);
        r.lane = lane;
    }
    TweenStep& hot = lanes_.Step(index);
    hot.pass = 0;
    hot.write = WriteOf(r);
    hot.property = r.property;
    Remember(hot, r.usesObject ? r.object.get() : nullptr);
    hot.update = static_cast<bool>(r.onUpdate);
    hot.checkTarget = !r.ownTarget && !r.target.empty();
    hot.silent = (hot.write == TweenWrite::Transform || hot.write == TweenWrite::Path) &&
                 !hot.update && !hot.checkTarget;
    hot.held = r.elapsed;
    hot.holds = true;
    TweenClock c;
    c.realTime = r.ignoreTimeScale;
    c.elapsed = r.elapsed;
    c.delay = r.delay;
    c.duration = r.duration;
    TweenLanes::SetPlay(c, r.loops, r.completedLoops, r.loopType == LoopType::Yoyo);
    lanes_.Load(lane, index, c, r.from, r.to, lane == TweenLane::Path ? &r.path : nullptr);
}

void TweenManager::Remember(TweenStep& step, SceneObject* object) {
    step.object = object;
    step.scene = object ? &object->scene() : nullptr;
    step.version = object ? static_cast<uint32_t>(object->scene().structureVersion()) : 0;
}

// The record takes its time back from the laned step (see TweenStep::held).
void TweenManager::Settle(uint32_t index) {
    Record& r = At(index);
    if (r.lane == TweenLane::None) return;
    TweenStep& step = lanes_.Step(index);
    if (step.holds) r.elapsed = step.held;
    step.holds = false;
}

float TweenManager::ElapsedOf(uint32_t index) const {
    const Record& r = At(index);
    if (r.lane != TweenLane::None) {
        const TweenStep& step = lanes_.Step(index);
        if (step.holds) return step.held;
    }
    return r.elapsed;
}

// The record changed outside a step: its lane copy is void until the next full step.
void TweenManager::Touch(uint32_t index) {
    const Record& r = At(index);
    if (r.lane == TweenLane::None) return;
    Settle(index);
    lanes_.Void(r.lane, index);
    lanes_.Step(index).pass = 0;
}

void TweenManager::RemoveFromLane(uint32_t index) {
    Record& r = At(index);
    if (r.lane == TweenLane::None) return;
    Settle(index);
    lanes_.Step(index).pass = 0;
    lanes_.Remove(r.lane, index);
    r.lane = TweenLane::None;
}

// ---- ends ---------------------------------------------------------------------------------

bool TweenManager::Run(uint32_t index, Callback Record::*callback) {
    Record& r = At(index);
    return !(r.*callback) || Run(r, r.generation, callback);
}

// The record stays put while its callbacks run (records are recycled only at depth 0). A
// callback is moved out while it runs, since it may replace itself, except the update callback:
// it runs for most tweens every frame, so it runs in place, marked running, and a replacement
// made meanwhile waits in `nextUpdate`. Either way a running callback is not run again from
// within itself, and one cleared from within itself stays.
[[gnu::always_inline]] inline bool TweenManager::Run(Record& r, uint32_t gen,
                                                     Callback Record::*callback) {
    if (callback == &Record::onUpdate) {
        if (r.updateRunning) return true;
        r.updateRunning = true;
        ++depth_;
        r.onUpdate();
        --depth_;
        r.updateRunning = false;
        if (r.updateReplaced) {
            r.updateReplaced = false;
            if (r.nextUpdate) r.onUpdate = std::move(r.nextUpdate);
            r.nextUpdate = nullptr;
        }
        return r.alive && r.generation == gen;
    }
    Callback fn = std::move(r.*callback);
    r.*callback = nullptr;
    ++depth_;
    fn();
    --depth_;
    if (!r.alive || r.generation != gen) return false;
    if (!(r.*callback)) r.*callback = std::move(fn);
    return true;
}

void TweenManager::Finish(uint32_t index) {
    Record& r = At(index);
    const uint32_t gen = r.generation;
    r.complete = true;
    if (r.kind == Kind::Delay && !Run(index, &Record::action)) return;
    if (!Run(index, &Record::onComplete)) return;
    if (Alive(index, gen) && r.autoKill) Dispose(index, true);
}

// Jumps to the end: the last play's end, or the end of the current play of an endless tween.
void TweenManager::JumpToEnd(uint32_t index) {
    Record& r = At(index);
    const uint32_t gen = r.generation;
    Touch(index);
    if (r.loops >= 0) {
        GotoTime(index, std::max(FullDuration(r), r.elapsed), r.parent != kNoTween);
        return;
    }
    if (!r.started) {
        r.started = true;
        CaptureStart(r);
        if (!Run(index, &Record::onStart)) return;
    }
    Render(index, r.duration, r.completedLoops);
    if (!Alive(index, gen)) return;
    Run(index, &Record::onUpdate);
}

void TweenManager::KillRecord(uint32_t index, bool complete, bool silent) {
    Record& r = At(index);
    if (!r.alive) return;
    const uint32_t gen = r.generation;
    if (complete && !r.complete) {
        const bool autoKill = r.autoKill;
        r.autoKill = false;  // the kill below disposes it either way
        JumpToEnd(index);
        if (!Alive(index, gen)) return;
        r.autoKill = autoKill;
        if (!r.complete) {
            r.complete = true;
            if (r.kind == Kind::Delay && !Run(index, &Record::action)) return;
            if (!Run(index, &Record::onComplete)) return;
        }
    }
    Dispose(index, !silent);
}

// Marks the tween dead (handles go stale at once) and runs its kill callback, then disposes
// the steps of a sequence. The record is recycled later, at depth 0.
void TweenManager::Dispose(uint32_t index, bool runKillCallback) {
    Record& r = At(index);
    if (!r.alive) return;
    r.alive = false;
    ++r.generation;
    RemoveFromLane(index);
    Delist(index);
    pool_.Retire(index);
    if (runKillCallback && r.onKill) {
        Callback fn = std::move(r.onKill);
        r.onKill = nullptr;
        ++depth_;
        fn();
        --depth_;
    }
    for (size_t k = 0; k < r.items.size(); ++k)
        if (r.items[k].tween != kNoTween) Dispose(r.items[k].tween, runKillCallback);
}

bool TweenManager::MatchesTarget(const Record& r, const TweenTarget& target) const {
    if (target.empty()) return false;
    if (r.target == target) return true;
    return r.kind == Kind::Sequence && r.target.empty() && r.firstStepTarget == target;
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
    int killed = 0;
    ++depth_;
    const size_t n = active_.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = active_[k];
        const Record& r = At(i);
        if (!r.alive || r.parent != kNoTween || !pred(r)) continue;
        KillRecord(i, complete, false);
        ++killed;
    }
    --depth_;
    EndOfEntry();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Record&) { return true; }, complete);
}

int TweenManager::KillByTarget(const TweenTarget& target, bool complete) {
    return KillWhere([&](const Record& r) { return MatchesTarget(r, target); }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    return KillWhere([&](const Record& r) { return r.hasId && r.id == id; }, complete);
}

int TweenManager::KillById(int id, bool complete) {
    return KillWhere([&](const Record& r) { return r.hasIntId && r.intId == id; }, complete);
}

bool TweenManager::IsTweening(const TweenTarget& target) const {
    for (uint32_t i : active_) {
        const Record& r = At(i);
        if (r.alive && r.parent == kNoTween && !r.complete && MatchesTarget(r, target)) return true;
    }
    return false;
}

bool TweenManager::IsTweeningId(std::string_view id) const {
    for (uint32_t i : active_) {
        const Record& r = At(i);
        if (r.alive && r.parent == kNoTween && !r.complete && r.hasId && r.id == id) return true;
    }
    return false;
}

int TweenManager::activeCount() const {
    int n = 0;
    for (uint32_t i : active_) {
        const Record& r = At(i);
        if (r.alive && r.parent == kNoTween) ++n;
    }
    return n;
}

}  // namespace devour
