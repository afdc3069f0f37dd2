#pragma once
// The rewarded-video request of every screen: the reward is granted only in the success
// callback.
//
//   VideoManager::Instance().ShowVideo([self] { if (self) self->StartLuckyDraw(); });
//
// Forwards to the ad bridge (ADManager::_instance()). Where no bridge exists (a test or a tool
// that builds none) there is no host to show a video, so the request is granted at once, as
// the bridge does when the host reports no ads.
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
