#pragma once
// The tween library: value, transform and path tweens, sequences, loops, eases, ids, targets,
// kills and its own delayed calls, stepped once per frame in FramePhase::Tweens.
//
//   auto& tweens = engine.Use<TweenManager>();
//   tweens.SetCapacity(2000, 50);                          // records made up front
//   tweens.Scale(tr, 1.2f, 0.15f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   tweens.To([this] { return score; }, [this](float v) { score = v; }, 100, 1).SetId("score");
//   tweens.DelayedCall(0.5f, [] { ... }, /*ignoreTimeScale=*/true);
//   tweens.KillById("score");  tweens.KillByTarget(tr);  tweens.KillAll();
//
// Time: each tween runs on game time (deltaTime, frozen at time scale 0) unless SetUpdate(true)
// puts it on real time. A tween created during a frame takes its first step in that frame's
// tween phase. Start values are read from the getter (or the transform) when the tween starts
// playing, i.e. after its delay, or when its sequence reaches it.
//
// Eases: tweens use Ease::Default, the library default (OutQuad, see SetDefaultEase); a
// sequence plays its own timeline linearly unless given an ease.
//
// Targets: a tween whose target (transform, component) has been destroyed is killed silently,
// without callbacks, at its next step; a sequence step whose target died is skipped.
//
// Callback order: start, update, step complete, complete, then kill when the finished tween is
// disposed (auto-kill, on by default). A tween killed early runs only its kill callback, or
// complete then kill when killed with complete = true. Callbacks may create and kill tweens,
// KillAll included: a killed tween is disposed at once (its handles go stale), its record (with
// the callbacks it holds) is recycled at a later compaction, never while a step or callback is
// running, and tweens made during a step take their first step in the next frame (the step walks
// the list by index, up to its length at the start).
//
// Allocation: records are pooled and callbacks are kept inline (runtime/InlineFunction.h):
// below the capacity, making a tween allocates nothing, and a steady frame allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/EngineSystem.h"
#include "runtime/InlineFunction.h"
#include "runtime/Vector3.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenHandle.h"
#include "runtime/tween/TweenLanes.h"
#include "runtime/tween/TweenPath.h"
#include "runtime/tween/TweenPool.h"
#include "runtime/tween/TweenSequence.h"
#include "runtime/tween/TweenTarget.h"

namespace devour {

class Camera;
class CanvasGroup;
class Component;
class Engine;
class Graphic;
class Image;
class Log;
class RectTransform;
class SceneObject;
class SpriteRenderer;
class Transform;
struct TweenRecord;
enum class TweenKind : uint8_t;
enum class TweenProperty : uint8_t;

class TweenManager : public EngineSystem {
  public:
    TweenManager();
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Step(FramePhase phase, Engine& engine) override;
    // Advances every tween by these seconds of game and real time (what Step does each frame).
    void Update(float gameSeconds, float realSeconds);

    // Makes room for this many tweens and sequences at once (never shrinks). Beyond it the pool
    // grows, which allocates.
    void SetCapacity(int tweens, int sequences);
    // Keeps room for `count` path tweens of up to `points` points at `resolution` at once, so
    // starting one takes nothing from the heap. A path's room passes from tween to tween.
    void ReservePaths(int count, size_t points, int resolution);
    int capacity() const { return static_cast<int>(pool_.size()); }
    // What Ease::Default means for tweens of this manager (kDefaultEase unless changed).
    void SetDefaultEase(Ease ease);
    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultAutoKill(bool autoKill) { defaultAutoKill_ = autoKill; }

    // Value tweens from the getter's value (read at start) to `end`.
    TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end,
                   float duration);
    TweenHandle To(std::function<int()> get, std::function<void(int)> set, int end, float duration);
    TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                   float duration);
    TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                   float duration);
    // A float from a fixed start value to an end value, through a setter alone.
    TweenHandle Value(float from, float to, float duration, std::function<void(float)> set);

    // Transform tweens; their target is the transform.
    TweenHandle Move(Transform& transform, Vector3 end, float duration);       // world position
    TweenHandle MoveLocal(Transform& transform, Vector3 end, float duration);  // local position
    TweenHandle MoveLocalX(Transform& transform, float x, float duration);
    TweenHandle MoveLocalY(Transform& transform, float y, float duration);
    TweenHandle Scale(Transform& transform, Vector3 end, float duration);  // local scale
    TweenHandle Scale(Transform& transform, float uniform, float duration);
    TweenHandle Rotate(Transform& transform, float degrees, float duration);       // world, about z
    TweenHandle RotateLocal(Transform& transform, float degrees, float duration);  // local, about z
    // Catmull-Rom curve through every point (at least 3; the first is where it starts), moving
    // the world position.
    TweenHandle Path(Transform& transform, std::span<const Vector3> points, float duration,
                     PathOptions options = {});

    // Widget and renderer tweens; their target is the component. Fades change alpha only.
    TweenHandle Fade(Graphic& graphic, float alpha, float duration);  // images, labels
    TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
    TweenHandle Fade(SpriteRenderer& sprite, float alpha, float duration);
    TweenHandle ColorTo(Graphic& graphic, Color color, float duration);
    TweenHandle ColorTo(SpriteRenderer& sprite, Color color, float duration);
    TweenHandle AnchorPos(RectTransform& rect, Vector2 position, float duration);
    TweenHandle AnchorPosX(RectTransform& rect, float x, float duration);
    TweenHandle AnchorPosY(RectTransform& rect, float y, float duration);
    TweenHandle Fill(Image& image, float amount, float duration);  // fillAmount
    TweenHandle OrthoSize(Camera& camera, float size, float duration);

    TweenSequence Sequence();
    // Runs `call` after `seconds` (game time unless ignoreTimeScale). Killed like any tween.
    TweenHandle DelayedCall(float seconds, Callback call, bool ignoreTimeScale = false);

    // Kills return how many top-level tweens they killed.
    int KillAll(bool complete = false);
    int KillByTarget(const TweenTarget& target, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillById(int id, bool complete = false);
    bool IsTweening(const TweenTarget& target) const;
    bool IsTweeningId(std::string_view id) const;
    // Top-level tweens not yet killed.
    int activeCount() const;

  private:
    friend class TweenHandle;
    friend class TweenSequence;
    using Record = TweenRecord;
    using Kind = TweenKind;
    using Property = TweenProperty;

    uint32_t Allocate(Kind kind, float duration);
    TweenHandle Handle(uint32_t index) const;
    TweenHandle TransformTween(Transform& transform, Property property, Vector3 end,
                               float duration);
    TweenHandle ComponentTween(Component& component, Property property, const float* end, int count,
                               float duration);
    Record* Resolve(uint32_t index, uint32_t generation) const;
    Record& At(uint32_t index) const { return pool_.At(index); }

    void AddToSequence(uint32_t sequence, uint32_t child, float start);
    void AddCallbackToSequence(uint32_t sequence, float at, Callback callback);

    void Advance(uint32_t index, float seconds);
    void StepOne(uint32_t index, uint32_t pass, float gameSeconds, float realSeconds);
    void StepReady(uint32_t index);
    [[gnu::noinline]] void EndOfPlay(uint32_t index, uint32_t generation, int play, bool update);
    bool StepWithinPlay(uint32_t index, Record& r, float time);
    void GotoTime(uint32_t index, float time, bool fromParent);
    void Render(uint32_t index, float position, int loop);
    void RenderProgress(uint32_t index, float t);
    void Apply(Record& r, float eased);
    void Write(Record& r, const float* v, SceneObject* object, Component* component);
    // Lanes: a running tween's per-frame numbers (see TweenLanes.h).
    static TweenLane LaneOf(const Record& r);
    static TweenWrite WriteOf(const Record& r);
    void Refresh(uint32_t index);
    static void Remember(TweenStep& step, SceneObject* object);
    void Settle(uint32_t index);
    float ElapsedOf(uint32_t index) const;
    void Touch(uint32_t index);
    void RemoveFromLane(uint32_t index);
    void CaptureStart(Record& r);
    void SequenceGoto(uint32_t index, float position, bool fireCallbacks);
    void StepChild(uint32_t index, float time);
    void Rewind(uint32_t index);
    void Finish(uint32_t index);
    void JumpToEnd(uint32_t index);
    void KillRecord(uint32_t index, bool complete, bool silent);
    void Dispose(uint32_t index, bool runKillCallback);
    bool Run(uint32_t index, Callback Record::*callback);
    bool Run(Record& r, uint32_t generation, Callback Record::*callback);
    bool RunItem(uint32_t sequence, size_t item);
    bool Alive(uint32_t index, uint32_t generation) const;
    bool TargetAlive(const Record& r) const;
    bool MatchesTarget(const Record& r, const TweenTarget& target) const;
    float FullDuration(const Record& r) const;
    template <class Pred>
    int KillWhere(Pred pred, bool complete);
    void EndOfEntry();
    void Compact();
    void Delist(uint32_t index);

    TweenPool pool_;
    TweenLanes lanes_;
    uint32_t pass_ = 0;  // counts steps (and changes that void a step's lane values)
    std::vector<TweenPath> sparePaths_;  // room of ended path tweens, for the next ones
    std::vector<uint32_t> active_;       // top-level tweens, in creation order
    // By record: 1 while alive and top level, so a compaction reads bytes, not records.
    std::vector<uint8_t> listed_;
    size_t delisted_ = 0;  // entries of `active_` that left it since the last compaction
    Log* log_ = nullptr;   // the engine's, when made by the engine
    Ease defaultEase_ = kDefaultEase;
    bool defaultAutoKill_ = true;
    int depth_ = 0;  // > 0 while stepping or running callbacks: no recycling
    bool needsCompaction_ = false;
};

}  // namespace devour
