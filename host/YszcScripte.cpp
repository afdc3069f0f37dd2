/*
 * Hides its object unless an ADManager exists with isGuoNei set, and passes clicks on to that
 * manager's yizc.
 */
#include "host/YszcScripte.h"

#include "host/ADManager.h"
#include "runtime/SceneObject.h"

namespace devour {

void YszcScripte::OnFirstFrame() {
    const ADManager* ad = ADManager::_instance();
    if (!ad || !ad->isGuoNei) object().SetActive(false);
}

void YszcScripte::clickMore() {
    if (ADManager* ad = ADManager::_instance()) ad->yizc();
}

}  // namespace devour
