/*
 * Carries ad requests from the game to the host and the host's answers back. Requests store their
 * callbacks and go out through the bridge; answers arrive by name in OnHostMessage, which runs the
 * matching handler and so the stored callback. ggtype, asked for on creation, steers the requests:
 * at 0 a video request is rewarded at once and interstitials are refused. The first frame derives
 * the interstitial gap from it, so the query has to come earlier. OnFrame then drives the timers,
 * the held interstitial and the delayed calls.
 */
#include "host/ADManager.h"

#include <utility>

#include "host/FallbackToast.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/NumberText.h"
#include "runtime/SceneObject.h"
#include "runtime/host/HostBridge.h"

namespace devour {

ADManager* ADManager::_instance() {
    return Engine::CurrentInstance<ADManager>();
}

ADManager::~ADManager() {
    engine().slots().Release(this);
}

HostBridge& ADManager::bridge() const {
    return engine().Use<HostBridge>();
}

// ---- start-up ----------------------------------------------------------------------------

void ADManager::OnCreated() {
    times.reserve(16);  // the pending calls of a busy screen change fit without growing
    Log& log = engine().log();
    log.Info("===awake==");
    if (ADManager*& instance = engine().slots().Get<ADManager*>(); !instance)
        instance = this;
    else
        object().Destroy();  // the first bridge stays; this one still greets the host below
    // The game has one scene, so there is no scene change for the bridge to survive.
    isGuoNei = Locale_area != gnhw::EN;
    // Off a phone the query fails: no ads at all, and nothing more to tell the host.
    if (!AskHostForAdType()) return;
    initSDK(appid, Channel::HUAWEI);
}

// Asks the host again on each call; when the query fails, the last known value is returned.
int ADManager::getGGType() {
    AskHostForAdType();
    return ggtype;
}

// Returns whether the host answered. A failed query leaves ggtype as it was, and the overseas
// override sits after that check, so it takes effect only with a host and needs isGuoNei to be set
// beforehand.
bool ADManager::AskHostForAdType() {
    HostResult type = bridge().QueryActivityInt("getGGtype");
    if (!type.ok) {
        engine().log().Warning("getGGtype failed: " + type.error);
        return false;
    }
    ggtype = static_cast<int>(type.intValue);
    // Overseas builds always show ads, whatever the host says.
    if (!isGuoNei) ggtype = 3;
    engine().log().Info("==ggtype==" + std::to_string(ggtype));
    return true;
}

void ADManager::initSDK(std::string_view appId, Channel curchannel) {
    int channel = static_cast<int>(curchannel);
    // A channel outside 0 to 2 is sent to the host as 0.
    if (channel < 0 || channel > 2) channel = 0;
    bridge().CallStatic(calssl, "initSDK", {appId, int32_t{channel}});
}

void ADManager::OnFirstFrame() {
    engine().log().Info("===Start==");
    // The gap in seconds between interstitials: 60, 20 or 1 for types 1, 2 and 3, while other
    // types keep the default. A later getGGType may change ggtype but doesn't come back here to
    // change the gap.
    switch (ggtype) {
        case 1:
            insertTimeLimit = 60;
            break;
        case 2:
            insertTimeLimit = 20;
            break;
        case 3:
            insertTimeLimit = 1;
            break;
        default:
            break;
    }
    if (!isApplication && isGuoNei) Invoke("logo", 0.5f, [this] { logo(); });
}

void ADManager::logo() {
    if (logoimg) logoimg->SetActive(false);
}

void ADManager::OnDestroyed() {
    engine().slots().Release(this);
}

// ---- every frame, in real time -----------------------------------------------------------

void ADManager::OnFrame() {
    const float dt = engine().time().unscaledDeltaTime;
    if (insertTimeCount > 0) insertTimeCount -= dt;
    bjgcount += dt;
    if (bjgcount >= bannertimejg) {
        // The overshoot is dropped, so a long frame leads to one banner call and not to several in
        // a row.
        bjgcount = 0;
        showBanner();
    }
    if (!isGuoNei && hasInsert_Seconds) {
        insertcount += dt;
        if (insertcount >= inserttime) {
            insertcount = 0;
            // Takes the same hold and gates as other requests, so a tick may show nothing; the
            // count has restarted either way.
            showInsert();
        }
    }
    // The same conditions as in HoldInsert, so the call below gets past the hold. The gates still
    // apply: a held request is dropped if the gap hasn't run out.
    if (insertWaiting_ && inFront_ && !engine().input().AnyFingerDown()) {
        insertWaiting_ = false;
        showInsert();
    }
    RunPendingCalls(dt);
}

// Works in two steps: expired entries are run and emptied in place, then erased together. Erasing
// inside the loop would shift the entries that the index and the pending count refer to.
void ADManager::RunPendingCalls(float dt) {
    if (times.empty()) return;
    // Only the calls pending now count down; a call added meanwhile waits for the next frame.
    const size_t pending = times.size();
    bool ranAny = false;
    for (size_t i = 0; i < pending; ++i) {
        times[i].remaining -= dt;
        // A call runs on the first frame that brings it to 0 or below: 0.5 s with frames of 0.2 s
        // leaves 0.3, 0.1, then -0.1, so it runs on the third.
        if (times[i].remaining > 0) continue;
        ranAny = true;
        // Moved out first: the call may add to the table, which may move its entries.
        Callback call = std::move(times[i].call);
        // A call whose owner is gone is discarded without running, since it may refer to that
        // owner.
        const bool ownerAlive = static_cast<bool>(times[i].owner);
        if (call && ownerAlive) call();
        // Indexed afresh because the call may have moved the entries. A moved-from function has no
        // specified content, so it is emptied explicitly for the tests on call here and in
        // setTimeOut.
        times[i].call = nullptr;
    }
    if (!ranAny) return;
    // Both tests are needed: a call added during the loop with a delay of 0 is already due but has
    // not run, and its non-empty callback keeps it for the next frame.
    std::erase_if(times, [](const PendingCall& p) { return p.remaining <= 0 && !p.call; });
}

// Owner and routine name together identify a pending call. A repeat is refused with false and its
// callback dropped, while the first keeps its remaining time; another owner may use the same name.
bool ADManager::setTimeOut(Component& owner, std::string_view routine, Callback callback,
                           float seconds) {
    ComponentRef ref(&owner);
    for (const PendingCall& p : times)
        if (p.owner == ref && p.routine == routine && p.call) {
            engine().log().Warning("setTimeOut: " + std::string(routine) + " is already pending");
            return false;
        }
    times.push_back({ref, std::string(routine), std::move(callback), seconds});
    return true;
}

// ---- rewarded videos -----------------------------------------------------------------------

void ADManager::showVideo(Callback success, Callback failure) {
    // Real time: game time stands still behind the paused wheel, so a retry after a video
    // closed early would be refused for as long as the wheel stays open.
    const double now = engine().time().unscaledTime;
    // A refused request changes nothing, so the earlier request keeps its callbacks and neither
    // new one runs. After a request at 10.0 s, one at 10.6 is refused and one at 11.0 accepted, as
    // refusals don't restart the second.
    if (now - lastVideoCallTime < 1.0) {
        engine().log().Info("==视频广告调用过于频繁，请稍后再试==");
        return;
    }
    lastVideoCallTime = now;
    action = std::move(success);
    falsecb = std::move(failure);
    // Has to be set before either path below, because onVideoComplete grants nothing without it.
    rewardPending_ = true;
    if (ggtype != 0) {
        engine().log().Info("==showVideo==");
        CallHost("showVideo");
        return;
    }
    onVideoComplete();
}

void ADManager::showVideo(const std::shared_ptr<ADCallback>& listener, int index) {
    // onVideoComplete prefers action to the listener, so one left from an earlier request would
    // take this reward.
    action = nullptr;
    engine().log().Info("==showVideo==");
    // Held weakly: the caller must keep the listener alive, or its events are skipped.
    adcallback = listener;
    ADIndex = index;
    rewardPending_ = true;
    if (ggtype == 0) {
        engine().log().Info("==ggtype=0=");
        onVideoComplete();
    }
}

void ADManager::onVideoShow() {
    engine().log().Info("==onVideoShow==");
    if (auto listener = adcallback.lock()) listener->onVideoShow(ADIndex);
    Toast("观看完整视频可获得奖励", "Watch the full video for a reward");
}

void ADManager::onVideoComplete() {
    if (!engine().scene().FindObject(kObjectName)) {
        engine().log().Info("ADManager");
        return;
    }
    engine().log().Info("==onVideoComplete==");
    // Cleared before the reward runs. A second completion of the same request then grants nothing,
    // and a reward that asks for another video keeps the flag that request sets.
    const bool grant = std::exchange(rewardPending_, false);
    if (!grant) {
        engine().log().Warning("onVideoComplete without a pending video request: no reward");
    } else if (action) {
        // Copied: the reward may ask for the next video, which replaces the stored callback.
        Callback reward = action;
        reward();
    } else if (auto listener = adcallback.lock()) {
        listener->onVideoComplete(ADIndex);
    }
    Toast("成功获得奖励", "Reward for success");
}

void ADManager::onVideoFailed() {
    engine().log().Info("==onVideoFailed==");
    // Cleared before the callbacks, so a late completion grants nothing, yet a new request made
    // from inside them stays pending.
    rewardPending_ = false;
    if (auto listener = adcallback.lock()) listener->onVideoFailed(ADIndex);
    if (falsecb) {
        Callback failed = falsecb;
        failed();
    }
    Toast("暂时无广告", "No advertising for the time being");
}

void ADManager::onVideoClose() {
    engine().log().Info("==onVideoClose==");
    rewardPending_ = false;
    if (auto listener = adcallback.lock()) listener->onVideoClose(ADIndex);
    if (falsecb) {
        // Copied because a retry from inside the callback replaces falsecb while it runs.
        Callback failed = falsecb;
        failed();
    }
    Toast("未观看完整视频无法获得奖励", "No reward for not watching full video");
}

// ---- interstitials -------------------------------------------------------------------------

bool ADManager::PassInsertGates() {
    if (ggtype == 0) {
        engine().log().Info("==ggtype == 0==");
        return false;
    }
    if (insertTimeCount > 0) {
        engine().log().Info("==插屏间隔未到=={0}", NumberText::General7(insertTimeCount));
        return false;
    }
    // Passing has an effect: it starts the next gap, so ask once per ad. With a limit of 20,
    // further requests are refused until OnFrame has counted 20 s down.
    insertTimeCount = static_cast<float>(insertTimeLimit);
    return true;
}

bool ADManager::HoldInsert() {
    if (ggtype == 0) return false;  // refused by the gates at once, nothing to wait for
    if (inFront_ && !engine().input().AnyFingerDown()) return false;
    if (!insertWaiting_)
        engine().log().Info("interstitial held until the press ends and the game is in front");
    // Requests made while held fold into this one flag, so several during a press lead to a single
    // attempt afterwards.
    insertWaiting_ = true;
    return true;
}

void ADManager::showInsert() {
    // The hold comes before the gates, so a request that has to wait doesn't use up the gap.
    if (HoldInsert()) return;
    if (!PassInsertGates()) return;
    engine().log().Info("==showInsert==");
    CallHost("showInsert");
}

void ADManager::showInsertId(std::string_view id) {
    if (PassInsertGates()) engine().log().Info("==showInsertId=={0}", id);
}

void ADManager::showInsertIdIndex(int id) {
    if (PassInsertGates()) engine().log().Info("==showInsertIdIndex=={0}", id);
}

void ADManager::showInsertCloseSize(int /*size*/) {
    if (PassInsertGates()) engine().log().Info("==showInsert==");
}

// ---- banners, native ads and the rest: logs only --------------------------------------------

void ADManager::showBanner() {
    engine().log().Info(ggtype != 0 ? "==showBanner==" : "==ggtype=0=");
}

void ADManager::showBanner(Callback callback) {
    if (ggtype == 0) {
        engine().log().Info("==ggtype=0=");
        return;
    }
    baneradcallback = std::move(callback);
    engine().log().Info("==showBanner==");
}

void ADManager::hideBanner() {
    engine().log().Info("====unit=====hideBanner");
}

void ADManager::showFullScreenVideo() {
    engine().log().Info(ggtype != 0 ? "====unit=====showFullScreenVideo" : "==ggtype == 0==");
}

void ADManager::showNative(int, int, int) {
    engine().log().Info(ggtype != 0 ? "====unit=====showNative" : "==ggtype == 0==");
}

void ADManager::hideNative() {
    engine().log().Info("====unit=====hideNative");
}

void ADManager::showNativeImage(StringCallback callback) {
    snircb = std::move(callback);
    if (ggtype != 0) {
        engine().log().Info("====unit=====showNativeImage");
        // A host that offers native ads answers with onRetrurnBtnStr.
        CallHost("showNativeImage");
        return;
    }
    if (snircb) {
        StringCallback answer = snircb;
        // Without ads the caller gets its answer, an empty one, before showNativeImage returns.
        answer(std::nullopt);
    }
    engine().log().Info("==ggtype == 0==");
}

void ADManager::showNativeImageId(StringCallback callback, std::string_view, std::string_view,
                                  std::string_view, int) {
    showNativeImage(std::move(callback));
}

void ADManager::nativeImageBtnClicked() {
    engine().log().Info("====unit=====nativeImageBtnClicked");
}

// ---- plain host calls ----------------------------------------------------------------------

void ADManager::CallHost(std::string_view method) {
    HostResult r = bridge().CallStatic(calssl, method);
    // The failure ends here in the log; callers aren't told of it.
    if (!r.ok) engine().log().Warning("host " + std::string(method) + " failed: " + r.error);
}

void ADManager::androidToast(std::string_view text) {
    if (bridge().CallStatic(calssl, "androidToast", {text}).ok) return;
    // No host to show it: the game's own toast tells the player instead.
    engine().Use<FallbackToast>().Show(text);
}

void ADManager::Toast(std::string_view domestic, std::string_view overseas) {
    androidToast(isGuoNei ? domestic : overseas);
}

void ADManager::more() {
    engine().log().Info("==more==");
    CallHost("more");
}

void ADManager::yizc() {
    engine().log().Info("==yszc==");
    CallHost("yszc");
}

void ADManager::haoping() {
    CallHost("haoping");
}

void ADManager::sendAdAction(std::string_view actionName) {
    HostResult r = bridge().CallStatic(calssl, "sendAdAction", {actionName});
    if (!r.ok) engine().log().Warning("host sendAdAction failed: " + r.error);
}

// ---- host callbacks ------------------------------------------------------------------------

void ADManager::onBannerClose() {
    if (baneradcallback) {
        Callback closed = baneradcallback;
        closed();
    }
}

void ADManager::onEvent(std::string_view text) {
    engine().log().Info("====unit=====onEvent:{0}", text);
}

void ADManager::onRetrurnBtnStr(std::string_view text) {
    if (snircb) {
        StringCallback answer = snircb;
        answer(text);
    }
}

void ADManager::enterVivoGameCenterSucccess() {
    if (evgcsuccb) {
        Callback entered = evgcsuccb;
        entered();
    }
}

void ADManager::vantaExitGame() {
    engine().log().Info("==vantaExitGame==");
    if (exitcb) {
        Callback exiting = exitcb;
        exiting();
    }
}

void ADManager::OnHostMessage(std::string_view method, std::string_view argument) {
    // One row per host callback, with exactly one of the two pointers set: the dispatch below
    // takes withText whenever plain is null. The names must match the host's spelling to the
    // letter.
    struct Entry {
        std::string_view name;
        void (ADManager::*plain)();
        void (ADManager::*withText)(std::string_view);
    };
    static constexpr Entry kCallbacks[] = {
        {"onVideoShow", &ADManager::onVideoShow, nullptr},
        {"onVideoComplete", &ADManager::onVideoComplete, nullptr},
        {"onVideoFailed", &ADManager::onVideoFailed, nullptr},
        {"onVideoClose", &ADManager::onVideoClose, nullptr},
        {"onBannerClose", &ADManager::onBannerClose, nullptr},
        {"onEvent", nullptr, &ADManager::onEvent},
        {"onRetrurnBtnStr", nullptr, &ADManager::onRetrurnBtnStr},
        {"enterVivoGameCenterSucccess", &ADManager::enterVivoGameCenterSucccess, nullptr},
        {"vantaExitGame", &ADManager::vantaExitGame, nullptr},
    };
    for (const Entry& e : kCallbacks) {
        if (e.name != method) continue;
        if (e.plain)
            (this->*e.plain)();
        else
            (this->*e.withText)(argument);
        return;
    }
    engine().log().Warning("unknown host callback ignored: " + std::string(method));
}

}  // namespace devour
