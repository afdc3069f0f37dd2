#pragma once
// Writes its object's height into the draw order of the renderer on the same object:
// sortingOrder = round(y * scaleFactor), halves to even. A negative factor puts lower objects
// in front.
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class SpriteRenderer;

class DynamicYSorting : public Component {
  public:
    int scaleFactor = 100;

    void UpdateSortingOrder();
    Ref<SpriteRenderer> targetRenderer;

  protected:
    void OnCreated() override;
    void OnAfterFrame() override;

  private:
    float lastY_ = 0;
};

}  // namespace devour
