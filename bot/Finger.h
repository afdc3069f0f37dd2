#pragma once
// The bot's one finger on the screen (touch 0): taps and drags reported to the engine's input
// between frames, as a window's touch events are.
#include "runtime/Vector3.h"

namespace devour {

class Input;

class Finger {
  public:
    explicit Finger(Input& input) : input_(input) {}

    // Presses at `at`; the release follows at the next Step, so the press and the release land
    // in two frames as a real tap does. A finger still down is lifted first and the press waits
    // for the next frame: false then.
    bool Tap(Vector2 at);
    // Presses at `at`, with the same wait when down elsewhere.
    bool PressAt(Vector2 at);
    void MoveTo(Vector2 at);
    void Lift();
    // Ends a tap begun last frame; true when it did (the frame's action).
    bool Step();

    bool down() const { return down_; }
    Vector2 position() const { return at_; }
    int taps() const { return taps_; }

  private:
    Input& input_;
    Vector2 at_;
    bool down_ = false;
    bool tapping_ = false;
    int taps_ = 0;
};

}  // namespace devour
