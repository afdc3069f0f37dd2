#pragma once
// A desktop stand-in for the phone's host, drawn with the runtime's UI widgets on a canvas of
// its own above the game. It reports an ad type with ads, so rewarded videos can be tried:
//   showVideo     an overlay "Rewarded video (simulated)" with "Watch to the end" (answers
//                 onVideoComplete) and "Close" (answers onVideoClose); asked again while one
//                 shows, or with videoAvailable off, it answers onVideoFailed;
//   showInsert    a short overlay "Interstitial (simulated)" when showInterstitials is on (the
//                 app's --interstitials); otherwise the request is logged and nothing shows, so
//                 neither the timed nor the screen-change interstitials interrupt desktop play;
//   androidToast  the text for 2 s (more, yszc and haoping show what they would open);
//   showNativeImage  answers onRetrurnBtnStr with kNativeAdText: a house ad for the game whose
//                 picture and logo SimulatedAdPictures serves from the game's own assets.
// Its own words follow the game's language (the renderer's text face), also when the game
// switches it while running: Chinese when the game speaks Chinese, so a Chinese screen is not
// covered in English; object names stay English.
// Answers are host messages to the scene object "ADManager", delivered at the next frame.
// While an overlay (video or interstitial) shows, the game is told it lost focus, as a phone's
// host overlay takes it, and gets it back when the overlay goes; Back (Esc) closes the overlay.
// Nothing vibrates: this is not a phone.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Ref.h"
#include "runtime/host/HostBackend.h"
#include "runtime/host/HostMailbox.h"
#include "runtime/render/RenderBackend.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Label.h"

namespace devour {

class SimulatedHost : public HostBackend {
  public:
    static constexpr int kAdType = 1;
    static constexpr int kLanguageType = 2;
    static constexpr float kToastSeconds = 2.0f;
    static constexpr float kInterstitialSeconds = 1.5f;
    static constexpr int kSortingOrder = 1000;
    static constexpr std::string_view kMessageTarget = "ADManager";
    static constexpr std::string_view kNativeAdText =
        "clickBnText,Play now;logo,https://simulated-host.invalid/logo.png;"
        "img,https://simulated-host.invalid/picture.png;icon,";
    static constexpr std::string_view kChineseNativeAdText =
        "clickBnText,立即试玩;logo,https://simulated-host.invalid/logo.png;"
        "img,https://simulated-host.invalid/picture.png;icon,";

    bool videoAvailable = true;
    bool showInterstitials = false;

    bool IsAndroid() const override { return false; }
    HostResult CurrentActivity() override;
    HostResult FindClass(std::string_view className) override;
    HostResult StaticIntField(std::string_view className, std::string_view field) override;
    HostResult CallStatic(std::string_view className, std::string_view method,
                          std::span<const HostValue> args) override;
    HostResult CallObject(HostObject target, std::string_view method,
                          std::span<const HostValue> args) override;
    void Attach(HostBridge* bridge, Engine* engine) override;
    void Update(Engine& engine) override;

    // What the overlays show now (tests, and the buttons' own handlers).
    bool videoShowing() const;
    bool interstitialShowing() const;
    // Interstitials asked for in this run: shown, and not shown because they are off.
    int interstitialsShown() const { return interstitialsShown_; }
    int interstitialsSkipped() const { return interstitialsSkipped_; }
    // The toast's text while it shows, else empty.
    std::string toastText() const;
    Button* watchButton() const { return watchButton_.get(); }
    Button* closeButton() const { return closeButton_.get(); }
    void WatchToEnd();
    void CloseVideo();

  private:
    void ShowVideo();
    void ShowInterstitial();
    void ShowToast(std::string_view text);
    // The stand-in's own words in the game's language.
    std::string_view Says(std::string_view english, std::string_view chinese) const;
    void Post(std::string_view method, std::string_view argument = {});
    // Builds the canvas and its three overlays when absent (also after a scene was cleared).
    bool EnsureOverlay();
    // Gives `label` its words in the game's language, now and after each switch.
    void Speaks(Label& label, std::string_view english, std::string_view chinese);
    void Retranslate();

    struct SpokenCaption {
        Ref<Label> label;
        std::string_view english;  // literals: they live as long as the program
        std::string_view chinese;
    };

    std::shared_ptr<HostMailbox> mailbox_;  // of the bridge attached to
    Engine* engine_ = nullptr;
    ObjectRef root_;
    ObjectRef video_;
    ObjectRef interstitial_;
    ObjectRef toast_;
    Ref<Label> toastLabel_;
    Ref<Button> watchButton_;
    Ref<Button> closeButton_;
    float toastLeft_ = 0;
    float interstitialLeft_ = 0;
    int interstitialsShown_ = 0;
    int interstitialsSkipped_ = 0;
    bool covering_ = false;  // an overlay showed at the last Update: the game was told
    std::vector<SpokenCaption> captions_;
    FontFace captionFace_ = FontFace::Latin;  // the face the captions were last written for
};

}  // namespace devour
