#pragma once
// Keeps a world object at the centre of the main camera's view and scales it with the view, so
// a skeletal model authored for the start view (half-height 3.84) fills the same part of the
// screen at every zoom. Used for the HUD's meteor and boss banner, which are skeletal models
// and so draw in the world rather than on the canvas.
#include "runtime/Component.h"

namespace devour {

class ScreenPinned : public Component {
  public:
    float baseScale = 1;
    float referenceOrthoSize = 3.84f;

  protected:
    void OnEnabled() override { Pin(); }
    void OnAfterFrame() override { Pin(); }

  private:
    void Pin();
};

}  // namespace devour
