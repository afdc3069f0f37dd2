/*
 * Plays matches to their end in the full set of screens and checks the result screen: its outcome,
 * sounds, scores, buttons and layout. The fixture starts a match from the home screen, End()
 * finishes it through the director, and Click() sends a pointer event to a button's relay, so the
 * tests take a player's path through the handlers. Rewarded videos do not finish on their own: a
 * request lands in `videos` and GrantVideo() delivers its reward when the test chooses. Sounds are
 * counted as differences from an earlier Plays(), since the count runs on through a test.
 */
#include "ui/GameResultPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ResultBanner.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "services/AudioManager.h"
#include "services/EventHandler.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/HudClearance.h"
#include "ui/ScorePanel.h"
#include "ui/StartPanel.h"

namespace devour {
namespace {

class GameResultPanelTest : public testing_support::ScreensFixture {
  protected:
    // The base set-up comes first, because it provides the start screen clicked here. The 0.6 s
    // let the change from home to match finish; the assertion stops a test whose match never
    // began.
    void SetUp() override {
        ScreensFixture::SetUp();
        Screen<StartPanel>(UIPanelType::StartPanel)->StartBtn->Click();
        Run(0.6f);
        ASSERT_EQ(gm().State, GameState::Playing);
    }
    GameResultPanel& End(bool win) {
        director().ShowResult(win);
        GameResultPanel* result = Screen<GameResultPanel>(UIPanelType::ResultPanel);
        // EXPECT and not ASSERT, because the ASSERT macros return void and cannot be used in a
        // function that returns a reference.
        EXPECT_NE(result, nullptr);
        return *result;
    }
    // The event names the relay's own object as the one hit, as if the pointer had landed on that
    // button.
    static void Click(const Ref<EventHandler>& relay) {
        PointerEventData data;
        data.pointerCurrentRaycast = ObjectRef(relay->object());
        relay->OnPointerClick(data);
    }
    bool PlayerHasModel() { return player().object().childCount() > 0; }
};

TEST_F(GameResultPanelTest, ShowsTheOutcomeWithItsSound) {
    struct Case {
        bool win;
        const char* clip;
    };
    for (const Case& c : {Case{false, "Fail"}, Case{true, "Victory"}}) {
        SCOPED_TRACE(c.clip);
        // The previous outcome left the match finished, so it is put back into play before the
        // next one ends it.
        gm().State = GameState::Playing;
        const int before = Plays(c.clip);
        GameResultPanel& result = End(c.win);
        EXPECT_EQ(result.gameWin, c.win);
        EXPECT_EQ(result.winPanel->object().activeSelf(), c.win);
        EXPECT_EQ(result.losePanel->object().activeSelf(), !c.win);
        EXPECT_EQ(Plays(c.clip), before + 1);
        EXPECT_FALSE(AudioManager::Instance()->bgAudioSource->isPlaying());
        ui->HideResultPanel();
    }
    // One line for each of the two showings, counted after both so that a repeated or missing one
    // is noticed.
    Run(0.6f);
    EXPECT_EQ(engine.log().CountOf("开始结算页面数字动画 - 需要在预制体中设置具体的Text组件引用"),
              2);
}

TEST_F(GameResultPanelTest, TheBackgroundDimsAndAnInterstitialIsAskedFor) {
    const int before = interstitials;
    GameResultPanel& result = End(false);
    EXPECT_FLOAT_EQ(result.BG->color.a, 0);
    EXPECT_FLOAT_EQ(result.BG->color.r, 0);
    EXPECT_EQ(interstitials, before + 1);
    // The background starts fully clear and reaches half-opaque black within 0.3 s.
    Run(0.3f);
    EXPECT_NEAR(result.BG->color.a, 0.5f, 1e-4f);
}

TEST_F(GameResultPanelTest, ButtonsOutsideTheFinishedStateOnlyClick) {
    GameResultPanel& result = End(false);
    for (GameState state : {GameState::Playing, GameState::Pause, GameState::Home}) {
        // Pointers to members let one loop body press all four buttons in each of the three
        // states, twelve clicks on the same open panel.
        for (Ref<EventHandler> GameResultPanel::*relay :
             {&GameResultPanel::backHandler, &GameResultPanel::giveupHandler,
              &GameResultPanel::continueHandler, &GameResultPanel::reviveHandler}) {
            gm().State = state;
            Run(0.05f);
            const int clicks = Plays("button");
            Click(result.*relay);
            EXPECT_TRUE(Shown(UIPanelType::ResultPanel));
            EXPECT_FALSE(Shown(UIPanelType::ScorePanel));
            EXPECT_TRUE(videos.empty());
            // Back, give up and continue sound their click before they look at the state. Revive
            // stays silent here, because its click sound comes with the reward.
            EXPECT_EQ(Plays("button"), clicks + (relay == &GameResultPanel::reviveHandler ? 0 : 1));
        }
    }
    EXPECT_TRUE(PlayerHasModel());
}

// All three buttons lead to the score screen with the match still finished; they differ in whether
// the player's model is removed from the arena.
TEST_F(GameResultPanelTest, BackAndGiveUpClearTheArenaContinueLeavesIt) {
    struct Case {
        Ref<EventHandler> GameResultPanel::*relay;
        bool clears;
    };
    for (const Case& c :
         {Case{&GameResultPanel::backHandler, true}, Case{&GameResultPanel::giveupHandler, true},
          Case{&GameResultPanel::continueHandler, false}}) {
        // A fresh match each time: the home screen's start rebuilds the player.
        if (gm().State != GameState::Playing) {
            // After the first case the score screen is showing, so the way to a new match leads
            // through its continue button and then the start button.
            Screen<ScorePanel>(UIPanelType::ScorePanel)->OnClickContinue();
            Screen<StartPanel>(UIPanelType::StartPanel)->StartBtn->Click();
        }
        Run(1.0f);
        ASSERT_TRUE(PlayerHasModel());
        player().killNum = 9;
        GameResultPanel& result = End(false);
        Click(result.*c.relay);
        EXPECT_FALSE(Shown(UIPanelType::ResultPanel));
        EXPECT_FALSE(Shown(UIPanelType::GamePanel));
        EXPECT_TRUE(Shown(UIPanelType::ScorePanel));
        EXPECT_EQ(gm().State, GameState::Finish);
        // The arena is checked a few frames after the click, so clearing need not be done within
        // the click itself.
        Run(0.1f);
        EXPECT_EQ(PlayerHasModel(), !c.clears);
        Run(1.2f);
        EXPECT_EQ(Screen<ScorePanel>(UIPanelType::ScorePanel)->kill->text, "9")
            << "the summary counts the finished match, arena gone or not";
    }
}

// Clicking revive just asks for a video; the match resumes when the reward arrives, not when the
// button is pressed.
TEST_F(GameResultPanelTest, ReviveNeedsAWatchedVideoWhileFinished) {
    GameResultPanel& result = End(false);
    Click(result.reviveHandler);
    ASSERT_EQ(videos.size(), 1u);
    Run(1);
    EXPECT_EQ(gm().State, GameState::Finish) << "nothing before the reward";
    EXPECT_TRUE(Shown(UIPanelType::ResultPanel));

    Click(result.reviveHandler);  // a second request; both rewards arrive
    // Counted after both clicks on revive, so the one extra sound below belongs to the reward and
    // not to a press.
    const int clicks = Plays("button");
    GrantVideo();
    EXPECT_EQ(gm().State, GameState::Playing);
    EXPECT_FALSE(Shown(UIPanelType::ResultPanel));
    EXPECT_TRUE(Shown(UIPanelType::GamePanel));
    EXPECT_EQ(Plays("button"), clicks + 1);
    Run(0.1f);
    // The second request's reward arrives when the match is already running and must leave it as
    // it is.
    GrantVideo();
    EXPECT_EQ(gm().State, GameState::Playing) << "a late reward revives nothing more";
}

// The score screen keeps the state at Finish, so the state alone cannot tell a late reward from a
// timely one; a revive also depends on the result screen still being open.
TEST_F(GameResultPanelTest, ARewardAfterLeavingForTheScoreRevivesNothing) {
    GameResultPanel& result = End(false);
    Click(result.reviveHandler);
    Run(0.1f);
    Click(result.backHandler);
    GrantVideo();
    EXPECT_EQ(gm().State, GameState::Finish);
    EXPECT_TRUE(Shown(UIPanelType::ScorePanel));
    EXPECT_FALSE(Shown(UIPanelType::ResultPanel));
}

TEST_F(GameResultPanelTest, NumbersCountUpWithTheirFormat) {
    GameResultPanel& result = End(true);
    Label& label = *result.winPanel->object().Find("Note")->GetComponent<Label>();
    bool done = false;
    result.AnimateInteger(label, 0, 40, 1.0f, " pts", [&done] { done = true; });
    // Halfway through, the text must be neither the first nor the last value, which proves that
    // the number moves and does not jump. The callback may fire only at the end.
    Run(0.5f);
    EXPECT_NE(label.text, "0 pts");
    EXPECT_NE(label.text, "40 pts");
    EXPECT_FALSE(done);
    Run(0.6f);
    EXPECT_EQ(label.text, "40 pts");
    EXPECT_TRUE(done);
    // The number replaces {0} in the format, so 2.5 in "x{0}" reads "x2.5".
    result.AnimateFloat(label, 1, 2.5f, 0.5f, "x{0}");
    Run(0.6f);
    EXPECT_EQ(label.text, "x2.5");
    result.AnimateNumber(Ref<Label>(), 0, 1, 0.1f, "{0}", "");  // no label: nothing happens
    Run(0.2f);
}

// Both layouts show the match's score and the best, this match included; a match that beat the
// best gets the stamp and its sound, clear of the native ad card above.
TEST_F(GameResultPanelTest, ShowsTheScoreAndTheBestAndANewBestsMoment) {
    // `stored` is the best score before the match. The cases include both sides of the limit: 120
    // against a stored 120 is no new best, 121 is.
    struct Case {
        bool win;
        int stored, score;
        bool newBest;
    } cases[] = {{false, 0, 15, true},
                 {true, 500, 120, false},
                 {false, 120, 120, false},
                 {true, 120, 121, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.win << " " << c.stored << " " << c.score);
        gm().State = GameState::Playing;
        // The stored best and the match's score are both set before End(), because the screen
        // takes its numbers from them when it opens.
        store().SetInt("HighestScore", c.stored);
        player().experience = c.score;
        const int sounds = Plays("new_best");
        GameResultPanel& result = End(c.win);
        EXPECT_EQ(result.matchScoreLabel->text, std::to_string(c.score));
        EXPECT_EQ(result.bestScoreLabel->text, std::to_string(std::max(c.stored, c.score)));
        EXPECT_EQ(result.newBestBanner->activeSelf(), c.newBest);
        // Leaves time for the stamp's sound, which need not come in the same frame as the screen.
        Run(1.2f);
        EXPECT_EQ(Plays("new_best"), sounds + (c.newBest ? 1 : 0));
        // The result screen only shows the best; the score screen stores it.
        EXPECT_EQ(store().GetInt("HighestScore", 0), c.stored);
        // Boxes are compared in screen space, so parts under different parents can be measured
        // against each other. The stamp's place is checked even in the cases that hide it.
        const auto ad = HudClearance::ScreenBox(
            *result.object().Find("NativeAd")->GetComponent<RectTransform>());
        for (const char* part : {"Scores", "NewBest"})
            EXPECT_FALSE(
                HudClearance::ScreenBox(*result.object().Find(part)->GetComponent<RectTransform>())
                    .Overlaps(ad))
                << part;
        // Closes the screen so that the next case opens it anew with its own numbers.
        ui->HideResultPanel();
    }
}

TEST_F(GameResultPanelTest, TheOutcomesWordSitsOnOneLineInsideItsBannersPlate) {
    using B = assets::ResultBanner;
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win ? "won" : "lost");
        // The first pass ended in a loss, so the match is revived before it can be won.
        if (win) director().Reborn();
        GameResultPanel& result = End(win);
        Run(0.1f);
        SceneObject* banner = (win ? result.winPanel : result.losePanel)->object().Find("Banner");
        ASSERT_NE(banner, nullptr);
        const Label* word = banner->Find("Text")->GetComponent<Label>();
        ASSERT_NE(word, nullptr);
        EXPECT_FALSE(word->text.empty());
        // One line, drawn smaller when a language's word is wider than the plate.
        EXPECT_FALSE(word->wrap);
        EXPECT_TRUE(word->shrinkToFit);
        const HudClearance::Box outer =
            HudClearance::ScreenBox(*banner->GetComponent<RectTransform>());
        // Scale from the banner's design size to the screen. A banner drawn 300 wide from a design
        // width of 200 would give 1.5, and a plate 10 from its left edge would begin 15 in.
        const float kx = (outer.x1 - outer.x0) / B::kWidth;
        const float ky = (outer.y1 - outer.y0) / B::kHeight;
        // The plate's top is measured downwards from the banner's top edge while screen y grows
        // upwards, so it is subtracted from y1, and the plate's lower edge becomes y0.
        const HudClearance::Box plate{
            outer.x0 + kx * B::kPlateLeft, outer.y1 - ky * (B::kPlateTop + B::kPlateHeight),
            outer.x0 + kx * (B::kPlateLeft + B::kPlateWidth), outer.y1 - ky * B::kPlateTop};
        // This is the label's rectangle and not the drawn letters; the no-wrap and shrink settings
        // checked above are what tie the word to it.
        const HudClearance::Box box = HudClearance::ScreenBox(*word->rectTransform());
        EXPECT_GE(box.x0, plate.x0 - 0.5f);
        EXPECT_LE(box.x1, plate.x1 + 0.5f);
        EXPECT_GE(box.y0, plate.y0 - 0.5f);
        EXPECT_LE(box.y1, plate.y1 + 0.5f);
        // The font size is brought to screen scale too, so that one full line fits the label's
        // height.
        EXPECT_LE(static_cast<float>(word->fontSize) * ky, box.y1 - box.y0);
    }
}

TEST_F(GameResultPanelTest, TheScoreRowsCaptionsAndNumbersSitSideBySideInsideTheRow) {
    GameResultPanel& result = End(false);
    Run(0.1f);
    SceneObject* row = result.object().Find("Scores");
    ASSERT_NE(row, nullptr);
    const auto box = [](const SceneObject& o) {
        return HudClearance::ScreenBox(*o.GetComponent<RectTransform>());
    };
    const HudClearance::Box outer = box(*row);
    std::vector<HudClearance::Box> parts;
    // Listed from left to right, since the check below relies on that order.
    for (const char* name : {"ScoreCaption", "Score", "BestCaption", "Best"}) {
        SCOPED_TRACE(name);
        const SceneObject* part = row->Find(name);
        ASSERT_NE(part, nullptr);
        const HudClearance::Box b = box(*part);
        EXPECT_GE(b.x0, outer.x0 - 0.5f);
        EXPECT_LE(b.x1, outer.x1 + 0.5f);
        // Each part must begin at or after the right edge of all parts before it, with half a unit
        // allowed for rounding.
        for (const HudClearance::Box& left : parts) EXPECT_GE(b.x0, left.x1 - 0.5f);
        parts.push_back(b);
    }
}

}  // namespace
}  // namespace devour
