/*
 * Takes a match from the home screen to its end and checks the summary that follows. Kills and
 * combo reach the summary from the player, while score and rank are read back as text from the
 * labels of the HUD, which is hidden by then. The best score lives in the preference store under
 * "HighestScore" and is compared with the score just shown. Figures count up over time, so the
 * tests look at set moments: before the count starts, in the middle and after its end.
 */
#include "ui/ScorePanel.h"

#include <gtest/gtest.h>

#include "core/MatchServices.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Label.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/GamePanel.h"
#include "ui/StartPanel.h"

namespace devour {
namespace {

// The HUD's score and rank labels, where the HUD has them.
template <class Hud>
Label* HudLabel(Hud& hud, bool score) {
    // The labels are looked for at compile time, and a HUD without them yields null. This has to
    // be a template: outside one, naming a missing member is a compile error and not a false
    // condition.
    if constexpr (requires {
                      hud.scoreLabel.get();
                      hud.rankLabel.get();
                  })
        return score ? hud.scoreLabel.get() : hud.rankLabel.get();
    else
        return nullptr;
}

class ScorePanelTest : public testing_support::ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Screen<StartPanel>(UIPanelType::StartPanel)->StartBtn->Click();
        // The click does not start play at once. The tests need a match in Playing, so the start
        // gets 0.6 s to finish.
        Run(0.6f);
        ASSERT_EQ(gm().State, GameState::Playing);
    }
    // Ends the match as the result screen's continue does and opens the summary.
    ScorePanel& Summary() {
        director().ShowResult(false);
        // The hidden HUD keeps its label texts, and the summary still reads score and rank from
        // them.
        ui->HideGamePanel();
        ui->HideResultPanel();
        ui->ShowScorePanel();
        return *Screen<ScorePanel>(UIPanelType::ScorePanel);
    }
    // Puts texts of the test's choice on the HUD in place of a played match. Returns false and
    // writes nothing if the HUD or either label is absent. A count still running in the HUD could
    // write over them.
    bool HudShows(const char* score, const char* rank) {
        GamePanel* hud = GamePanel::Instance();
        Label* s = hud ? HudLabel(*hud, true) : nullptr;
        Label* r = hud ? HudLabel(*hud, false) : nullptr;
        if (!s || !r) return false;
        s->text = score;
        r->text = rank;
        return true;
    }
};

TEST_F(ScorePanelTest, HudTextsParseOrGiveZero) {
    // Blanks around a number are ignored, but the rest must be a number as a whole: " 42 " gives
    // 42 and "12x" gives 0. Percent signs are dropped for the rank alone, so "%%7%" is rank 7 and
    // score 0.
    struct Case {
        const char* text;
        int score;
        float rank;
    } cases[] = {{"15", 15, 15},   {" 42 ", 42, 42}, {"0.01%", 0, 0.01f}, {"99.53%", 0, 99.53f},
                 {"100%", 0, 100}, {"abc", 0, 0},    {"", 0, 0},          {"12x", 0, 0},
                 {"-3", -3, -3},   {"%%7%", 0, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScorePanel::ParseScore(c.text), c.score) << c.text;
        EXPECT_FLOAT_EQ(ScorePanel::ParseRank(c.text), c.rank) << c.text;
    }
}

TEST_F(ScorePanelTest, TheBestScoreIsWrittenOnlyWhenBeaten) {
    struct Case {
        int stored, match, kept;
    } cases[] = {{0, 15, 15}, {20, 15, 20}, {20, 20, 20}, {0, 0, 0}, {7, 8, 8}};
    for (const Case& c : cases) {
        store().DeleteAll();
        // A stored value of 0 means that the key is left out, as before a first match.
        if (c.stored) store().SetInt("HighestScore", c.stored);
        store().Save();
        EXPECT_EQ(ScorePanel::LoadHighestScore(), c.stored);
        ScorePanel::SaveHighestScore(c.match);
        EXPECT_EQ(ScorePanel::GetHighestScore(), c.kept);
        EXPECT_EQ(store().GetInt("HighestScore", 0), c.kept);
        // In the round with 0 stored and 0 scored nothing is beaten, so no key may appear.
        EXPECT_EQ(store().HasKey("HighestScore"), c.kept != 0);
    }
}

TEST_F(ScorePanelTest, CountsUpTheMatchFromThePlayerAndTheHud) {
    player().killNum = 7;
    player().maxCombo = 3;
    // The HUD shows the score and rank of a meal worth 15.
    player().experience = 15;
    MatchServices::PublishExp(engine, true, false, Vector3::Zero());
    // Leaves the HUD time to count up to 15 before the match ends and its text is taken over.
    Run(0.7f);
    GamePanel* hud = GamePanel::Instance();
    Label* hudScore = hud ? HudLabel(*hud, true) : nullptr;
    Label* hudRank = hud ? HudLabel(*hud, false) : nullptr;
    ScorePanel& summary = Summary();
    Run(0.05f);
    EXPECT_EQ(summary.kill->text, "0") << "the count-up waits 0.1 s";
    Run(0.3f);
    // About 0.35 s after the show the count has begun but must not have arrived yet.
    EXPECT_NE(summary.kill->text, "7");
    Run(1.0f);
    EXPECT_EQ(summary.kill->text, "7");
    EXPECT_EQ(summary.combo->text, "3");
    // Kills and combo do not depend on the HUD labels, so they are checked before the test may be
    // skipped.
    if (!hudScore || !hudRank) GTEST_SKIP() << "the HUD has no score and rank labels yet";
    ASSERT_EQ(hudScore->text, "15");
    EXPECT_EQ(summary.score->text, "15");
    // Compares the numbers and not the texts, because the two places may format them differently:
    // "100%" on the HUD becomes "100.00%" in the summary.
    EXPECT_EQ(ScorePanel::ParseRank(summary.rank->text), ScorePanel::ParseRank(hudRank->text));
    EXPECT_EQ(store().GetInt("HighestScore", 0), 15);
    // The best score finishes its count later than the other figures, hence the extra half second.
    Run(0.5f);
    EXPECT_EQ(summary.highScore->text, "15");
}

TEST_F(ScorePanelTest, AFirstMatchWithoutScoreShowsBestZeroAtOnce) {
    HudShows("0", "100%");
    ScorePanel& summary = Summary();
    Run(0.15f);
    EXPECT_EQ(summary.highScore->text, "0");
    EXPECT_FALSE(store().HasKey("HighestScore"));
    Run(1.0f);
    EXPECT_EQ(summary.score->text, "0");
    EXPECT_EQ(summary.rank->text, "100.00%");
}

TEST_F(ScorePanelTest, AnOldBestIsShownAndKept) {
    store().SetInt("HighestScore", 500);
    HudShows("15", "80.00%");
    ScorePanel& summary = Summary();
    // Just past the 0.1 s wait, so the old best must stand there in full and not be counting up to
    // 500.
    Run(0.15f);
    EXPECT_EQ(summary.highScore->text, "500");
    EXPECT_EQ(store().GetInt("HighestScore", 0), 500);
}

TEST_F(ScorePanelTest, ContinueLeadsHomeAndClearsTheArena) {
    ScorePanel& summary = Summary();
    Run(0.2f);
    summary.continueButton->Click();
    EXPECT_FALSE(Shown(UIPanelType::ScorePanel));
    EXPECT_TRUE(Shown(UIPanelType::StartPanel));
    EXPECT_TRUE(ui->coverBG->activeSelf());
    EXPECT_EQ(gm().State, GameState::Finish) << "home does not change the state";
    // A call still pending on the director would go on acting after the player is back home.
    EXPECT_FALSE(director().IsInvoking());
}

TEST_F(ScorePanelTest, ANewBestGetsItsStampAndSoundAsTheCountEnds) {
    struct Case {
        int stored;
        const char* score;
        // Equalling the best is not enough: with 15 stored, a score of 15 earns no banner.
        bool newBest;
    } cases[] = {{0, "15", true}, {500, "15", false}, {15, "15", false}};
    Run(0.6f);  // the HUD's own count from the match's start has ended
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        store().SetInt("HighestScore", c.stored);
        // The previous round ended the match, so the state is put back before Summary ends it
        // again.
        gm().State = GameState::Playing;
        // The backend keeps counting over the rounds, so each round compares with the count at its
        // own start.
        const int sounds = Plays("new_best");
        ScorePanel& summary = Summary();
        // Written after the show but before a frame runs, which is still in time for the summary
        // to read it.
        ASSERT_TRUE(HudShows(c.score, "80.00%"));
        Run(0.15f);
        EXPECT_EQ(summary.newBestBanner->activeSelf(), c.newBest);
        Run(2);
        EXPECT_EQ(Plays("new_best"), sounds + (c.newBest ? 1 : 0));
        ui->HideScorePanel();
        EXPECT_FALSE(summary.newBestBanner->activeSelf()) << "the next show starts without it";
    }
}

}  // namespace
}  // namespace devour
