/*
 * Turns raw pointer and key reports into the touches and key presses that one frame sees. Press,
 * MoveTo, Release and Cancel only mark a finger's raw slot; BeginFrame then walks the slots, fills
 * the touch list from the front and advances each slot's flags. A report therefore shows up at the
 * next BeginFrame, and the touch list stays unchanged in between.
 */
#include "runtime/Input.h"

namespace devour {

// A slot already showing Ended is skipped, so the same finger pressed again before the next
// BeginFrame gets a second slot while the old one waits to be cleared.
Input::Raw* Input::Slot(int fingerId, bool create) {
    for (auto& r : raw_)
        if (r.used && r.fingerId == fingerId && !r.ended) return &r;
    if (!create) return nullptr;
    for (auto& r : raw_)
        if (!r.used) {
            r = Raw{};
            r.used = true;
            r.fingerId = fingerId;
            return &r;
        }
    return nullptr;  // more fingers than we track: ignored
}

const Touch* Input::FindTouch(int fingerId) const {
    for (int i = 0; i < count_; ++i)
        if (touches_[static_cast<size_t>(i)].fingerId == fingerId)
            return &touches_[static_cast<size_t>(i)];
    return nullptr;
}

void Input::Press(int fingerId, Vector2 position) {
    Raw* r = Slot(fingerId, true);
    if (!r) return;
    if (r->down && !r->releasePending) {  // a second press without a release: treat as a move
        r->position = position;
        return;
    }
    *r = Raw{};
    r->used = true;
    r->fingerId = fingerId;
    r->down = true;
    r->pressedThisFrame = true;
    r->position = r->lastPosition = position;
}

void Input::MoveTo(int fingerId, Vector2 position) {
    if (Raw* r = Slot(fingerId, false); r && r->down) r->position = position;
}

void Input::Release(int fingerId, Vector2 position) {
    if (Raw* r = Slot(fingerId, false); r && r->down) {
        r->position = position;
        r->releasePending = true;
    }
}

void Input::Cancel(int fingerId) {
    if (Raw* r = Slot(fingerId, false); r && r->down) {
        r->releasePending = true;
        r->cancelled = true;
    }
}

bool Input::AnyFingerDown() const {
    for (const auto& r : raw_)
        if (r.used && r.down) return true;
    return false;
}

void Input::PressKey(Key key) {
    keysPending_ |= Bit(key);
}

bool Input::TakeKeyDown(Key key) {
    if (!GetKeyDown(key)) return false;
    keysDown_ &= ~Bit(key);
    return true;
}

void Input::BeginFrame() {
    // Replaces the whole mask, so a press nobody took is gone after one frame.
    keysDown_ = keysPending_;
    keysPending_ = 0;
    count_ = 0;
    for (auto& r : raw_) {
        if (!r.used) continue;
        if (r.ended) {  // showed Ended/Cancelled last frame
            r = Raw{};
            continue;
        }
        Touch& t = touches_[static_cast<size_t>(count_++)];
        t.fingerId = r.fingerId;
        t.position = r.position;
        t.deltaPosition = r.position - r.lastPosition;
        // Tested before the release: a tap pressed and released between two frames shows Began
        // now, keeps releasePending, and shows Ended on the next frame.
        if (r.pressedThisFrame) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = {};
            r.pressedThisFrame = false;
        } else if (r.releasePending) {
            t.phase = r.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
            r.ended = true;
            // Cleared only here, so AnyFingerDown stays true from Release until the frame that
            // reports the end.
            r.down = false;
        } else {
            t.phase = (t.deltaPosition == Vector2{}) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        r.lastPosition = r.position;
    }
}

}  // namespace devour
