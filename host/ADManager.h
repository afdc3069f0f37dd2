#pragma once
// The single bridge between the game and the host's ads: it asks the host for the ad type at
// start, decides whether ads exist at all, spaces interstitials, and tells the player how a
// rewarded video went. The host answers with messages to the scene object "ADManager", whose
// method names are the lower-camel-case callbacks below.
//
//   ADManager::_instance()->showVideo([self] { if (self) self->Reward(); }, nullptr);
//
// With ad type 0 (no ads, also whenever the host cannot be reached) a rewarded request is
// granted at once and interstitials are refused.
//
// An interstitial appears between screens, never under a finger: asked for while a press is
// under way (or while the game is not in front) it waits, one at most, until the press has ended
// and the game is back, and then passes the usual gates.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ADCallback.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/host/HostMessageReceiver.h"

namespace devour {

class HostBridge;

class ADManager : public Component, public HostMessageReceiver {
  public:
    using Callback = std::function<void()>;
    // Receives the host's native-image text; nullopt when there are no ads.
    using StringCallback = std::function<void(std::optional<std::string_view>)>;

    // gnhw (domestic / overseas): the market of the build.
    enum class gnhw { EN = 0, CN = 1, APP = 2 };
    enum class Channel { OPPO = 0, HUAWEI = 1, VIVO = 2 };

    // The name the host addresses its messages to.
    static constexpr std::string_view kObjectName = "ADManager";

    // The one live bridge: the first one created. Cleared only when it is destroyed.
    static ADManager* _instance();  // the one of the engine this code runs in

    ~ADManager() override;

    // Settings, given with the scene.
    // calssl: the host entry class every static host call goes to.
    std::string calssl = "com.game.common.VantaMainActivity";
    gnhw Locale_area = gnhw::EN;
    std::string appid = "C100000000";
    bool isApplication = false;
    bool hasMore = false;
    int startAdtime = 0;
    ObjectRef logoimg;
    bool hasInsert_Seconds = true;
    float inserttime = 60;    // period of the timed interstitial (insert)
    float bannertimejg = 15;  // banner tick period (jg: interval)

    // State.
    bool isGuoNei = false;  // a domestic (Chinese-market) build
    int ggtype = 0;         // the host's ad type (gg: ads); 0 = no ads
    float insertcount = 0;  // accumulator of the timed interstitial
    int insertTimeLimit = 0;
    float insertTimeCount = 0;
    float bjgcount = 0;  // accumulator of the banner tick
    Callback action;
    Callback falsecb;  // failure callback of the current rewarded video
    std::weak_ptr<ADCallback> adcallback;
    int ADIndex = 0;
    double lastVideoCallTime = 0;
    Callback baneradcallback;  // run when the banner closed
    StringCallback snircb;     // receives the native-image answer
    Callback evgcsuccb;        // run on a successful visit to the store's game centre
    Callback exitcb;

    // The pending-call table: a callback is known by its owner and routine name.
    struct PendingCall {
        ComponentRef owner;
        std::string routine;
        Callback call;
        float remaining = 0;
    };
    std::vector<PendingCall> times;

    // Game-side operations.
    void showVideo(Callback success, Callback failure);
    void showVideo(const std::shared_ptr<ADCallback>& listener, int index);
    void showInsert();
    void exitGame() { showInsert(); }
    void showInsertId(std::string_view id);
    void showInsertIdIndex(int id);
    void showInsertCloseSize(int size);
    void showBanner();
    void showBanner(Callback callback);
    void hideBanner();
    void showFullScreenVideo();
    void showNative(int x, int y, int size);
    void hideNative();
    void showNativeImage(StringCallback callback);
    void showNativeImageId(StringCallback callback, std::string_view id, std::string_view adstr,
                           std::string_view btnstr, int index);
    void nativeImageBtnClicked();
    void enterVivoGameCenter(Callback callback) { evgcsuccb = std::move(callback); }
    // Registers (so spelt) the exit callback.
    void reigstExitCb(Callback callback) { exitcb = std::move(callback); }
    // False (and a warning) while the same owner's routine is still pending.
    bool setTimeOut(Component& owner, std::string_view routine, Callback callback, float seconds);
    void androidToast(std::string_view text);
    void more();
    void yizc();     // the host's privacy-policy page
    void haoping();  // the store's rating page
    void sendAdAction(std::string_view actionName);
    // An age-rating notice; this game shows none.
    void showslts(int /*age*/, std::string_view /*content*/) {}
    int getGGType();  // asks the host for its ad type (gg: ads)
    void initSDK(std::string_view appId, Channel curchannel);
    void logo();

    // Host callbacks.
    void onVideoShow();
    void onVideoComplete();
    void onVideoFailed();
    void onVideoClose();
    void onBannerClose();
    void onEvent(std::string_view text);
    void onRetrurnBtnStr(std::string_view text);  // returns (so spelt) the native-image text
    void enterVivoGameCenterSucccess();           // the game-centre visit succeeded (so spelt)
    void vantaExitGame();                         // the host's exit request

    // Dispatches a host message to the callback of that name; unknown names are logged and
    // ignored, so the host cannot reach anything else.
    void OnHostMessage(std::string_view method, std::string_view argument) override;

    void OnAppFocus(bool focused) override { inFront_ = focused; }
    void OnAppPause(bool paused) override { inFront_ = !paused; }
    // An interstitial asked for is waiting for the press to end or the game to come back.
    bool insertWaiting() const { return insertWaiting_; }

  protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

  private:
    // Set when a video request is accepted, cleared by its first completion, failure or close:
    // a repeated or late completion from the host grants nothing more.
    bool rewardPending_ = false;
    bool insertWaiting_ = false;
    bool inFront_ = true;  // focused and not in the background

    HostBridge& bridge() const;
    // Stores the host's ad type; false when the host cannot be asked.
    bool AskHostForAdType();
    // Domestic builds show the Chinese text.
    void Toast(std::string_view domestic, std::string_view overseas);
    // The gates shared by every interstitial request; true when it may go ahead.
    bool PassInsertGates();
    // True (and the request kept) when an interstitial must wait: a press is under way or the
    // game is not in front.
    bool HoldInsert();
    void CallHost(std::string_view method);
    void RunPendingCalls(float dt);
};

}  // namespace devour
