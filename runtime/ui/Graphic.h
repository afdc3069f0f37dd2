#pragma once
// Base of the visible UI widgets (images, labels): a colour, and whether it catches the pointer.
// Needs a RectTransform on the same object for its rectangle.
#include "runtime/Component.h"
#include "runtime/Transform.h"
#include "runtime/Vector3.h"

namespace devour {

class Painter;
class RectTransform;

class Graphic : public Component {
  public:
    Color color = Color::White();
    // Caught by the pointer raycast (the topmost target under the pointer gets the events).
    bool raycastTarget = true;

    // Multiplier a button's transition puts over the colour (pressed, disabled). Not part of
    // `color`, so fades of the colour and the button's look do not fight.
    Color tint = Color::White();

    RectTransform* rectTransform() const;

    // Draws the widget through `m` (its local space to output pixels) at `alpha` from the canvas
    // groups above; texts render at `pixelsPerUnit` output pixels per local unit.
    virtual void Draw(Painter& /*painter*/, const Affine& /*m*/, float /*alpha*/,
                      float /*pixelsPerUnit*/) {}
    // Marks the atlas pages Draw would use at `alpha`, so they can be read ahead.
    virtual void WantSprites(Painter& /*painter*/, float /*alpha*/) {}
};

}  // namespace devour
