/*
 * Keeps the named calls that components have scheduled and runs the due ones once per Run,
 * earliest first. Cancelling only marks an entry, and marked entries are erased at the end of Run,
 * because the calls themselves may schedule or cancel while the list is in use. Each entry has a
 * reference that tells whether its owner still exists and a plain pointer used just for
 * comparison.
 */
#include "runtime/DelayedCalls.h"

#include <algorithm>
#include <exception>
#include <string>

#include "runtime/Log.h"

namespace devour {

// Names longer than the fixed array are cut. Cancel and IsPending cut theirs the same way, so a
// long name still matches itself, but names differing only past the cut count as equal.
DelayedCalls::Name DelayedCalls::MakeName(std::string_view s) {
    Name n;
    n.size = static_cast<uint8_t>(std::min(s.size(), n.text.size()));
    std::copy_n(s.data(), n.size, n.text.data());
    return n;
}

void DelayedCalls::Schedule(ComponentRef owner, std::string_view name, double dueTime,
                            float interval, std::function<void()> call) {
    Call c;
    c.owner = owner;
    c.ownerKey = owner.get();
    c.name = MakeName(name);
    c.due = dueTime;
    c.interval = interval;
    c.order = nextOrder_++;
    // A call scheduled from inside Run carries the current frame and so waits for a later one,
    // even with no delay. This keeps a call that reschedules itself from running twice in a frame.
    c.frameScheduled = running_ ? currentFrame_ : 0;
    c.fn = std::move(call);
    calls_.push_back(std::move(c));
}

void DelayedCalls::Cancel(const Component* owner, std::string_view name) {
    const Name n = MakeName(name);
    for (auto& c : calls_)
        if (c.ownerKey == owner && c.name.view() == n.view()) c.cancelled = true;
}

void DelayedCalls::CancelAll(const Component* owner) {
    for (auto& c : calls_)
        if (c.ownerKey == owner) c.cancelled = true;
}

bool DelayedCalls::IsPending(const Component* owner, std::string_view name) const {
    const Name n = MakeName(name);
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.ownerKey == owner && c.name.view() == n.view();
    });
}

bool DelayedCalls::IsPending(const Component* owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.ownerKey == owner; });
}

int DelayedCalls::count() const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void DelayedCalls::Run(double now, uint64_t frame) {
    currentFrame_ = frame;
    running_ = true;
    dueScratch_.clear();
    // Collects indexes rather than pointers, since a call that schedules another may move the
    // entries in memory.
    for (size_t i = 0; i < calls_.size(); ++i) {
        const Call& c = calls_[i];
        if (!c.cancelled && c.due <= now && c.frameScheduled < frame) dueScratch_.push_back(i);
    }
    std::sort(dueScratch_.begin(), dueScratch_.end(), [&](size_t a, size_t b) {
        const Call &x = calls_[a], &y = calls_[b];
        // Equal due times run in the order they were scheduled.
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    for (size_t k = 0; k < dueScratch_.size(); ++k) {
        Call* c = &calls_[dueScratch_[k]];
        // A call run earlier in this pass may have cancelled this one.
        if (c->cancelled) continue;
        if (!c->owner) {
            c->cancelled = true;
            continue;
        }
        // A repeating call stays scheduled (its next time set first, so the call can cancel it).
        std::function<void()> fn;
        if (c->interval > 0) {
            // Steps from the due time, not from now, so the rhythm does not drift. With interval
            // 0.5, due 10 and now 11.2 it runs once, becomes due at 10.5 and catches up one call
            // per frame.
            c->due += c->interval;
            c->frameScheduled = frame;
            fn = c->fn;
        } else {
            // Marked before it runs, so IsPending no longer counts it and the call may schedule
            // its own name again.
            c->cancelled = true;
            fn = std::move(c->fn);
        }
        // An exception ends only this call: the others still run, and a repeating one stays
        // scheduled.
        try {
            fn();  // may schedule or cancel: calls_ may grow, so `c` is not used after this
        } catch (const std::exception& e) {
            log_->Error(std::string("delayed call ended by an exception: ") + e.what());
        }
    }
    running_ = false;
    // Erasing has to wait until here, as it shifts the positions that dueScratch_ refers to.
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace devour
