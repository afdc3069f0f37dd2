#include "host/ADGGType.h"

#include "host/ADManager.h"
#include "runtime/SceneObject.h"

namespace devour {

void ADGGType::OnEnabled() {
    // Later, not at once: the bridge may not have heard the ad type yet when the widget wakes.
    Invoke("CheckAds", kCheckDelay, [this] {
        // No bridge means no host, which is the same as no ads.
        const ADManager* bridge = ADManager::_instance();
        if (!bridge || bridge->ggtype == 0) object().SetActive(false);
    });
}

}  // namespace devour
