#include "host/VideoManager.h"

#include "host/ADManager.h"

namespace devour {

void VideoManager::ShowVideo(const std::function<void()>& succAction,
                             const std::function<void()>& failAction) const {
    if (ADManager* bridge = ADManager::_instance()) {
        bridge->showVideo(succAction, failAction);
        return;
    }
    // No bridge, so no host and no ads: granted at once, and a failure cannot happen.
    if (succAction) succAction();
}

}  // namespace devour
