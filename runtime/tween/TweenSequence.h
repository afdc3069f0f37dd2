#pragma once
// A handle to a sequence: a timeline of tweens, waits and callbacks that plays as one tween.
//
//   TweenSequence s = tweens.Sequence();
//   s.Append(tweens.Scale(tr, 1.2f, 0.1f))      // 0.0 .. 0.1
//    .Join(tweens.To(getA, setA, 1, 0.3f))      // 0.0 .. 0.3, with the step before
//    .AppendInterval(2)                          // 0.3 .. 2.3
//    .AppendCallback([] { ... })                 // at 2.3
//    .Insert(0.05f, tweens.Rotate(tr, 90, 0.1f)) // 0.05 .. 0.15
//    .SetLoops(-1, LoopType::Yoyo);
//
// A tween given to a sequence stops playing on its own: the sequence owns it from then on, and
// kills it when the sequence itself is disposed. Kills by id or target find top-level tweens
// only; a sequence without a target of its own answers to its first step's target.
#include <functional>

#include "runtime/InlineFunction.h"
#include "runtime/tween/TweenHandle.h"

namespace devour {

class TweenSequence : public TweenHandle {
  public:
    TweenSequence() = default;

    // At the end of the timeline.
    TweenSequence& Append(TweenHandle tween);
    // At the start of the last added step (runs alongside it).
    TweenSequence& Join(TweenHandle tween);
    // At a fixed time from the start of the timeline.
    TweenSequence& Insert(float atSeconds, TweenHandle tween);
    TweenSequence& AppendInterval(float seconds);
    // Pushes everything added so far later by `seconds`.
    TweenSequence& PrependInterval(float seconds);
    TweenSequence& AppendCallback(Callback callback);
    TweenSequence& InsertCallback(float atSeconds, Callback callback);

    // The settings of TweenHandle, returning the sequence so chains can go on adding steps.
    TweenSequence& SetEase(Ease e) { return Self(TweenHandle::SetEase(e)); }
    TweenSequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Self(TweenHandle::SetLoops(loops, type));
    }
    TweenSequence& SetId(std::string_view id) { return Self(TweenHandle::SetId(id)); }
    TweenSequence& SetId(int id) { return Self(TweenHandle::SetId(id)); }
    TweenSequence& SetTarget(const TweenTarget& t) { return Self(TweenHandle::SetTarget(t)); }
    TweenSequence& SetDelay(float s) { return Self(TweenHandle::SetDelay(s)); }
    TweenSequence& SetUpdate(bool ignore) { return Self(TweenHandle::SetUpdate(ignore)); }
    TweenSequence& SetAutoKill(bool a) { return Self(TweenHandle::SetAutoKill(a)); }
    TweenSequence& OnStart(Callback f) { return Self(TweenHandle::OnStart(std::move(f))); }
    TweenSequence& OnUpdate(Callback f) { return Self(TweenHandle::OnUpdate(std::move(f))); }
    TweenSequence& OnStepComplete(Callback f) {
        return Self(TweenHandle::OnStepComplete(std::move(f)));
    }
    TweenSequence& OnComplete(Callback f) { return Self(TweenHandle::OnComplete(std::move(f))); }
    TweenSequence& OnKill(Callback f) { return Self(TweenHandle::OnKill(std::move(f))); }

  private:
    friend class TweenManager;
    TweenSequence(TweenManager* manager, uint32_t index, uint32_t generation)
        : TweenHandle(manager, index, generation) {}
    TweenSequence& Self(TweenHandle&) { return *this; }
};

}  // namespace devour
