#include "app/RandomTaps.h"

#include "runtime/Engine.h"
#include "runtime/render/Screen.h"

namespace devour {

// After the frame, so the press or release is read at the next frame's start. A tap is a
// press held for one frame.
void RandomTaps::Step(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Draw) return;
    constexpr int kFinger = 7;  // clear of the mouse's finger 0
    if (down_) {
        engine.input().Release(kFinger, at_);
        down_ = false;
        return;
    }
    const double chance = rate_ * static_cast<double>(engine.time().unscaledDeltaTime);
    if (static_cast<double>(random_.Value()) >= chance) return;
    const Screen& screen = engine.Use<Screen>();
    at_ = {random_.Range(0, static_cast<float>(screen.width())),
           random_.Range(0, static_cast<float>(screen.height()))};
    engine.input().Press(kFinger, at_);
    down_ = true;
    ++taps_;
}

}  // namespace devour
