#pragma once
// What the screens ask of the host side: a rewarded video (the reward only on success), an
// interstitial, and a haptic pulse. By default these go to the video facade, the ad bridge and
// the haptics helper; a test puts its own answers in the hooks.
//
//   engine.Use<ScreenRequests>().RewardedVideo([self] { if (self) self->Reward(); });
//   engine.Use<ScreenRequests>().rewardedVideo = [&](auto success) { pending = success; };
#include <functional>

#include "runtime/EngineSystem.h"

namespace devour {

class ScreenRequests : public EngineSystem {
  public:
    using Callback = std::function<void()>;

    // Set to answer the requests in place of the defaults.
    std::function<void(Callback success)> rewardedVideo;
    std::function<void()> interstitial;
    std::function<void(int vibrateType)> haptic;

    // VideoManager.ShowVideo with a success callback only.
    void RewardedVideo(Callback success) const;
    // The ad bridge's showInsert.
    void Interstitial() const;
    // VibrateHelper.Haptic; the caller has decided whether vibration applies.
    void Haptic(int vibrateType) const;

    // VibrateType.Selection.
    static constexpr int kSelection = 0;
};

}  // namespace devour
