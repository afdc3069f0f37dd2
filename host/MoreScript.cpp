#include "host/MoreScript.h"

#include "host/ADManager.h"
#include "runtime/SceneObject.h"

namespace devour {

void MoreScript::OnFirstFrame() {
    const ADManager* ad = ADManager::_instance();
    // Without a bridge nothing can open the page.
    if (!ad || !ad->isGuoNei || !ad->hasMore || ad->isApplication) object().SetActive(false);
}

void MoreScript::clickMore() {
    if (ADManager* ad = ADManager::_instance()) ad->more();
}

}  // namespace devour
