#pragma once
// Base of the visible UI widgets (images, labels): a colour, and whether it catches the pointer.
// Needs a RectTransform on the same object for its rectangle.
#include "runtime/Component.h"
#include "runtime/Vector3.h"

namespace devour {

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
};

}  // namespace devour
