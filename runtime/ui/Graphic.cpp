/*
 * Finds a widget's rectangle on its own object, null without one.
 */
#include "runtime/ui/Graphic.h"

#include "runtime/SceneObject.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

RectTransform* Graphic::rectTransform() const {
    return object().GetComponent<RectTransform>();
}

}  // namespace devour
