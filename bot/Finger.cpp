/*
 * Turns taps and drags into press, move and release calls on touch 0, remembering the last
 * position so that a lift releases where the finger really is.
 */
#include "bot/Finger.h"

#include "runtime/Input.h"

namespace devour {

bool Finger::Tap(Vector2 at) {
    if (!PressAt(at)) return false;
    tapping_ = true;
    ++taps_;
    return true;
}

bool Finger::PressAt(Vector2 at) {
    if (down_) {
        Lift();
        return false;
    }
    at_ = at;
    input_.Press(0, at);
    down_ = true;
    return true;
}

void Finger::MoveTo(Vector2 at) {
    if (!down_) {
        PressAt(at);
        return;
    }
    at_ = at;
    input_.MoveTo(0, at);
}

void Finger::Lift() {
    if (down_) input_.Release(0, at_);
    down_ = false;
    tapping_ = false;
}

// Only a tap ends here; a drag leaves tapping_ false and stays down.
bool Finger::Step() {
    if (!tapping_) return false;
    Lift();
    return true;
}

}  // namespace devour
