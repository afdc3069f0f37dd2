/*
 * Drives the home screen inside a running game scene and checks what its buttons, the rewarded
 * videos and passing time do to the energy meter, the lucky buff and the shown panels. A test
 * clicks a button or calls a handler, steps time with Run or Frame, then reads the panel's fields,
 * the energy manager, the store or the captured log. The panel and the energy manager both hold
 * the buff state, so several tests check the two together. Tests that need data from an earlier
 * run write it in BeforeScene, so that the screen finds it at launch.
 */
#include "ui/StartPanel.h"

#include <gtest/gtest.h>

#include "runtime/DateTimeBinary.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "services/DataSaveKeys.h"
#include "services/EnergyManager.h"
#include "services/Localization.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/GamePanel.h"

namespace devour {
namespace {

// The helpers look the start panel up on each call and dereference it at once, so it must already
// exist. The lookup also has to work while the panel is hidden, because the match tests read
// energy() during play.
class StartPanelTest : public testing_support::ScreensFixture {
  protected:
    StartPanel& home() { return *Screen<StartPanel>(UIPanelType::StartPanel); }
    EnergyManager& energy() { return *home().energyManager; }
    SceneObject& popup() { return home().LuckyTransform->object(); }
    // The name must be that of an object under LuckyBackground which carries a Button, as both
    // lookups are dereferenced directly.
    Button& PopupButton(const char* name) {
        return *home().LuckyBackground->object().Find(name)->GetComponent<Button>();
    }
    // Call it only once a toast has been requested: the panel entry is dereferenced before the
    // text lookup is tested. A panel without the text object gives an empty string.
    std::string ToastText() {
        SceneObject* text = ui->activePanels[UIPanelType::MessageToast]->Find("Bg/Text");
        return text ? text->GetComponent<Label>()->text : "";
    }
    // Child 0 is the piece that flies for a free start under the buff, child 1 the one for a start
    // paid with energy.
    SceneObject& ToastPiece(int index) { return *home().EnergyToast->GetChild(index); }
    // The click only puts in a request for a video; the count moves when GrantVideo reports it as
    // watched.
    void WatchAndGrant() {
        PopupButton("Watch").Click();
        GrantVideo();
    }
};

TEST_F(StartPanelTest, OpensAtLaunchWithTheHomeTuneAndTheMeter) {
    ASSERT_TRUE(Shown(UIPanelType::StartPanel));
    EXPECT_EQ(gm().State, GameState::Home);
    EXPECT_TRUE(ui->coverBG->activeSelf());
    EXPECT_EQ(home().energyManager->energyText->text, "20/20");
    EXPECT_FALSE(popup().activeSelf());
    EXPECT_FLOAT_EQ(popup().GetComponent<CanvasGroup>()->alpha, 0);
    EXPECT_TRUE(engine.log().Contains("Lucky (RectTransform)"));
    // Any looped start of the tune since launch is enough, but a single unlooped play of the same
    // clip does not count.
    bool looped = false;
    for (const AudioEvent& e : heard->events())
        looped |=
            e.kind == AudioEvent::Kind::PlayLooped && heard->ClipName(e.clip) == "HomePageBGM";
    EXPECT_TRUE(looped);
    EXPECT_EQ(home().animationId, "guide_animation");
}

TEST_F(StartPanelTest, StartPaysOneUnitFliesTheCostToastThenStartsTheMatch) {
    home().StartBtn->Click();
    EXPECT_EQ(energy().currentEnergy, 19);
    EXPECT_EQ(Plays("button"), 1);
    SceneObject& cost = ToastPiece(1);
    EXPECT_TRUE(cost.activeSelf());
    EXPECT_FALSE(ToastPiece(0).activeSelf());
    // Read before any frame runs, because the flight moves this position. The end of the test
    // compares against it to show that the piece is back in place for the next start.
    const Vector2 rest = cost.GetComponent<RectTransform>()->anchoredPosition();
    Run(0.25f);
    EXPECT_EQ(gm().State, GameState::Home) << "the match waits for the toast";
    EXPECT_GT(cost.GetComponent<RectTransform>()->anchoredPosition().y, rest.y + 100);
    home().StartBtn->Click();  // a second press while the toast flies
    Run(0.3f);
    EXPECT_EQ(gm().State, GameState::Playing);
    // 20 - 1 = 19. Had the press during the flight been charged too, this would read 18.
    EXPECT_EQ(energy().currentEnergy, 19) << "one match, one unit";
    EXPECT_FALSE(Shown(UIPanelType::StartPanel));
    EXPECT_TRUE(Shown(UIPanelType::GamePanel));
    EXPECT_FALSE(cost.activeSelf());
    EXPECT_EQ(cost.GetComponent<RectTransform>()->anchoredPosition().y, rest.y);
    // The log line is written after the payment, so it carries 19 and not 20.
    EXPECT_TRUE(engine.log().Contains("游戏开始！剩余能量: 19，幸运Buff状态: False"));
}

TEST_F(StartPanelTest, NoEnergyRefusesWithAToastAndChangesNothing) {
    // Setting the field directly leaves the store untouched, so a key found at the end could only
    // come from the refused press.
    energy().currentEnergy = 0;
    home().GuideBtn->Click();
    // A paid start reaches the match within 0.55 s, so a full second would reveal one that was
    // wrongly let through.
    Run(1);
    EXPECT_EQ(gm().State, GameState::Home);
    EXPECT_TRUE(Shown(UIPanelType::StartPanel));
    EXPECT_EQ(ToastText(), "Insufficient energy");
    EXPECT_EQ(energy().currentEnergy, 0);
    EXPECT_FALSE(ToastPiece(1).activeSelf());
    EXPECT_FALSE(store().HasKey("CurrentEnergy")) << "a refusal stores nothing";
}

TEST_F(StartPanelTest, ThreeVideosGrantTheBuffForADay) {
    home().LuckyBox->Click();
    EXPECT_TRUE(popup().activeSelf());
    Image& icon = *home().LuckyADImage;
    EXPECT_EQ(icon.sprite(), "UI/home/ad_count_0");
    const char* icons[] = {"UI/home/ad_count_1", "UI/home/ad_count_2", "UI/home/ad_count_3"};
    DateTime granted;
    for (int i = 0; i < 3; ++i) {
        // Read just before each video because the buff runs from the moment it is granted. After
        // the loop it holds the time of the third video, the one that the expiry is measured from.
        granted = engine.clock().Now();
        WatchAndGrant();
        EXPECT_EQ(icon.sprite(), icons[i]) << "video " << i + 1;
        EXPECT_EQ(home().luckyAdCount, i + 1);
        // The first two videos only move the count; the third turns on the panel's state and the
        // energy manager's flag together.
        EXPECT_EQ(home().luckyState, i == 2);
        EXPECT_EQ(energy().hasLuckyBuff, i == 2);
    }
    EXPECT_TRUE(home().LuckyClaimed->activeSelf());
    EXPECT_FALSE(home().LuckyClaim->activeSelf());
    EXPECT_EQ(DataSaveKeys::GetLuckyExpireTime(), granted.AddSeconds(86400));
    // One frame takes the remaining time just below 86400 s, which shows as 23:59:59. At exactly a
    // day the text would be 00:00:00, since whole days are dropped.
    Frame();
    EXPECT_EQ(home().LuckyRemainText->text, "23:59:59");

    // Under the buff a match is free and flies the other toast.
    home().onLuckyCloseClick();
    Run(0.3f);
    home().StartBtn->Click();
    EXPECT_TRUE(ToastPiece(0).activeSelf());
    EXPECT_FALSE(ToastPiece(1).activeSelf());
    Run(0.6f);
    EXPECT_EQ(gm().State, GameState::Playing);
    EXPECT_EQ(energy().currentEnergy, 20);
}

TEST_F(StartPanelTest, AVideoNotWatchedToTheEndCountsNothing) {
    home().LuckyBox->Click();
    PopupButton("Watch").Click();
    // Without this the zero count below would also pass if no video had been requested at all.
    ASSERT_EQ(videos.size(), 1u);
    videos.clear();  // closed early: the success callback never runs
    Run(0.5f);
    EXPECT_EQ(home().luckyAdCount, 0);
    EXPECT_EQ(home().LuckyADImage->sprite(), "UI/home/ad_count_0");
    EXPECT_FALSE(DataSaveManager::HasKey(DataSaveKeys::LUCKY_EXPIRE_TIME));
}

// The watch button too: it says the buff is on while it is, and offers videos again after.
TEST_F(StartPanelTest, TheCountdownEndSwitchesBackToTheOffer) {
    // The expiry is stored while the screen is already up and no frame runs before the checks, so
    // opening the pop-up has to read it again. The half second keeps the text away from a
    // whole-second edge: 2.5 shows as 2, and 1.5 a second later as 1.
    DataSaveKeys::SetLuckyExpireTime(engine.clock().Now().AddSeconds(2.5));
    home().LuckyBox->Click();
    EXPECT_TRUE(home().luckyState);
    EXPECT_EQ(home().LuckyRemainText->text, "00:00:02");
    EXPECT_EQ(home().LuckyADImage->sprite(), "UI/home/ad_count_3");
    // Under the buff the watch button says so and offers no more videos.
    Button& watch = PopupButton("Watch");
    EXPECT_FALSE(watch.interactable());
    EXPECT_EQ(home().LuckyWatchText->text, Localization::Text(StartPanel::kLuckyActiveKey));
    EXPECT_FALSE(home().LuckyWatchIcon->activeSelf());
    // Calling the handler directly goes round the disabled button and tests the handler's own
    // guard.
    home().onWatchClick();
    EXPECT_TRUE(videos.empty()) << "no video asked for under the buff";
    Run(1.0f);
    EXPECT_EQ(home().LuckyRemainText->text, "00:00:01");
    // About 0.5 s of the 2.5 s is left here. That is zero whole seconds, and the offer is already
    // expected back.
    Run(1.0f);
    EXPECT_TRUE(watch.interactable());
    EXPECT_EQ(home().LuckyWatchText->text, Localization::Text("lucky.watch"));
    EXPECT_TRUE(home().LuckyWatchIcon->activeSelf());
    EXPECT_FALSE(home().luckyState);
    EXPECT_EQ(home().luckyAdCount, 0);
    EXPECT_TRUE(home().LuckyClaim->activeSelf());
    EXPECT_FALSE(home().LuckyClaimed->activeSelf());
    EXPECT_EQ(home().LuckyADImage->sprite(), "UI/home/ad_count_0");
    EXPECT_FALSE(energy().hasLuckyBuff);
}

// Fractions are cut off, not rounded, and whole days are dropped. For example 90061 = 86400 + 3600
// + 60 + 1 gives 01:01:01, and 59.99 gives 00:00:59.
TEST_F(StartPanelTest, RemainingTimeShowsHoursOfTheDay) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{86399.9, "23:59:59"}, {86400, "00:00:00"}, {90061, "01:01:01"},
                 {59.99, "00:00:59"},   {1, "00:00:01"},     {3600 * 25 + 5, "01:00:05"}};
    for (const Case& c : cases) EXPECT_EQ(StartPanel::FormatRemain(c.seconds), c.text) << c.seconds;
}

TEST_F(StartPanelTest, ThePopUpClosesBackToRestAndReopensWhileClosing) {
    Transform& panel = home().LuckyBackground->transform();
    const float rest = panel.localScale().x;
    home().LuckyBox->Click();
    // No frame has run yet, so the click itself must set the small starting scale; otherwise the
    // pop-up would flash at full size.
    EXPECT_FLOAT_EQ(panel.localScale().x, 0.1f);
    Run(0.5f);
    EXPECT_NEAR(panel.localScale().x, rest, 1e-4f);
    EXPECT_NEAR(popup().GetComponent<CanvasGroup>()->alpha, 1, 1e-4f);

    PopupButton("Close").Click();
    Run(0.2f);
    EXPECT_LT(panel.localScale().x, rest);
    home().LuckyBox->Click();  // again, halfway through the close
    // A close takes no more than 0.4 s, as the last part of this test shows, so the interrupted
    // one would have hidden the pop-up by now if it were still running.
    Run(0.6f);
    EXPECT_TRUE(popup().activeSelf()) << "the old close must not hide the reopened pop-up";
    EXPECT_NEAR(panel.localScale().x, rest, 1e-4f);

    // Taken after the earlier open and close clicks, so that only the request made by Continue is
    // counted.
    const int before = interstitials;
    PopupButton("Continue").Click();
    Run(0.4f);
    EXPECT_FALSE(popup().activeSelf());
    EXPECT_FLOAT_EQ(panel.localScale().x, rest);
    EXPECT_FLOAT_EQ(popup().GetComponent<CanvasGroup>()->alpha, 0);
    EXPECT_EQ(interstitials, before + 1);
}

TEST_F(StartPanelTest, SettingsOpenWithTwoInterstitialRequests) {
    const int before = interstitials;
    home().SettingBtn->Click();
    EXPECT_TRUE(Shown(UIPanelType::SettingPanel));
    EXPECT_EQ(interstitials, before + 2);
    EXPECT_EQ(Plays("button"), 1);
}

class StartPanelRelaunchTest : public StartPanelTest {
  protected:
    // A buff granted in an earlier run, and an empty meter.
    void BeforeScene() override {
        // The clock is pinned first because the expiry on the next line is computed from it.
        engine.clock().Pin(kStart);
        DataSaveKeys::SetLuckyExpireTime(engine.clock().Now().AddSeconds(3600));
        // With no energy a start is refused unless the buff is on, so reaching the match proves
        // that the stored buff was honoured.
        store().SetInt("CurrentEnergy", 0);
    }
};

TEST_F(StartPanelRelaunchTest, TheStoredBuffHoldsFromTheLaunch) {
    EXPECT_TRUE(home().luckyState);
    EXPECT_TRUE(energy().hasLuckyBuff);
    home().StartBtn->Click();
    EXPECT_TRUE(ToastPiece(0).activeSelf()) << "the free start's toast flies";
    EXPECT_FALSE(ToastPiece(1).activeSelf());
    Run(0.6f);
    EXPECT_EQ(gm().State, GameState::Playing);
    EXPECT_EQ(energy().currentEnergy, 0);
    EXPECT_TRUE(engine.log().Contains("游戏开始！剩余能量: 0，幸运Buff状态: True"));
    home().LuckyBox->Click();
    // The 0.6 s already run leaves a little under 3600 s, which is cut to 00:59:59.
    EXPECT_EQ(home().LuckyRemainText->text, "00:59:59");
}

// The meter on the real home screen through a match and the app's lifecycle: each second of
// wall time counts once, whichever screen shows and however often the app went away.
class EnergyOverTimeTest : public StartPanelTest {
  protected:
    // One unit takes 300 s. The stored 250 s leave 50 s to go, and the last change is set to the
    // present moment so that the launch adds no time spent away.
    void BeforeScene() override {
        engine.clock().Pin(kStart);
        store().SetInt("CurrentEnergy", 19);
        store().SetString("LastEnergyChangeTime",
                          DateTimeBinary::ToPlainText(engine.clock().Now()));
        store().SetString("PartialRecoveryTime", "250");
    }
    // The countdown is empty when the meter is full, which is why a full meter reads "20/20 " with
    // a trailing space.
    std::string Meter() { return energy().energyString() + " " + energy().countdownString(); }
};

TEST_F(EnergyOverTimeTest, AMatchAwayFromHomeCountsItsTimeOnce) {
    ASSERT_EQ(Meter(), "19/20 00:50");
    home().StartBtn->Click();
    Run(0.6f);
    ASSERT_EQ(gm().State, GameState::Playing);
    ASSERT_EQ(energy().energyString(), "18/20");
    // 250 s carried over plus 200 s in the match make 450 s: one unit of 300 and 150 s towards the
    // next, so 150 s or 02:30 remain. Counting the 200 s twice would give 650 s and two units.
    Run(200);  // the home screen is hidden; 50 s in a unit is earned
    ui->HideGamePanel();
    ui->ShowHomePanel();
    Frame();
    EXPECT_EQ(Meter(), "19/20 02:30") << "one unit for 250 + 200 s, not two";
}

TEST_F(EnergyOverTimeTest, GoingAwayWithoutTimePassingAddsNothingAndADayFills) {
    Run(10);
    ASSERT_EQ(Meter(), "19/20 00:40");
    // If each return credited the same 10 s again, the 40 s left would be used up after four
    // rounds.
    for (int i = 0; i < 10; ++i) {
        engine.NotifyAppPause(true);
        engine.NotifyAppPause(false);
        Frame();
    }
    EXPECT_EQ(Meter(), "19/20 00:40");
    // From 5 there are 15 units to fill, at most 4500 s of waiting. A day is worth 288 units, so
    // the result depends on the cap.
    energy().currentEnergy = 5;
    engine.NotifyAppPause(true);
    engine.clock().Advance(86400);
    engine.NotifyAppPause(false);
    Frame();
    EXPECT_EQ(Meter(), "20/20 ") << "a day away fills the meter and no more";
    // The store is read only after another pause, which is expected to leave the filled meter
    // there.
    engine.NotifyAppPause(true);
    EXPECT_EQ(store().GetInt("CurrentEnergy", -1), 20);
}

}  // namespace
}  // namespace devour
