/*
 * Plays the wheel in a real Engine, frame by frame, while the match behind it is paused with time
 * scale 0. The fixture builds a UI root with one panel template, opens the wheel and keeps a
 * pointer to it, which the tests go on using after a close. To force a result, a test seeds the
 * engine's random generator and then clicks the spin button, with no draw allowed in between. It
 * then steps frames until the result image shows or the wheel closes, and checks disc angle,
 * player level, game state and time scale. Wheel, game and player share one scene, so a test that
 * needs a running match must first undo the fixture's pause.
 */
#include "ui/LuckyDrawPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "host/ADGGType.h"
#include "runtime/Engine.h"
#include "runtime/Text.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "scene/panels/LuckyDrawTemplate.h"
#include "ui/UIManager.h"

using namespace devour;

namespace {

// A seed whose first draw lands on `segment` with the wheel's odds.
uint64_t SeedFor(const LuckyDrawPanel& wheel, int segment) {
    // Tries seeds 1, 2, 3 and so on until one fits. The loop has no other exit, so segment must be
    // one that SegmentForValue can return. Segment 10, with a chance of about 1.25 %, takes some
    // 80 tries on average.
    for (uint64_t seed = 1;; ++seed) {
        // A fresh generator per seed makes its first value comparable with the first value the
        // engine draws after Seed(seed).
        Random random(seed);
        if (wheel.SegmentForValue(random.Value()) == segment) return seed;
    }
}

class LuckyDrawPanelTest : public ::testing::Test {
  protected:
    LuckyDrawPanelTest() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        engine.Frame(0.01f);  // the game-state holder enters Home at its first frame
        SceneObject& uiRoot = engine.scene().CreateObject("UI");
        // The root stays inactive until panelConfigs is filled, so that the manager's activation
        // finds its configuration in place.
        uiRoot.SetActive(false);
        ui = &uiRoot.AddComponent<UIManager>();
        ui->panelConfigs = {{UIPanelType::LuckyDrawPanel, LuckyDrawTemplate()}};
        uiRoot.SetActive(true);
        Open();
    }
    // The ASSERT macros need a function that returns void, so these checks live here and not in
    // the constructor. Tests call this again after a close to show the wheel anew.
    void Open() {
        Transform* panel = ui->ShowLuckyDrawPanel();
        ASSERT_NE(panel, nullptr);
        wheel = panel->object().GetComponent<LuckyDrawPanel>();
        ASSERT_NE(wheel, nullptr);
        // This wheel stands in a build with ads: the spin button's no-ads gate comes off.
        if (auto* gate = wheel->confirmButton->object().GetComponent<ADGGType>()) {
            gate->CancelInvoke();
            gate->Destroy();
        }
        // The match sits paused behind the wheel.
        game.State = GameState::Pause;
        // With scaled time standing still, a spin that finishes proves that the wheel counts in
        // real time.
        engine.SetTimeScale(0);
    }
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // default of 2000 frames at 1/60 s gives up after about 33 s of engine time.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine.Frame(1.0f / 60);
        }
        // The loop looks before a frame and not after it, so the outcome of the last frame needs
        // this extra check.
        return done();
    }
    // Steps whole frames, so the time run can exceed the request by up to about a frame. The tests
    // therefore keep a margin around a limit, such as 0.9 s and 1.1 s around one second.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) engine.Frame(1.0f / 60);
    }
    // Also read after a close, so the tests depend on a closed wheel being deactivated and not
    // destroyed.
    bool Shown() const { return wheel->object().activeSelf(); }
    bool ResultShown() const { return wheel->resultImg->object().activeSelf(); }
    float DiscAngle() const { return wheel->panelBase->transform().localRotation(); }

    // Must stay the first member: game and player below are initialised from its scene before the
    // constructor body runs, and it has to outlive them.
    Engine engine;
    GameManager& game = engine.scene().CreateObject("Game").AddComponent<GameManager>();
    PlayerControl& player = engine.scene().CreateObject("Player").AddComponent<PlayerControl>();
    UIManager* ui = nullptr;
    LuckyDrawPanel* wheel = nullptr;
};

TEST_F(LuckyDrawPanelTest, TheMatchPausesBehindTheWheelUnlessItClosedFirst) {
    // The fixture leaves the wheel open over a paused match, so this test closes it and sets the
    // match running before it shows the wheel again.
    ui->HideLuckyDrawPanel();
    game.State = GameState::Playing;
    engine.SetTimeScale(1);
    ui->ShowLuckyDrawPanel();
    wheel->PauseMatchAfter(1.0f);
    Run(0.9f);
    EXPECT_EQ(game.State, GameState::Playing);
    Run(0.2f);
    EXPECT_EQ(game.State, GameState::Pause);
    EXPECT_FLOAT_EQ(engine.timeScale(), 0);

    // Nothing in the test sets the state back from Pause after this click. The Playing expected at
    // the end therefore also proves that closing resumes the match.
    wheel->closeButton->Click();
    ui->ShowLuckyDrawPanel();
    wheel->PauseMatchAfter(1.0f);
    Run(0.5f);
    wheel->closeButton->Click();
    // Reaches 1.5 s after the second request, well past its 1 s delay, so a pause that survived
    // the close would show up here.
    Run(1.0f);
    EXPECT_EQ(game.State, GameState::Playing) << "a wheel closed early does not freeze the match";
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
}

TEST_F(LuckyDrawPanelTest, OddsDecayFromSegmentOneToTen) {
    // Each chance is 0.7 times the one before. The first is 0.3 / (1 - 0.7^10) = 0.3087, the
    // second 0.3087 * 0.7 = 0.2161, and the ten add up to 1.
    const float expected[] = {30.87f, 21.61f, 15.13f, 10.59f, 7.41f,
                              5.19f,  3.63f,  2.54f,  1.78f,  1.25f};
    const auto chances = wheel->SegmentChances();
    // The table is rounded to two decimals, which alone can be off by 0.005, hence the tolerance
    // of 0.006.
    for (int i = 0; i < LuckyDrawPanel::SEGMENT_COUNT; ++i)
        EXPECT_NEAR(chances[static_cast<size_t>(i)] * 100, expected[i], 0.006f)
            << "segment " << i + 1;
}

TEST_F(LuckyDrawPanelTest, RandomValuesMapOntoTheRunningTotals) {
    // The values sit just either side of a running total. Segment 1 ends at 0.3087, segment 2 at
    // 0.3087 + 0.2161 = 0.5248, and segment 9 at 1 - 0.0125 = 0.9875. A value of exactly 1 is
    // expected to give segment 1, not 10.
    struct Case {
        float r;
        int segment;
    } cases[] = {{0.0f, 1},    {0.3086f, 1},  {0.3088f, 2},   {0.5247f, 2}, {0.5249f, 3},
                 {0.9874f, 9}, {0.9876f, 10}, {0.99999f, 10}, {1.0f, 1}};
    for (const Case& c : cases) EXPECT_EQ(wheel->SegmentForValue(c.r), c.segment) << c.r;
}

TEST_F(LuckyDrawPanelTest, EverySegmentStopsUnderThePointerAndGrantsItsLevel) {
    for (int segment = 1; segment <= LuckyDrawPanel::SEGMENT_COUNT; ++segment) {
        SCOPED_TRACE(segment);
        if (!Shown()) Open();
        // Undoes the grant of the previous round, so the level check at the end proves this
        // round's grant: segment n must lead from level 1 to n + 1.
        player.level = 1;
        engine.random().Seed(SeedFor(*wheel, segment));
        wheel->confirmButton->Click();
        ASSERT_TRUE(wheel->isRotating);
        EXPECT_FALSE(wheel->confirmButton->interactable());
        EXPECT_EQ(wheel->selectedReward, segment);

        float lastBrakingAngle = DiscAngle();
        ASSERT_TRUE(RunUntil([&] {
            // Records the angle before each frame until the result shows. What remains is the
            // angle one frame before the stop, before the disc is set exactly on its mark.
            if (!ResultShown()) lastBrakingAngle = DiscAngle();
            return ResultShown();
        })) << "the wheel never stopped while the game was paused";
        // Ten segments of 36 degrees, counted down from 345: segment 1 stops at 345, segment 3 at
        // 273 and segment 10 at 21.
        const float stop = 345.0f - 36.0f * static_cast<float>(segment - 1);
        EXPECT_FLOAT_EQ(DiscAngle(), stop);
        EXPECT_FLOAT_EQ(wheel->StopAngle(segment), stop);
        float jump = std::fabs(lastBrakingAngle - stop);
        // Takes the shorter way round the circle. Angles 350 and 10 differ by 340 as numbers but
        // by 20 on the disc.
        jump = std::fmin(jump, 360.0f - jump);
        EXPECT_LT(jump, 2.0f) << "the braking should bring the disc to its mark on its own";
        EXPECT_FLOAT_EQ(engine.timeScale(), 1) << "the match runs again once the wheel stops";
        // At this point just the clock has been released. The state returns to Playing with the
        // automatic close, which is checked further down.
        EXPECT_EQ(game.State, GameState::Pause);

        Run(1.4f);
        EXPECT_TRUE(Shown()) << "the result stays up for 1.5 s of real time";
        Run(0.2f);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(player.level, segment + 1);
        EXPECT_EQ(game.State, GameState::Playing);
        EXPECT_FALSE(wheel->isRotating);
        EXPECT_TRUE(wheel->confirmButton->interactable());
    }
}

// From every angle the disc can rest at (each segment's stop and the template's own) to every
// segment, the brake alone brings the disc onto its mark; the stop step only tidies the float.
TEST_F(LuckyDrawPanelTest, BrakingAloneReachesEveryMarkFromEveryStart) {
    std::vector<float> starts{DiscAngle()};  // the template's rest angle
    for (int segment = 1; segment <= LuckyDrawPanel::SEGMENT_COUNT; ++segment)
        starts.push_back(wheel->StopAngle(segment));
    // Eleven starts times ten segments make 110 spins, and the largest remaining gap is kept over
    // all of them.
    float worst = 0;
    for (const float start : starts) {
        for (int segment = 1; segment <= LuckyDrawPanel::SEGMENT_COUNT; ++segment) {
            SCOPED_TRACE(testing::Message() << "from " << start << " to segment " << segment);
            if (!Shown()) Open();
            // The disc is turned by hand before the click because a spin works out its path from
            // the angle the disc has at that moment.
            wheel->panelBase->transform().SetLocalRotation(start);
            engine.random().Seed(SeedFor(*wheel, segment));
            wheel->confirmButton->Click();
            ASSERT_EQ(wheel->selectedReward, segment);
            float lastBrakingAngle = DiscAngle();
            ASSERT_TRUE(RunUntil([&] {
                if (!ResultShown()) lastBrakingAngle = DiscAngle();
                return ResultShown();
            }));
            const float stop = wheel->StopAngle(segment);
            // The final angle is exact even if the brake was off, so the quality of the braking
            // has to be judged by the gap measured one frame earlier.
            ASSERT_FLOAT_EQ(DiscAngle(), stop);
            float snap = std::fabs(lastBrakingAngle - stop);
            snap = std::fmin(snap, 360.0f - snap);
            EXPECT_LT(snap, 2.0f);
            worst = std::fmax(worst, snap);
            Run(1.6f);  // the automatic close
            ASSERT_FALSE(Shown());
        }
    }
    // Printed so that a change to the braking shows how much of the 2 degree limit is used up,
    // even while the test passes.
    std::printf("largest snap at the stop: %.4f degrees\n", worst);
}

TEST_F(LuckyDrawPanelTest, AnotherSpinStartsFromTheStopAngle) {
    engine.random().Seed(SeedFor(*wheel, 3));
    wheel->confirmButton->Click();
    ASSERT_TRUE(RunUntil([&] { return ResultShown(); }));
    // Outlasts the 1.5 s for which the result stays up, so the wheel has closed itself before it
    // is opened again.
    Run(2);
    Open();
    engine.random().Seed(SeedFor(*wheel, 1));
    wheel->confirmButton->Click();
    // Segment 3 left the disc at 345 - 2 * 36 = 273. The new spin takes that off three full turns:
    // 1080 - 273 = 807.
    EXPECT_FLOAT_EQ(wheel->actualRotation(), 1080.0f - 273.0f);
}

TEST_F(LuckyDrawPanelTest, ClosingDuringASpinAppliesTheDrawAndLeavesTheWheelReady) {
    engine.random().Seed(SeedFor(*wheel, 4));
    wheel->confirmButton->Click();
    // Short enough that the wheel is still turning when it is closed.
    Run(0.5f);
    ASSERT_TRUE(wheel->isRotating);
    const float angle = DiscAngle();
    wheel->closeButton->Click();
    EXPECT_EQ(player.level, 5);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(wheel->isRotating);
    EXPECT_TRUE(wheel->confirmButton->interactable());
    EXPECT_EQ(game.State, GameState::Playing);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
    // Gives any turning or result step left over from the cut-off spin ample time to show itself.
    Run(5);
    EXPECT_FLOAT_EQ(DiscAngle(), angle) << "the turning stopped with the close";
    EXPECT_FALSE(ResultShown());

    Open();
    wheel->confirmButton->Click();
    EXPECT_TRUE(wheel->isRotating) << "the next show offers a fresh spin";
}

TEST_F(LuckyDrawPanelTest, ADrawIsSpentByItsFirstClose) {
    engine.random().Seed(SeedFor(*wheel, 6));
    wheel->confirmButton->Click();
    // No frame runs between the two clicks, so the reward must already be fixed by the click on
    // spin and not by the stopping of the disc.
    wheel->closeButton->Click();
    EXPECT_EQ(player.level, 7);
    // Zero stands for no draw, since segments count from 1. It is what keeps a second close from
    // granting the reward again.
    EXPECT_EQ(wheel->selectedReward, 0);
    player.level = 3;  // the match went on
    Open();
    wheel->closeButton->Click();
    EXPECT_EQ(player.level, 3) << "a close without a spin grants nothing";
}

TEST_F(LuckyDrawPanelTest, ASpinIsAcceptedOnlyWhileNoneRuns) {
    wheel->confirmButton->Click();
    Run(0.3f);
    // Calls the handler directly because the button is not interactable during a spin. This way
    // the handler's own refusal is tested, not the button's.
    wheel->onClickConfirm();
    EXPECT_EQ(engine.log().CountOf(Format("LuckyDraw: drew segment {0}", wheel->selectedReward)),
              1);
}

TEST_F(LuckyDrawPanelTest, FramesLightUpOneAtATimeAfterASecond) {
    ASSERT_EQ(wheel->frames.size(), 2u);
    // Gives the index of the lit frame if exactly one is lit, and -1 for none or several, so one
    // comparison checks both which frame it is and that it is alone.
    auto lit = [&] {
        int n = 0, which = -1;
        for (size_t i = 0; i < wheel->frames.size(); ++i)
            if (wheel->frames[i]->activeSelf()) ++n, which = static_cast<int>(i);
        return n == 1 ? which : -1;
    };
    // The checks fall at about 0.9, 1.05, 1.55 and 2.05 s after the show. The light starts on
    // frame 0, moves to frame 1 and wraps back to frame 0.
    Run(0.9f);
    EXPECT_FALSE(wheel->isPlaying);
    Run(0.15f);
    EXPECT_TRUE(wheel->isPlaying);
    EXPECT_EQ(lit(), 0);
    Run(0.5f);
    EXPECT_EQ(lit(), 1);
    Run(0.5f);
    EXPECT_EQ(lit(), 0);
    ui->HideLuckyDrawPanel();
    EXPECT_FALSE(wheel->isPlaying);
}

TEST_F(LuckyDrawPanelTest, TooFewFramesAreReported) {
    ui->HideLuckyDrawPanel();
    wheel->frameAnim->GetChild(1)->Destroy();
    // Lets the destruction go through before the wheel is shown again and looks at its frames.
    engine.Frame(0.01f);
    Open();
    Run(1.1f);
    EXPECT_TRUE(
        engine.log().Contains("LuckyDrawPanel: frameAnim needs at least 2 frames to light up"));
    EXPECT_FALSE(wheel->isPlaying);
}

TEST_F(LuckyDrawPanelTest, MissingResultImageStillEndsTheSpin) {
    wheel->resultImg.Reset();
    engine.random().Seed(SeedFor(*wheel, 2));
    wheel->confirmButton->Click();
    // Waits for the close and not for the result image, because ResultShown would go through the
    // reference that was just emptied.
    ASSERT_TRUE(RunUntil([&] { return !Shown(); }));
    EXPECT_TRUE(engine.log().Contains("resultImg未设置，无法显示获奖结果"));
    EXPECT_EQ(player.level, 3);
}

// The levels on the disc stay upright as it turns: a 6 never reads as a 9.
TEST_F(LuckyDrawPanelTest, TheLevelNumbersStayUprightWhileTheDiscTurns) {
    SceneObject& disc = *wheel->panelBase;
    // Compares the rotation in the world, not the local one, so each number has to turn against
    // the disc by the disc's own angle.
    auto checkUpright = [&] {
        // Segment n carries the level n + 1, so the ten segments bear the numbers 2 to 11.
        for (int level = 2; level <= 11; ++level) {
            SceneObject* number = disc.Find(Format("Level{0}", level));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->GetComponent<Label>()->text, std::to_string(level));
            EXPECT_NEAR(number->transform().rotation(), 0, 1e-3f);
        }
    };
    for (float angle : {345.0f, 180.0f, 93.5f, 0.0f}) {
        SCOPED_TRACE(angle);
        disc.transform().SetLocalRotation(angle);
        // The numbers are righted during a frame, so one has to run between turning the disc and
        // checking.
        engine.Frame(1.0f / 60);
        checkUpright();
    }
    // And frame by frame during a spin.
    wheel->confirmButton->Click();
    ASSERT_TRUE(wheel->isRotating);
    for (int i = 0; i < 40; ++i) {
        engine.Frame(1.0f / 60);
        checkUpright();
    }
    // The last angle set by hand was 0, so this shows that the disc really moved and the checks
    // above were not made on a still wheel.
    EXPECT_NE(DiscAngle(), 0.0f);
}

}  // namespace
