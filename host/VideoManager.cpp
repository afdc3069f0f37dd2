#include "host/VideoManager.h"

namespace devour {

// No ad host is connected, so the reward is granted at once and the failure path never runs.
void VideoManager::ShowVideo(const std::function<void()>& succAction,
                             const std::function<void()>& /*failAction*/) const {
    if (succAction) succAction();
}

}  // namespace devour
