#pragma once
// Keeps its object standing upright on screen while a parent turns (the numbers on the lucky
// wheel's disc read the same at every angle: a 6 never shows as a 9). It runs after every
// per-frame step and timed routine, so a turn made in the same frame is already undone when the
// frame is drawn.
#include "runtime/Component.h"

namespace devour {

class KeepUpright : public Component {
  protected:
    void OnEnabled() override { transform().SetRotation(0); }
    void OnAfterFrame() override { transform().SetRotation(0); }
};

}  // namespace devour
