#include "ui/ScreenRequests.h"

#include "host/ADManager.h"
#include "host/VideoManager.h"
#include "services/VibrateHelper.h"
#include "services/VibrateType.h"

namespace devour {

void ScreenRequests::RewardedVideo(Callback success) const {
    if (rewardedVideo) {
        rewardedVideo(std::move(success));
        return;
    }
    VideoManager::Instance().ShowVideo(success);
}

void ScreenRequests::Interstitial() const {
    if (interstitial) {
        interstitial();
        return;
    }
    // Without a bridge (a scene without the host side) there is no interstitial to show.
    if (ADManager::_instance()) ADManager::_instance()->showInsert();
}

void ScreenRequests::Haptic(int vibrateType) const {
    if (haptic) {
        haptic(vibrateType);
        return;
    }
    VibrateHelper::Haptic(static_cast<VibrateType>(vibrateType));
}

}  // namespace devour
