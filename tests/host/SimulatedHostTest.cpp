/*
 * Plays the desktop's simulated host as a user would: the bridge asks for a video or an
 * interstitial, the host raises an overlay, and taps or the Back key end it. The outcome comes
 * back through frames as a reward, a failure, a toast or a change of focus. The fixture starts the
 * bridge first, and each test then drives time in small steps. Later tests cover when an
 * interstitial has to wait, and what happens to the overlay when the scene is cleared or the
 * language changes.
 */
#include "platform/hosts/SimulatedHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/ADManager.h"
#include "host/VideoManager.h"
#include "runtime/Engine.h"
#include "runtime/Input.h"
#include "runtime/SceneObject.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"

namespace devour {
namespace {

class SimulatedHostTest : public ::testing::Test {
  protected:
    SimulatedHostTest() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        auto owned = std::make_unique<SimulatedHost>();
        // The bridge takes ownership of the host two lines down, so the fixture keeps only a plain
        // pointer for asking about it.
        host = owned.get();
        engine.Use<HostBridge>().SetBackend(std::move(owned));
        SceneObject& o = engine.scene().CreateObject("ADManager");
        // Inactive until Locale_area is set, so that the bridge starts up in the chosen language.
        o.SetActive(false);
        ad = &o.AddComponent<ADManager>();
        ad->Locale_area = ADManager::gnhw::CN;
        o.SetActive(true);
        // Start-up takes some time: after these 1.2 s the tests can rely on ggtype holding the
        // host's ad type.
        Run(1.2f);
    }
    void Run(float seconds) {
        // The small slack keeps float rounding from adding a frame: Run(0.5f) stops once t is
        // about 0.5, after ten frames of 0.05 s.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) engine.Frame(0.05f);
    }
    // A press and release on the button's centre, through input and the UI pass.
    void Tap(Button* button) {
        // ASSERT leaves only this helper. The test that called it carries on and may report
        // further failures.
        ASSERT_NE(button, nullptr);
        engine.Frame(1 / 60.0f);  // the UI pass lays the overlay out
        // Corners 0 and 2 lie diagonally opposite each other, so their average is the centre of
        // the button.
        auto corners = button->object().GetComponent<RectTransform>()->GetWorldCorners();
        TapAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    }
    void TapAt(Vector2 at) {
        // Press and release get a frame each, since input set and undone within one frame would
        // not be seen as a tap.
        engine.input().Press(0, at);
        engine.Frame(1 / 60.0f);
        engine.input().Release(0, at);
        engine.Frame(1 / 60.0f);
        engine.Frame(1 / 60.0f);  // the host's answer arrives
    }

    Engine engine;
    SimulatedHost* host = nullptr;
    ADManager* ad = nullptr;
    int rewards = 0;
    int failures = 0;
};

TEST_F(SimulatedHostTest, ReportsAdsSoRewardedVideosGoToTheOverlay) {
    EXPECT_EQ(ad->ggtype, SimulatedHost::kAdType);
    VideoManager::Instance().ShowVideo([this] { ++rewards; });
    EXPECT_TRUE(host->videoShowing());
    // Opening the overlay must not pay out yet. The reward depends on how the video ends.
    EXPECT_EQ(rewards, 0);
    engine.Frame(0.02f);
    EXPECT_EQ(host->toastText(), "观看完整视频可获得奖励");
}

TEST_F(SimulatedHostTest, WatchingToTheEndGrantsTheRewardWithItsToast) {
    VideoManager::Instance().ShowVideo([this] { ++rewards; });
    Tap(host->watchButton());
    EXPECT_FALSE(host->videoShowing());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(host->toastText(), "成功获得奖励");
    Run(2.1f);
    EXPECT_EQ(host->toastText(), "") << "a toast shows for 2 s";
}

TEST_F(SimulatedHostTest, ClosingEarlyRunsTheFailureCallbackAndNoReward) {
    // The bridge is called directly here because its showVideo takes a failure callback as well,
    // whereas VideoManager's ShowVideo is given just the reward.
    ad->showVideo([this] { ++rewards; }, [this] { ++failures; });
    Tap(host->closeButton());
    EXPECT_FALSE(host->videoShowing());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(host->toastText(), "未观看完整视频无法获得奖励");
}

TEST_F(SimulatedHostTest, NoVideoToShowAnswersAFailure) {
    host->videoAvailable = false;
    ad->showVideo([this] { ++rewards; }, [this] { ++failures; });
    EXPECT_FALSE(host->videoShowing());
    // The refusal is checked a frame later, after the host's answer has had time to arrive. No
    // overlay opens in between.
    engine.Frame(0.02f);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(host->toastText(), "暂时无广告");
}

TEST_F(SimulatedHostTest, TheOverlayBlocksTheGameBeneathIt) {
    SceneObject& canvas = engine.scene().CreateObject("GameCanvas");
    canvas.AddComponent<Canvas>();
    SceneObject& under = engine.scene().CreateObject("GameButton", &canvas);
    // Stretched over its whole canvas, the game's button would catch a tap anywhere, so a tap that
    // leaked through the overlay would be counted.
    under.AddComponent<RectTransform>().Stretch();
    under.AddComponent<Image>();
    int gameClicks = 0;
    under.AddComponent<Button>().AddClickListener([&] { ++gameClicks; });
    VideoManager::Instance().ShowVideo([this] { ++rewards; });
    engine.Frame(1 / 60.0f);
    TapAt({60, 60});  // beside the overlay's buttons
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(host->videoShowing());
    Tap(host->watchButton());
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(rewards, 1);
}

// The desktop shows interstitials only when asked to (--interstitials); either way each request
// is counted, and toasts replace each other.
TEST_F(SimulatedHostTest, InterstitialsShowBrieflyOnlyWhenTurnedOn) {
    ad->showInsert();
    EXPECT_FALSE(host->interstitialShowing()) << "off by default";
    // A request that is not shown still counts, as skipped, so the two counters together tell what
    // became of the requests.
    EXPECT_EQ(host->interstitialsSkipped(), 1);
    EXPECT_TRUE(engine.log().Contains(
        "simulated host: interstitial not shown (the desktop shows them with --interstitials)"));
    host->showInterstitials = true;
    ad->insertTimeCount = 0;  // past the bridge's spacing
    ad->showInsert();
    EXPECT_TRUE(host->interstitialShowing());
    EXPECT_EQ(host->interstitialsShown(), 1);
    // The interstitial closes by itself, with no tap, within these 1.6 s.
    Run(1.6f);
    EXPECT_FALSE(host->interstitialShowing());
    ad->androidToast("one");
    ad->androidToast("two");
    EXPECT_EQ(host->toastText(), "two");
}

// Records the focus the game is told of.
class FocusLog : public Component {
  public:
    // Each notification adds an entry in order, so a repeated or missing one shows up when the
    // whole list is compared.
    std::vector<bool> seen;
    void OnAppFocus(bool focused) override { seen.push_back(focused); }
};

// As a phone's host does, an overlay takes the game's focus while it shows, and Back closes it
// without the game seeing the press.
TEST_F(SimulatedHostTest, AnOverlayTakesTheFocusWhileItShowsAndBackClosesIt) {
    // Off by default, and needed for the second half of the test, where an interstitial has to
    // take the focus as the video did.
    host->showInterstitials = true;
    auto& focus = engine.scene().CreateObject("Focus").AddComponent<FocusLog>();
    ad->showVideo([this] { ++rewards; }, [this] { ++failures; });
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(focus.seen, (std::vector<bool>{false}));
    engine.input().PressKey(Key::Back);
    engine.Frame(1 / 60.0f);
    EXPECT_FALSE(host->videoShowing());
    EXPECT_FALSE(engine.input().GetKeyDown(Key::Back)) << "the host took the press";
    // The overlay is already gone, but the failure callback and the returned focus are checked
    // after one more frame.
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(failures, 1) << "closed early: no reward";
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(focus.seen, (std::vector<bool>{false, true}));

    ad->showInsert();
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(focus.seen, (std::vector<bool>{false, true, false}));
    Run(1.6f);
    EXPECT_EQ(focus.seen, (std::vector<bool>{false, true, false, true}));
}

// An interstitial never comes up under a finger: asked for during a press, or while the game is
// not in front, it waits (one, however often it was asked) and shows once both have passed.
TEST_F(SimulatedHostTest, AnInterstitialWaitsForThePressToEndAndTheGameToBeInFront) {
    host->showInterstitials = true;
    engine.input().Press(0, {300, 300});
    engine.Frame(1 / 60.0f);
    ad->showInsert();
    // The second request during the same press must not add another interstitial: the count below
    // is still 1 after the release.
    ad->showInsert();
    EXPECT_TRUE(ad->insertWaiting());
    Run(0.5f);
    EXPECT_FALSE(host->interstitialShowing()) << "the finger is still down";
    engine.input().Release(0, {300, 300});
    engine.Frame(1 / 60.0f);  // the release is reported: the widgets see the tap end
    EXPECT_TRUE(host->interstitialShowing());
    EXPECT_FALSE(ad->insertWaiting());
    EXPECT_EQ(host->interstitialsShown(), 1);

    // Two seconds are enough for the first interstitial to close, so the next check cannot mistake
    // it for a new one.
    Run(2.0f);
    ad->insertTimeCount = 0;  // past the bridge's spacing
    engine.NotifyAppFocus(false);
    ad->showInsert();
    Run(0.5f);
    EXPECT_FALSE(host->interstitialShowing()) << "not while the game is not in front";
    engine.NotifyAppFocus(true);
    engine.Frame(1 / 60.0f);
    EXPECT_TRUE(host->interstitialShowing());
    EXPECT_EQ(host->interstitialsShown(), 2);
}

TEST_F(SimulatedHostTest, TheOverlayIsRebuiltAfterTheSceneWasCleared) {
    // Clearing the scene removes the bridge object along with the overlay, while the host itself
    // lives on in the engine. A new ADManager is needed, and ad has to be pointed at it before it
    // is used again.
    engine.scene().Clear();
    SceneObject& o = engine.scene().CreateObject("ADManager");
    o.SetActive(false);
    ad = &o.AddComponent<ADManager>();
    ad->Locale_area = ADManager::gnhw::CN;
    o.SetActive(true);
    Run(1.2f);
    ad->showVideo([this] { ++rewards; }, nullptr);
    // The button is asked for again here, after showVideo, because one from before the clear would
    // belong to the old overlay.
    Tap(host->watchButton());
    EXPECT_EQ(rewards, 1);
}

TEST_F(SimulatedHostTest, TheOverlaysWordsFollowTheGamesLanguageWhenItSwitches) {
    Renderer& renderer = engine.Use<Renderer>();
    ad->showVideo([this] { ++rewards; }, nullptr);  // the overlay is built in the first language
    ASSERT_TRUE(host->videoShowing());
    // The panels are reached from the button upwards: its parent is the video panel, and the
    // parent of that holds the interstitial panel too.
    SceneObject& video = *host->watchButton()->object().parent();
    SceneObject& overlay = *video.parent();
    const auto words = [&](SceneObject& o) { return o.GetComponentInChildren<Label>(true)->text; };
    struct Case {
        FontFace face;
        const char* video;
        const char* watch;
        const char* close;
        const char* interstitial;
    };
    // Chinese comes first and last, so the words have to change in both directions and not just
    // once.
    const Case cases[] = {
        {FontFace::Chinese, "激励视频（模拟）", "看完视频", "关闭", "插屏广告（模拟）"},
        {FontFace::Latin, "Rewarded video (simulated)", "Watch to the end", "Close",
         "Interstitial (simulated)"},
        {FontFace::Chinese, "激励视频（模拟）", "看完视频", "关闭", "插屏广告（模拟）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watch);
        // The new face is followed by a frame before the labels are read. The panel references
        // were taken before the loop, so the words must change on the same objects, with no
        // rebuild.
        renderer.textFace = c.face;
        engine.Frame(0.02f);
        EXPECT_EQ(video.Find("Label")->GetComponent<Label>()->text, c.video);
        EXPECT_EQ(words(host->watchButton()->object()), c.watch);
        EXPECT_EQ(words(host->closeButton()->object()), c.close);
        EXPECT_EQ(words(*overlay.Find("Interstitial")), c.interstitial);
        // The automatic player finds the buttons by their names, whatever they say.
        EXPECT_EQ(host->watchButton()->object().name(), "Watch to the end");
        EXPECT_EQ(host->closeButton()->object().name(), "Close");
    }
}

}  // namespace
}  // namespace devour
