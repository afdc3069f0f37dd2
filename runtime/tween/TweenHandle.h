#pragma once
// A typed, generation-checked handle to one tween (a value tween, a path, a delayed call or a
// sequence). Copy it freely; once the tween is killed the handle reads as inactive and every
// setter on it does nothing.
//
//   TweenHandle t = tweens.Scale(tr, 0.8f, 0.08f).SetLoops(2,
//   LoopType::Yoyo).SetEase(Ease::Linear); if (t.IsActive()) t.Kill();
//
// Settings (ease, loops, delay, ...) are meant to be given right after creation, before the
// tween first steps and before it is appended to a sequence (a sequence places its steps by the
// durations they have when added).
#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/InlineFunction.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenTarget.h"

namespace devour {

class TweenManager;

enum class LoopType : uint8_t {
    Restart,  // every play runs from the start to the end
    Yoyo,     // plays alternate forwards and backwards
};

class TweenHandle {
  public:
    TweenHandle() = default;

    // Not killed yet (a finished tween with auto-kill off is still active).
    bool IsActive() const;
    // Active, not paused and not finished.
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenHandle& o) const {
        return manager_ == o.manager_ && index_ == o.index_ && generation_ == o.generation_;
    }

    TweenHandle& SetEase(Ease ease);
    // loops: number of plays (1 = once); -1 = endless. A yoyo of 2 goes there and back.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetId(std::string_view id);
    TweenHandle& SetId(int id);
    TweenHandle& SetTarget(const TweenTarget& target);
    // Seconds before the first play (not repeated by loops).
    TweenHandle& SetDelay(float seconds);
    // true: runs on real time, independent of the time scale.
    TweenHandle& SetUpdate(bool ignoreTimeScale);
    // false: a finished tween stays (at its end) until killed; on by default.
    TweenHandle& SetAutoKill(bool autoKill);

    // Callbacks. Start: when the first play begins (after the delay). Update: after every step
    // that moved the value. StepComplete: at the end of every play. Complete: once at the end.
    // Kill: when the tween is disposed, after Complete if it finished.
    TweenHandle& OnStart(Callback callback);
    TweenHandle& OnUpdate(Callback callback);
    TweenHandle& OnStepComplete(Callback callback);
    TweenHandle& OnComplete(Callback callback);
    TweenHandle& OnKill(Callback callback);

    // complete = true jumps to the end first and runs the completion callback, then the kill one.
    void Kill(bool complete = false);
    // Jumps to the end and finishes (disposed if auto-kill is on).
    void Complete();
    void Pause();
    void Play();

    // One play, or all plays with the delay (infinite for endless loops).
    float Duration(bool includeLoops = true) const;
    // Time played since the start, without the delay.
    float Elapsed() const;
    int CompletedLoops() const;

  protected:
    friend class TweenManager;
    friend class TweenSequence;
    TweenHandle(TweenManager* manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    TweenManager* manager_ = nullptr;  // the engine's system; it outlives every scene object
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace devour
