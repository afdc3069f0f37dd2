#pragma once
// Keeps a world object at the centre of the main camera's view and scales it with the view, so
// a skeletal model authored for the start view (half-height 3.84) fills the same part of the
// screen at every zoom. Used for the HUD's meteor and boss banner, which are skeletal models
// and so draw in the world rather than on the canvas.
//
// With `avoidHalfHeight` set (the model's half height on screen, as a share of the view's
// height), it leaves the middle for the half of the view the player is not in, while the player
// (its model, hearts and tag) stands where the model would cover it.
#include "runtime/Component.h"

namespace devour {

class ScreenPinned : public Component {
  public:
    float baseScale = 1;
    float referenceOrthoSize = 3.84f;
    float avoidHalfHeight = 0;  // 0: always in the middle

  protected:
    void OnEnabled() override { Pin(); }
    void OnAfterFrame() override { Pin(); }

  private:
    void Pin();
};

}  // namespace devour
