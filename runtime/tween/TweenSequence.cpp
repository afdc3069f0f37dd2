/*
 * Builds a sequence's timeline through chained calls, each of which looks up the sequence's record
 * and passes the manager a start time for the new entry. The record's duration serves as the end
 * of the timeline, and lastStart as the start that Join shares. When the lookup fails a call does
 * nothing and still returns the sequence, so a chain can run on.
 */
#include "runtime/tween/TweenSequence.h"

#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenRecord.h"

namespace devour {

TweenSequence& TweenSequence::Append(TweenHandle tween) {
    auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr;
    // A tween's index means something only within its own manager, so tweens of another one are
    // turned away.
    if (!s || tween.manager_ != manager_ || !tween.IsActive()) return *this;
    manager_->AddToSequence(index_, tween.index_, s->duration);
    return *this;
}

TweenSequence& TweenSequence::Join(TweenHandle tween) {
    auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr;
    if (!s || tween.manager_ != manager_ || !tween.IsActive()) return *this;
    manager_->AddToSequence(index_, tween.index_, s->lastStart);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, TweenHandle tween) {
    auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr;
    if (!s || tween.manager_ != manager_ || !tween.IsActive()) return *this;
    manager_->AddToSequence(index_, tween.index_, atSeconds);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr;
    // Adds no item: the longer duration alone makes the next Append start later, while Join still
    // uses the old lastStart.
    if (s && seconds > 0) s->duration += seconds;
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr;
    if (!s || seconds <= 0) return *this;
    // Everything shifts together to keep the spacing: starts 0 and 2 with duration 5 become 1.5,
    // 3.5 and 6.5 after prepending 1.5.
    for (auto& item : s->items) item.start += seconds;
    s->lastStart += seconds;
    s->duration += seconds;
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(Callback callback) {
    auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr;
    if (s) manager_->AddCallbackToSequence(index_, s->duration, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, Callback callback) {
    auto* s = manager_ ? manager_->Resolve(index_, generation_) : nullptr;
    if (s) manager_->AddCallbackToSequence(index_, atSeconds, std::move(callback));
    return *this;
}

}  // namespace devour
