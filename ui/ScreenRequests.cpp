#include "ui/ScreenRequests.h"

#include "host/VideoManager.h"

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
    // The ad bridge's showInsert plugs in here; without it there is no interstitial to show.
}

// The haptics helper plugs in here once it exists; until then a pulse asked for without a
// hook is not felt.
void ScreenRequests::Haptic(int vibrateType) const {
    if (haptic) haptic(vibrateType);
}

}  // namespace devour
