#pragma once
// The rewarded-video request of every screen: the reward is granted only in the success
// callback.
//
//   VideoManager::Instance().ShowVideo([self] { if (self) self->StartLuckyDraw(); });
//
// Stand-in until the ad bridge is connected: with no ad host there is no video to watch, so
// every request is granted at once (the success callback runs before ShowVideo returns), as the
// bridge does when the host reports no ads.
#include <functional>

namespace devour {

class VideoManager {
  public:
    // A fresh facade on every use: there is nothing to share.
    static VideoManager Instance() { return VideoManager(); }

    void ShowVideo(const std::function<void()>& succAction,
                   const std::function<void()>& failAction = {}) const;
};

}  // namespace devour
