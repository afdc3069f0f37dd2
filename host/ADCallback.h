#pragma once
// A listener that wants every rewarded-video event with the index it asked with. Nothing in the
// game implements it; a screen may, through ADManager::showVideo(listener, index).
namespace devour {

class ADCallback {
  public:
    virtual ~ADCallback() = default;
    virtual void onVideoComplete(int i) = 0;
    virtual void onVideoFailed(int i) = 0;
    virtual void onVideoClose(int i) = 0;
    virtual void onVideoShow(int i) = 0;
};

}  // namespace devour
