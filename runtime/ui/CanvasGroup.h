#pragma once
// Fades and locks a whole UI subtree: alpha multiplies every graphic below it, interactable
// false greys out and disables the buttons below, blocksRaycasts false lets the pointer through.
// Groups nest by multiplying, unless a group ignores its parents.
#include "runtime/Component.h"

namespace devour {

class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace devour
