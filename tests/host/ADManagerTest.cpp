/*
 * Checks the ad bridge against a recording host: start-up, rewarded videos, interstitials, delayed
 * calls and plain host pages. Requests go out through the bridge and show up in the host's call
 * list, while answers are posted by object and method name and take effect in the next frame, so
 * tests post first and then step a frame. Ready uses up the first second of play and clears the
 * recorded calls and log, so later counts cover only the test itself. Tests that loop over cases
 * destroy the bridge and run a frame before making the next one.
 */
#include "host/ADManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/VideoManager.h"
#include "runtime/Log.h"
#include "tests/host/BridgeFixture.h"

namespace devour {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using gnhw = ADManager::gnhw;

// ---- start-up -----------------------------------------------------------------------------

struct StartCase {
    gnhw area;
    int reported;  // negative: the host cannot be asked
    // The remaining fields are the expected results. The type can differ from the reported one:
    // overseas a reported 0 or 2 becomes 3.
    int ggtype;
    int insertTimeLimit;
    bool initSdk;
};

class ADManagerStart : public BridgeFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ADManagerStart, AdTypeSpacingAndSdkStartFollowTheHostAndTheMarket) {
    const StartCase& c = GetParam();
    ADManager& ad = MakeBridge(c.area, c.reported);
    engine.Frame(0.02f);
    EXPECT_EQ(ad.isGuoNei, c.area != gnhw::EN);
    EXPECT_EQ(ad.ggtype, c.ggtype);
    EXPECT_EQ(ad.insertTimeLimit, c.insertTimeLimit);
    // The type is logged only if the host answered, so a failed query must leave no such line,
    // although the type is 0 then too.
    EXPECT_EQ(engine.log().Contains("==ggtype==" + std::to_string(c.ggtype)), c.reported >= 0);
    EXPECT_EQ(host->CountOf(Static("initSDK", "\"C100000000\", 1")), c.initSdk ? 1 : 0);
    EXPECT_TRUE(engine.log().Contains("===awake=="));
    EXPECT_TRUE(engine.log().Contains("===Start=="));
    EXPECT_EQ(ADManager::_instance(), &ad);
}

// Types 1, 2, 3 and 4 carry limits of 60, 20, 1 and 0 seconds. A failed query gives type 0 in
// either market and leaves the SDK unstarted, while a reported 0 still starts it.
INSTANTIATE_TEST_SUITE_P(
    Table, ADManagerStart,
    ::testing::Values(StartCase{gnhw::CN, 0, 0, 0, true}, StartCase{gnhw::CN, 1, 1, 60, true},
                      StartCase{gnhw::CN, 2, 2, 20, true}, StartCase{gnhw::APP, 3, 3, 1, true},
                      StartCase{gnhw::CN, 4, 4, 0, true}, StartCase{gnhw::EN, 0, 3, 1, true},
                      StartCase{gnhw::EN, 2, 3, 1, true}, StartCase{gnhw::CN, -1, 0, 0, false},
                      StartCase{gnhw::EN, -1, 0, 0, false}));

TEST_F(BridgeFixture, ASecondBridgeGreetsTheHostAndIsDestroyedAtTheEndOfTheFrame) {
    ADManager& first = MakeBridge(gnhw::CN, 1);
    MakeBridge(gnhw::CN, 1, "ADManager2");
    EXPECT_EQ(ADManager::_instance(), &first);
    // No frame has run yet, so both bridges query the host and start the SDK while being
    // activated. The duplicate is removed only later, which is why the counts are 2.
    EXPECT_EQ(host->CountOf("activity.getGGtype()"), 2);
    EXPECT_EQ(host->CountOf(Static("initSDK", "\"C100000000\", 1")), 2);
    engine.Frame(0.02f);
    EXPECT_EQ(engine.scene().FindObject("ADManager2"), nullptr);
    EXPECT_EQ(ADManager::_instance(), &first);
}

TEST_F(BridgeFixture, TheLogoCoverGoesHalfASecondIntoDomesticBuildsOnly) {
    for (gnhw area : {gnhw::CN, gnhw::EN}) {
        SceneObject& cover = engine.scene().CreateObject("Logo");
        host->Answer("activity.getGGtype", HostResult::Int(1));
        SceneObject& o = engine.scene().CreateObject("ADManager");
        // The area and the cover are set while the object is inactive, so they are in place when
        // activation starts the bridge.
        o.SetActive(false);
        ADManager& ad = o.AddComponent<ADManager>();
        ad.Locale_area = area;
        ad.logoimg = cover;
        o.SetActive(true);
        // Four frames of 0.1 s stay below the half second; the next two bring the total to 0.6 s,
        // when only the overseas cover is still showing.
        Run(0.4);
        EXPECT_TRUE(cover.activeSelf());
        Run(0.2);
        EXPECT_EQ(cover.activeSelf(), area == gnhw::EN);
        o.Destroy();
        cover.Destroy();
        engine.Frame(0.01f);
    }
}

// ---- rewarded videos ------------------------------------------------------------------------

TEST_F(BridgeFixture, WithoutAdsTheRewardIsGrantedBeforeShowVideoReturnsThenToasted) {
    struct Case {
        gnhw area;
        int reported;
        std::string toast;
    };
    // The overseas case needs a failing query: a reported 0 would become type 3 there, and the
    // bridge would have ads.
    for (const Case& c :
         {Case{gnhw::CN, 0, "成功获得奖励"}, Case{gnhw::EN, -1, "Reward for success"}}) {
        ADManager& ad = Ready(c.reported, c.area);
        ASSERT_EQ(ad.ggtype, 0);
        std::vector<std::string> order;
        // The callback also copies the host calls made so far. Ready emptied that list, so a toast
        // sent before the reward would appear as a second entry in the order.
        VideoManager::Instance().ShowVideo([&] {
            order.push_back("reward");
            order.insert(order.end(), host->calls.begin(), host->calls.end());
        });
        EXPECT_THAT(order, ElementsAre("reward")) << "the reward comes first";
        EXPECT_THAT(host->calls, ElementsAre(Toast(c.toast)));
        EXPECT_EQ(HostCalls("showVideo"), 0);
        ad.object().Destroy();
        engine.Frame(0.01f);
        host->Forget("activity.getGGtype");
    }
}

// Writes down each event with the index it is handed, so tests can check order, count and index
// together.
struct Listener : ADCallback {
    std::vector<std::string> events;
    void onVideoComplete(int i) override { events.push_back("complete " + std::to_string(i)); }
    void onVideoFailed(int i) override { events.push_back("failed " + std::to_string(i)); }
    void onVideoClose(int i) override { events.push_back("close " + std::to_string(i)); }
    void onVideoShow(int i) override { events.push_back("show " + std::to_string(i)); }
};

TEST_F(BridgeFixture, ACompletedVideoRunsTheRewardOncePerAcceptedRequestWithTheToast) {
    ADManager& ad = Ready(1);
    int rewards = 0;
    VideoManager::Instance().ShowVideo([&] { ++rewards; });
    EXPECT_THAT(host->calls, ElementsAre(Static("showVideo")));
    EXPECT_TRUE(engine.log().Contains("==showVideo=="));
    engine.Frame(0.02f);
    EXPECT_EQ(rewards, 0) << "nothing until the host answers";
    host->Post("ADManager", "onVideoComplete");
    engine.Frame(0.02f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(host->CountOf(Toast("成功获得奖励")), 1);
    // A repeated completion (the host's duplicate) grants nothing more; the next accepted
    // request is rewarded again.
    host->Post("ADManager", "onVideoComplete");
    host->Post("ADManager", "onVideoComplete");
    engine.Frame(0.02f);
    EXPECT_EQ(rewards, 1);
    // The next request must come more than a second after the accepted one, or it would be refused
    // and its reward never granted.
    Run(1.1);
    VideoManager::Instance().ShowVideo([&] { ++rewards; });
    host->Post("ADManager", "onVideoComplete");
    host->Post("ADManager", "onVideoComplete");
    engine.Frame(0.02f);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(ad.ggtype, 1);
}

TEST_F(BridgeFixture, ACompletionAfterTheVideoFailedOrClosedGrantsNothing) {
    for (const char* end : {"onVideoFailed", "onVideoClose"}) {
        ADManager& ad = Ready(1);
        int rewards = 0;
        auto listener = std::make_shared<Listener>();
        ad.showVideo([&] { ++rewards; }, nullptr);
        host->Post("ADManager", end);
        // Both messages are waiting when the frame runs and are handled in posting order, so the
        // request is already over when the completion arrives.
        host->Post("ADManager", "onVideoComplete");
        engine.Frame(0.02f);
        EXPECT_EQ(rewards, 0) << end;
        // Only 0.02 s have passed since the last request, yet the listener is taken on: the
        // one-second spacing does not hold back this form.
        ad.showVideo(listener, 3);
        host->Post("ADManager", "onVideoComplete");
        host->Post("ADManager", "onVideoComplete");
        engine.Frame(0.02f);
        // Two completions were posted but the listener hears one, the same one-shot rule that
        // applies to reward callbacks.
        EXPECT_EQ(std::count(listener->events.begin(), listener->events.end(), "complete 3"), 1)
            << end;
        ad.object().Destroy();
        engine.Frame(0.01f);
    }
}

TEST_F(BridgeFixture, FailedOrClosedVideosOnlyToastWithoutAFailureCallback) {
    struct Case {
        const char* callback;
        const char* domestic;
        const char* overseas;
    };
    for (const Case& c : {Case{"onVideoFailed", "暂时无广告", "No advertising for the time being"},
                          Case{"onVideoClose", "未观看完整视频无法获得奖励",
                               "No reward for not watching full video"}}) {
        for (gnhw area : {gnhw::CN, gnhw::EN}) {
            ADManager& ad = Ready(1, area);
            int rewards = 0;
            VideoManager::Instance().ShowVideo([&] { ++rewards; });
            host->Post("ADManager", c.callback);
            engine.Frame(0.02f);
            EXPECT_EQ(rewards, 0);
            // This list holds every toast sent, so a match with one element also rules out a
            // reward toast.
            EXPECT_THAT(host->CallsTo(std::string(kHostClass) + ".androidToast"),
                        ElementsAre(Toast(area == gnhw::CN ? c.domestic : c.overseas)));
            EXPECT_TRUE(engine.log().Contains(std::string("==") + c.callback + "=="));
            ad.object().Destroy();
            engine.Frame(0.01f);
        }
    }
}

TEST_F(BridgeFixture, AFailureCallbackRunsOnFailureAndOnClose) {
    ADManager& ad = Ready(2);
    int rewards = 0, failures = 0;
    ad.showVideo([&] { ++rewards; }, [&] { ++failures; });
    host->Post("ADManager", "onVideoFailed");
    host->Post("ADManager", "onVideoClose");
    engine.Frame(0.02f);
    // One request, two messages, two calls: the failure callback is not used up by the first
    // message, unlike the reward callback.
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(rewards, 0);
}

TEST_F(BridgeFixture, RequestsLessThanASecondOfRealTimeApartAreRefused) {
    // Made without Ready, whose 1.2 s of frames would already have used up the first second that
    // is tested here.
    ADManager& ad = MakeBridge(gnhw::CN, 1);
    int first = 0, second = 0;
    ad.showVideo([&] { ++first; }, nullptr);  // within the first second after launch
    EXPECT_TRUE(engine.log().Contains("==视频广告调用过于频繁，请稍后再试=="));
    EXPECT_EQ(HostCalls("showVideo"), 0);
    Run(1.2);
    ad.showVideo([&] { ++first; }, nullptr);
    Run(0.5);
    // Half a second after the accepted request this one is refused, and it must not replace the
    // first callback, which is still waiting for its outcome.
    ad.showVideo([&] { ++second; }, nullptr);
    EXPECT_EQ(HostCalls("showVideo"), 1);
    host->Post("ADManager", "onVideoComplete");
    engine.Frame(0.02f);
    EXPECT_EQ(first, 1) << "the accepted request's callback gets the outcome";
    EXPECT_EQ(second, 0);
    // Paused (the wheel stands behind it), game time stands still but the spacing is real
    // time: a retry after a video closed early is taken a second later, not refused for good.
    Run(1.0);
    // Null callbacks are allowed; the request still reaches the host and counts for the spacing.
    ad.showVideo(nullptr, nullptr);
    EXPECT_EQ(HostCalls("showVideo"), 2);
    host->Post("ADManager", "onVideoClose");
    engine.SetTimeScale(0);
    Run(0.5);
    // The same message was logged at the start of the test, so the old lines have to go before
    // checking for a new one.
    engine.log().ClearCaptured();
    ad.showVideo(nullptr, nullptr);
    EXPECT_TRUE(engine.log().Contains("==视频广告调用过于频繁，请稍后再试=="));
    EXPECT_EQ(HostCalls("showVideo"), 2);
    // The accepted request is now 0.5 + 0.6 = 1.1 s old but the refused one only 0.6 s, so a
    // refusal does not restart the spacing.
    Run(0.6);
    ad.showVideo(nullptr, nullptr);
    EXPECT_EQ(HostCalls("showVideo"), 3);
}

TEST_F(BridgeFixture, ACompletionWithNoRequestStillLogsAndToasts) {
    Ready(1);
    host->Post("ADManager", "onVideoComplete");
    engine.Frame(0.02f);
    EXPECT_TRUE(engine.log().Contains("==onVideoComplete=="));
    EXPECT_EQ(host->CountOf(Toast("成功获得奖励")), 1);
}

TEST_F(BridgeFixture, ACompletionWithoutAnObjectNamedADManagerOnlyLogs) {
    // Type 0 would normally grant the reward at once. The completion is addressed to an object
    // called ADManager, though, and this bridge has another name, so nobody receives it: no
    // reward, no toast, just one log line. Ready cannot be used because it keeps the default name.
    ADManager& ad = MakeBridge(gnhw::CN, 0, "Bridge");
    Run(1.2);
    host->calls.clear();
    engine.log().ClearCaptured();
    int rewards = 0;
    ad.showVideo([&] { ++rewards; }, nullptr);
    EXPECT_EQ(rewards, 0);
    EXPECT_THAT(host->calls, IsEmpty());
    // An assertion that stops the test, because the next line reads the first entry.
    ASSERT_EQ(engine.log().captured().size(), 1u);
    EXPECT_EQ(engine.log().captured()[0].text, "ADManager");
}

TEST_F(BridgeFixture, AListenerHearsEveryEventWithItsIndexAndGivesWayToASuccessCallback) {
    ADManager& ad = Ready(1);
    auto listener = std::make_shared<Listener>();
    ad.showVideo(listener, 7);
    EXPECT_EQ(HostCalls("showVideo"), 0) << "the listener form makes no host request";
    for (const char* m : {"onVideoShow", "onVideoComplete", "onVideoFailed", "onVideoClose"})
        host->Post("ADManager", m);
    engine.Frame(0.02f);
    // The failure and the close still reach the listener after its completion; only a repeated
    // completion is held back.
    EXPECT_THAT(listener->events, ElementsAre("show 7", "complete 7", "failed 7", "close 7"));
    EXPECT_EQ(host->CountOf(Toast("观看完整视频可获得奖励")), 1);
    int rewards = 0;
    ad.showVideo([&] { ++rewards; }, nullptr);
    host->Post("ADManager", "onVideoComplete");
    engine.Frame(0.02f);
    EXPECT_EQ(rewards, 1);
    // Still the four events from before: the success callback took the listener's place for this
    // completion.
    EXPECT_EQ(listener->events.size(), 4u) << "only one of the two hears the completion";
}

TEST_F(BridgeFixture, OnlyKnownCallbackNamesAreDispatched) {
    ADManager& ad = Ready(1);
    std::string nativeText;
    int banner = 0, exits = 0, centre = 0;
    ad.showNativeImage([&](std::optional<std::string_view> t) { nativeText = t.value_or("null"); });
    ad.showBanner([&] { ++banner; });
    ad.reigstExitCb([&] { ++exits; });
    ad.enterVivoGameCenter([&] { ++centre; });
    // Drops whatever the four registrations sent to the host, so the empty list below speaks only
    // for the posted messages.
    host->calls.clear();
    host->Post("ADManager", "showVideo");  // a real method, but not a callback
    host->Post("ADManager", "androidToast", "hello");
    host->Post("ADManager", "onRetrurnBtnStr", "clickBnText,Go;");
    host->Post("ADManager", "onEvent", "loaded");
    host->Post("ADManager", "onBannerClose");
    host->Post("ADManager", "vantaExitGame");
    host->Post("ADManager", "enterVivoGameCenterSucccess");
    engine.Frame(0.02f);
    EXPECT_THAT(host->calls, IsEmpty());
    EXPECT_TRUE(engine.log().Contains("unknown host callback ignored: showVideo"));
    EXPECT_TRUE(engine.log().Contains("unknown host callback ignored: androidToast"));
    EXPECT_EQ(nativeText, "clickBnText,Go;");
    EXPECT_TRUE(engine.log().Contains("====unit=====onEvent:loaded"));
    EXPECT_TRUE(engine.log().Contains("==vantaExitGame=="));
    EXPECT_EQ(banner, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(centre, 1);
}

TEST_F(BridgeFixture, WithoutAdsTheNativeImageIsAnsweredAtOnceWithNull) {
    ADManager& ad = Ready(0);
    // Starts with a value, so finding none afterwards proves that the callback ran and was given
    // null. No frame is stepped, which shows that the answer comes within the call.
    std::optional<std::string_view> answer = "unset";
    ad.showNativeImage([&](std::optional<std::string_view> t) { answer = t; });
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(engine.log().Contains("==ggtype == 0=="));
}

// ---- interstitials ------------------------------------------------------------------------

TEST_F(BridgeFixture, WithoutAdsAnInterstitialIsRefusedWithoutAHostCall) {
    ADManager& ad = Ready(0);
    ad.showInsert();
    EXPECT_TRUE(engine.log().Contains("==ggtype == 0=="));
    EXPECT_THAT(host->calls, IsEmpty());
}

TEST_F(BridgeFixture, InterstitialsAreSpacedByTheLimitOfTheAdType) {
    ADManager& ad = Ready(1);
    ad.showInsert();
    EXPECT_EQ(HostCalls("showInsert"), 1);
    Run(30);
    ad.showInsert();
    EXPECT_EQ(HostCalls("showInsert"), 1);
    // Stays at -1 if no refusal was logged, which fails the check below. Otherwise it takes the
    // number that follows the log prefix: 60 s limit less 30 s passed leaves about 30.
    float remaining = -1;
    for (const LogLine& l : engine.log().captured())
        if (l.text.starts_with("==插屏间隔未到=="))
            remaining = std::stof(l.text.substr(std::string("==插屏间隔未到==").size()));
    EXPECT_NEAR(remaining, 30, 0.2);
    // 30 + 30.1 = 60.1 s since the first interstitial, just past the limit of 60.
    Run(30.1);
    ad.showInsert();
    EXPECT_EQ(HostCalls("showInsert"), 2);
}

TEST_F(BridgeFixture, TwoRequestsInARowReachTheHostOnceWhenSpacedAndTwiceWhenNot) {
    for (int type : {1, 2, 3, 4}) {
        ADManager& ad = Ready(type);
        ad.showInsert();  // the settings screen is shown ...
        ad.showInsert();  // ... and the click asks once more
        // Both requests fall in the same frame, so any limit above zero stops the second; type 4
        // has a limit of 0 and lets both through.
        EXPECT_EQ(HostCalls("showInsert"), type == 4 ? 2 : 1) << "ggtype " << type;
        ad.object().Destroy();
        engine.Frame(0.01f);
    }
}

TEST_F(BridgeFixture, TheIdVariantsShareTheGatesButMakeNoHostCall) {
    ADManager& ad = Ready(1);
    ad.showInsertId("home");
    EXPECT_TRUE(engine.log().Contains("==showInsertId==home"));
    ad.showInsertIdIndex(2);
    // The first variant passed the gate and started the 60 s spacing, so the second is refused
    // even though it is a different method.
    EXPECT_FALSE(engine.log().Contains("==showInsertIdIndex==2"))
        << "spacing consumed by the first";
    EXPECT_THAT(host->calls, IsEmpty());
}

TEST_F(BridgeFixture, OverseasBuildsShowATimedInterstitialEveryMinuteEvenWhilePaused) {
    ADManager& ad = Ready(0, gnhw::EN);
    EXPECT_EQ(ad.ggtype, 3);
    engine.SetTimeScale(0);
    // 1.2 + 58.5 = 59.7 s, just short of the minute. One more second makes 60.7 and brings the
    // first interstitial, and another 60 brings the second. Time scale is 0 throughout, so the
    // timer must run on real time.
    Run(58.5, 0.5f);  // 1.2 s had passed already
    EXPECT_EQ(HostCalls("showInsert"), 0);
    Run(1, 0.5f);
    EXPECT_EQ(HostCalls("showInsert"), 1);
    Run(60, 0.5f);
    EXPECT_EQ(HostCalls("showInsert"), 2);
}

TEST_F(BridgeFixture, DomesticBuildsHaveNoTimedInterstitialButABannerTickLog) {
    Ready(1);
    Run(61, 0.5f);
    EXPECT_EQ(HostCalls("showInsert"), 0);
    // Ready cleared the log, so all four ticks fall within these 61 seconds.
    EXPECT_EQ(engine.log().CountOf("==showBanner=="), 4);
}

// ---- the pending-call table -----------------------------------------------------------------

TEST_F(BridgeFixture, APendingCallRunsOnceWhenItsFramesAddUpToTheDelay) {
    ADManager& ad = Ready(1);
    int runs = 0;
    ASSERT_TRUE(ad.setTimeOut(
        ad, "iv", [&] { ++runs; }, 0.01f));
    // Same owner and same name as the waiting call, so it is turned down and the first one keeps
    // its delay. Adding 100 would make a wrongly run replacement stand out in the count.
    EXPECT_FALSE(ad.setTimeOut(
        ad, "iv", [&] { runs += 100; }, 0.5f))
        << "already pending";
    // Two frames add up to 0.008 s, below the delay of 0.01; the third makes 0.012 and runs the
    // call.
    engine.Frame(0.004f);
    engine.Frame(0.004f);
    EXPECT_EQ(runs, 0);
    engine.Frame(0.004f);
    EXPECT_EQ(runs, 1);
    Run(1.0);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ad.times.empty());
}

TEST_F(BridgeFixture, ACallAddedByAPendingCallIsFirstCountedAtTheNextFrame) {
    ADManager& ad = Ready(1);
    std::vector<uint64_t> frames;
    ad.setTimeOut(
        ad, "outer",
        [&] {
            frames.push_back(engine.time().frameCount);
            // Added while the bridge is working through its pending calls. Even with a delay of 0
            // it must wait for the next frame, so a call that adds itself again cannot loop
            // forever within one frame.
            ad.setTimeOut(
                ad, "inner", [&] { frames.push_back(engine.time().frameCount); }, 0);
        },
        0);
    engine.Frame(0.01f);
    engine.Frame(0.01f);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(BridgeFixture, APendingCallOfADestroyedOwnerIsDropped) {
    ADManager& ad = Ready(1);
    SceneObject& card = engine.scene().CreateObject("Card");
    // A bare component is enough here, since only its lifetime matters to the pending call.
    struct Owner : Component {};
    Owner& owner = card.AddComponent<Owner>();
    int runs = 0;
    ad.setTimeOut(
        owner, "iv", [&] { ++runs; }, 0.05f);
    card.Destroy();
    // Ten frames of 0.02 s go well past the 0.05 s delay, so the call would have run if its
    // owner's end had not dropped it.
    Run(0.2, 0.02f);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(ad.times.empty());
}

// ---- plain host calls -------------------------------------------------------------------------

TEST_F(BridgeFixture, PagesAndActionsGoToTheHostClass) {
    ADManager& ad = Ready(1);
    // Host calls take their class name from this field when they are made, so a change after
    // start-up applies to the calls that follow.
    ad.calssl = "org.example.Host";
    ad.more();
    ad.yizc();
    ad.haoping();
    ad.sendAdAction("click");
    EXPECT_THAT(host->calls, ElementsAre("org.example.Host.more()", "org.example.Host.yszc()",
                                         "org.example.Host.haoping()",
                                         "org.example.Host.sendAdAction(\"click\")"));
    EXPECT_TRUE(engine.log().Contains("==yszc=="));
}

}  // namespace
}  // namespace devour
