#pragma once
// The home screen: home music, the energy meter, the start button (pays one energy unit, or
// nothing under the lucky buff, flies a small energy toast and starts the match), the settings
// button and the lucky box, a pop-up in which three rewarded videos grant 24 hours of free
// matches. While the buff is on the pop-up counts its remaining time down, and its watch button
// says the buff is on instead of offering more videos for what the player already has.
//
// The buff's expiry is stored (DataSaveKeys lucky expiry); the count of videos watched lives
// for the run only. The buff is re-read from the store when the pop-up opens, after a video and
// when the countdown ends.
#include <string>
#include <string_view>
#include <vector>

#include "content/Texts.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Vector3.h"
#include "runtime/tween/TweenSequence.h"

namespace devour {

class Button;
class EnergyManager;
class Image;
class Label;
class RectTransform;

class StartPanel : public Component {
  public:
    // Set with the panel template.
    std::vector<std::string> ADSprites;  // watch counter icons for 0..3 videos watched
    Ref<Button> SettingBtn;
    Ref<Button> StartBtn;
    Ref<Button> GuideBtn;
    Ref<Button> LuckyBox;
    Ref<RectTransform> LuckyTransform;  // the pop-up's root, with an alpha group
    Ref<RectTransform> LuckyBackground;
    ObjectRef EnergyToast;  // child 0: free match, child 1: one energy spent
    Ref<EnergyManager> energyManager;

    // Found when the screen is created.
    ObjectRef LuckyClaim;
    ObjectRef LuckyClaimed;
    Ref<Label> LuckyRemainText;
    Ref<Image> LuckyADImage;
    Ref<Button> LuckyWatch;
    Ref<Label> LuckyWatchText;
    ObjectRef LuckyWatchIcon;
    // The watch button's caption while the buff is on.
    static constexpr content::TextKey kLuckyActiveKey = "lucky.active";
    Ref<RectTransform> Hand;

    float originX = 0;
    std::string animationId;
    bool luckyState = false;
    int luckyAdCount = 0;
    // Remaining buff time in seconds; negative once expired.
    double luckyRemainTime = 0;

    void onStartClick();
    void onSettingsClick();
    void onLuckyBoxClick();
    void onWatchClick();
    void onContinueClick() { onLuckyCloseClick(); }
    void onLuckyCloseClick();
    void UpdateLuckyBox();
    void LuckyOver();

    // "hh:mm:ss" of a span: hours of the day, minutes, seconds.
    static std::string FormatRemain(double seconds);

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

  private:
    void PlayClick();
    void RewardVideo();
    void StartMatch();
    void KillPopupTween();

    // The pop-up panel's scale at rest, taken when the screen is created.
    float luckyScale_ = 1;
    // The watch button's caption key and its place from the template, while the buff is off;
    // under the buff the icon beside it goes and the caption takes the middle.
    std::string_view watchKey_;
    Vector2 watchCaptionAt_;
    TweenSequence popupTween_;
    // Set from a paid start until its toast has flown: a second press must not pay again.
    bool starting_ = false;
};

}  // namespace devour
