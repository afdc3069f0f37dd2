/*
 * Schedules the hiding of its own object at the first frame.
 */
#include "host/loadingEnable.h"

#include "runtime/SceneObject.h"

namespace devour {

void loadingEnable::OnFirstFrame() {
    Invoke("Hide", kShowSeconds, [this] { object().SetActive(false); });
}

}  // namespace devour
