/*
 * Carries out the calls made on a tween handle by finding its record in the manager anew each
 * time. A handle with no manager, or whose index and generation no longer resolve, makes queries
 * answer false or 0 and setters return unchanged, so chained calls still work. Setters write
 * straight into the record. Kill and Complete can run user callbacks, so they bracket that work
 * with the manager's depth_ and finish with EndOfEntry.
 */
#include "runtime/tween/TweenHandle.h"

#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenRecord.h"

namespace devour {

bool TweenHandle::IsActive() const {
    return manager_ && manager_->Resolve(index_, generation_) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    if (!manager_) return false;
    const auto* r = manager_->Resolve(index_, generation_);
    // A finished tween that was kept may still have playing set, so complete is tested as well.
    return r && r->playing && !r->complete;
}

bool TweenHandle::IsComplete() const {
    if (!manager_) return false;
    const auto* r = manager_->Resolve(index_, generation_);
    return r && r->complete;
}

// Declares r for the rest of the function, so it goes once at the top of a body and not under an
// unbraced if. Void methods pass an empty result.
#define DEVOUR_TWEEN_RECORD_OR_RETURN(result)                              \
    auto* r = manager_ ? manager_->Resolve(index_, generation_) : nullptr; \
    if (!r) return result

TweenHandle& TweenHandle::SetEase(Ease ease) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    r->ease = ease;
    manager_->Touch(index_);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    // Any negative count is stored as -1, so -5 also means endless; 0 is kept as 0.
    r->loops = loops < 0 ? -1 : loops;
    r->loopType = type;
    manager_->Touch(index_);
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string_view id) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    r->id.assign(id);
    r->hasId = true;
    return *this;
}

// The number and the text id have separate fields and flags, so setting one leaves the other in
// place.
TweenHandle& TweenHandle::SetId(int id) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    r->intId = id;
    r->hasIntId = true;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const TweenTarget& target) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    r->target = target;
    r->ownTarget = false;
    manager_->Touch(index_);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    // Written as a test for > 0 so that NaN ends up as 0 too, not just negative delays.
    r->delay = seconds > 0 ? seconds : 0;
    manager_->Touch(index_);
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    r->ignoreTimeScale = ignoreTimeScale;
    manager_->Touch(index_);
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    r->autoKill = autoKill;
    return *this;
}

TweenHandle& TweenHandle::OnStart(Callback callback) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    r->onStart = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(Callback callback) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    // Assigning onUpdate now would destroy the function while it is executing. If it is replaced
    // several times during one run, the last replacement wins.
    if (r->updateRunning) {  // it runs in place: the new one waits until it returns
        r->nextUpdate = std::move(callback);
        r->updateReplaced = true;
    } else {
        r->onUpdate = std::move(callback);
    }
    manager_->Touch(index_);
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(Callback callback) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    r->onStepComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(Callback callback) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    r->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnKill(Callback callback) {
    DEVOUR_TWEEN_RECORD_OR_RETURN(*this);
    r->onKill = std::move(callback);
    return *this;
}

// Kill and Complete run callbacks that may overwrite this very handle (a field reset in a kill
// callback), so they work on copies of its fields.
void TweenHandle::Kill(bool complete) {
    TweenManager* const manager = manager_;
    const uint32_t index = index_;
    auto* r = manager ? manager->Resolve(index, generation_) : nullptr;
    if (!r || r->parent != kNoTween) return;  // a step of a sequence dies with its sequence
    // While callbacks run, depth_ stays raised, so a Kill or Complete made inside one reaches its
    // own EndOfEntry with depth_ still above zero. Only the handle's copied fields and the local
    // manager are used from here on.
    ++manager->depth_;
    manager->KillRecord(index, complete, false);
    --manager->depth_;
    manager->EndOfEntry();
}

void TweenHandle::Complete() {
    TweenManager* const manager = manager_;
    const uint32_t index = index_, generation = generation_;
    auto* r = manager ? manager->Resolve(index, generation) : nullptr;
    if (!r || r->parent != kNoTween || r->complete) return;
    ++manager->depth_;
    if (r->autoKill) {
        manager->KillRecord(index, true, false);
    } else {
        manager->JumpToEnd(index);
        // The jump may have ended or finished the tween, so the record is checked again before it
        // is written.
        if (manager->Alive(index, generation) && !r->complete) {
            // Set before the callbacks, so that a Complete called from one of them returns early
            // and does not run them twice.
            r->complete = true;
            // A delayed call runs its action first, and onComplete follows only if that Run
            // returns true. Other kinds go straight to onComplete.
            if (r->kind != TweenKind::Delay || manager->Run(index, &TweenRecord::action))
                manager->Run(index, &TweenRecord::onComplete);
        }
    }
    --manager->depth_;
    manager->EndOfEntry();
}

void TweenHandle::Pause() {
    DEVOUR_TWEEN_RECORD_OR_RETURN();
    r->playing = false;
    manager_->Touch(index_);
}

void TweenHandle::Play() {
    DEVOUR_TWEEN_RECORD_OR_RETURN();
    // Only lifts a pause: complete is left alone, so a finished tween does not start over.
    r->playing = true;
    manager_->Touch(index_);
}

float TweenHandle::Duration(bool includeLoops) const {
    DEVOUR_TWEEN_RECORD_OR_RETURN(0.0f);
    return includeLoops ? manager_->FullDuration(*r) : r->duration;
}

float TweenHandle::Elapsed() const {
    DEVOUR_TWEEN_RECORD_OR_RETURN(0.0f);
    const float elapsed = manager_->ElapsedOf(index_);
    // The manager's time includes the delay. With a delay of 0.5, a time of 0.75 gives 0.25, and
    // anything up to 0.5 gives 0.
    return elapsed > r->delay ? elapsed - r->delay : 0.0f;
}

int TweenHandle::CompletedLoops() const {
    DEVOUR_TWEEN_RECORD_OR_RETURN(0);
    return r->completedLoops;
}

#undef DEVOUR_TWEEN_RECORD_OR_RETURN

}  // namespace devour
