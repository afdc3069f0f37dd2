#pragma once
// Keeps its object's depth proportional to its height (z = y * zScale), so that lower objects
// lie nearer to the camera and are drawn in front. Added to every monster, apple and player form.
#include "runtime/Component.h"

namespace devour {

class TransformZSorting : public Component {
  public:
    float zScale = 0.01f;

    void UpdateZPosition();
    float lastY() const { return lastY_; }

  protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;

  private:
    float lastY_ = 0;
};

}  // namespace devour
