/*
 * Drives the arena of a match through its spawn tables, timers, demands, surges, losses, revives
 * and cleanup, with the player and HUD the fixture sets up. A test puts the director or the player
 * into a state by writing fields, calls one step or starts one timer, and lets Run or Frame pass
 * the time. Results are read from the director's flags and counts, the HUD's labels and the
 * captured log. Random delays are checked as windows, with a little slack for the frame steps.
 * Cases looped over inside one test share the same arena and player, so what one leaves behind has
 * to be cleared or allowed for by the next.
 */
#include "core/DevouringController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Label.h"
#include "tests/core/MatchFixture.h"

namespace devour {
namespace {

class DevouringControllerTest : public testing_support::MatchFixture {
  protected:
    // Opens a demand at once, as the troublemaker timer does when it expires.
    void OpenDemand() {
        director().ShowAskPanel();
        // The apples the player has are read from the HUD's label, so a test that wants another
        // number writes the label before opening the demand. std::stoi throws if the text does not
        // start with a number.
        director().haveAppleNum = std::stoi(hud().appleLabel->text);
        director().countdownText = hud().countdownLabel;
        // The countdown's end calls IsIntoTrouble, which enters the punishment when the demand was
        // not met. Giving the apples in time stops the countdown before it gets there.
        director().StartCountdown(director().totalTime, [this] { director().IsIntoTrouble(); });
    }
    Button& Give() { return *hud().GiveButton(); }

    // The arena's list, and what a walk over its children finds: they must agree, in order.
    template <class T>
    static std::vector<const T*> Listed(const std::vector<Ref<T>>& list) {
        // Turned into plain pointers so that the two lists can be compared with ==, which checks
        // length, members and order in one go.
        std::vector<const T*> out;
        for (const Ref<T>& r : list) out.push_back(r.get());
        return out;
    }
    template <class T>
    std::vector<const T*> AmongChildren() {
        std::vector<const T*> out;
        // Looks at direct children alone, in child order, and picks them by component, so the
        // player's object or a bare child is passed over.
        for (int i = 0; i < director().object().childCount(); ++i)
            if (const T* t = director().object().GetChild(i)->GetComponent<T>()) out.push_back(t);
        return out;
    }
};

TEST_F(DevouringControllerTest, SwitchUpTypePicksTheFirstThresholdAbove) {
    struct Case {
        int playerLevel, value, enemyLevel;
    };
    // The threshold must be strictly above the value. At player level 1 the first is 75, so 74
    // still gives enemy level 1 and 75 gives 2. At level 5 the running sums are 5, 10, 20, 42 and
    // 90, so 42 gives enemy level 5.
    const Case cases[] = {{1, 0, 1},    {1, 74, 1},   {1, 75, 2}, {1, 99, 6}, {7, 99, 12},
                          {12, 91, 11}, {12, 92, 12}, {12, 0, 1}, {5, 42, 5}};
    for (const Case& c : cases) {
        player().level = c.playerLevel;
        // SwitchUpType returns an index from 0, hence the 1 added to compare with levels that
        // count from 1.
        EXPECT_EQ(c.enemyLevel, director().SwitchUpType(c.value) + 1)
            << "player " << c.playerLevel << " value " << c.value;
    }
}

// Every value 0..99 at every player level: the enemy levels rise with the value, and each
// level takes as many of the hundred values as its chance in percent.
TEST_F(DevouringControllerTest, EnemyLevelTableCoversEveryValueAtEveryLevel) {
    // A row is a player level and a column an enemy level. Each row adds up to 100, so the hundred
    // values are used up exactly; a changed row has to keep that sum or the counts below cannot
    // match.
    const int percent[12][12] = {
        {75, 20, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0},   {50, 35, 10, 2, 1, 1, 1, 0, 0, 0, 0, 0},
        {20, 22, 40, 13, 2, 1, 1, 1, 0, 0, 0, 0}, {10, 20, 20, 32, 13, 2, 1, 1, 1, 0, 0, 0},
        {5, 5, 10, 22, 48, 5, 2, 1, 1, 1, 0, 0},  {3, 2, 5, 10, 22, 30, 18, 5, 2, 2, 1, 0},
        {2, 1, 2, 5, 10, 22, 30, 18, 5, 2, 2, 1}, {1, 1, 3, 5, 5, 5, 22, 30, 18, 5, 4, 1},
        {1, 1, 3, 2, 5, 3, 5, 22, 30, 18, 5, 5},  {1, 1, 3, 2, 2, 3, 3, 5, 22, 30, 20, 8},
        {1, 1, 3, 2, 2, 3, 3, 5, 22, 30, 20, 8},  {1, 1, 3, 2, 2, 3, 3, 5, 22, 30, 20, 8}};
    for (int level = 1; level <= 12; ++level) {
        SCOPED_TRACE(level);
        player().level = level;
        int counts[12] = {};
        int last = 0;
        for (int v = 0; v < 100; ++v) {
            const int type = director().SwitchUpType(v);
            // These stop the test before the count is written: with last starting at 0, they keep
            // the type within 0 to 11, the bounds of the array. Rising types also mean each level
            // owns one unbroken run of values.
            ASSERT_GE(type, last) << "value " << v;
            ASSERT_LE(type, 11) << "value " << v;
            last = type;
            ++counts[type];
        }
        for (int enemy = 0; enemy < 12; ++enemy)
            EXPECT_EQ(counts[enemy], percent[level - 1][enemy]) << "enemy level " << enemy + 1;
    }
}

// Over many batches the spawn loop brings 1, 2, 3 or 4 enemies 30, 30, 25 and 15 times in a
// hundred, and an apple with every batch of more than one.
TEST_F(DevouringControllerTest, SpawnBatchesSplitThirtyThirtyTwentyFiveFifteen) {
    // With 4000 batches the share of a 30 percent size has a standard deviation of about 0.0072,
    // so the tolerance of 0.03 below is some four deviations wide.
    constexpr int kBatches = 4000;
    int sizes[5] = {};
    int applesWithOne = 0, applesWithMore = 0;
    // The pointer carries just the type to count and is not followed, so a null one will do.
    // Children already marked for destruction are left out, because they stay in the list until a
    // frame runs.
    const auto count = [&](auto* kind) {
        int n = 0;
        for (int i = 0; i < director().object().childCount(); ++i) {
            SceneObject* c = director().object().GetChild(i);
            if (c->GetComponent<std::remove_pointer_t<decltype(kind)>>() && !c->destroyPending())
                ++n;
        }
        return n;
    };
    for (int b = 0; b < kBatches; ++b) {
        // Marks the batch before as removed and cancels the next InitSpawn call it had planned.
        // The counts taken before and after the call then differ by exactly one batch.
        director().GameOverSet();
        const int enemies = count(static_cast<EnemyControl*>(nullptr));
        const int apples = count(static_cast<AppleControl*>(nullptr));
        director().InitSpawn();
        const int batch = count(static_cast<EnemyControl*>(nullptr)) - enemies;
        const int apple = count(static_cast<AppleControl*>(nullptr)) - apples;
        ASSERT_GE(batch, 1);
        ASSERT_LE(batch, 4);
        ++sizes[batch];
        (batch == 1 ? applesWithOne : applesWithMore) += apple;
        if (b % 100 == 99) engine.Frame(kFrame);  // lets the removed batches go
    }
    const double expected[5] = {0, 0.30, 0.30, 0.25, 0.15};
    for (int n = 1; n <= 4; ++n)
        EXPECT_NEAR(static_cast<double>(sizes[n]) / kBatches, expected[n], 0.03) << n;
    EXPECT_EQ(applesWithOne, 0);
    // The total equals the number of batches larger than one, which comes to one apple for each of
    // them however many enemies it brought.
    EXPECT_EQ(applesWithMore, kBatches - sizes[1]);
}

TEST_F(DevouringControllerTest, SpawnIntervalByLevel) {
    const float expected[12] = {2.5f, 2.5f, 2.4f, 2.4f, 2.3f, 2.2f,
                                2.1f, 2.0f, 1.9f, 1.9f, 1.9f, 1.0f};
    for (int level = 1; level <= 12; ++level) {
        player().level = level;
        EXPECT_NEAR(expected[level - 1], director().GetSpawnInterval(), 1e-5f) << level;
    }
}

// The lanes cover the screen below the HUD's top bars, where the player can go.
TEST_F(DevouringControllerTest, LanesCoverTheScreenTheHudLeavesFree) {
    const float covered = hud().CoveredTopCanvasPixels();
    ASSERT_GT(covered, 200);  // the score, rank and experience boxes
    // On this 1080 x 1920 screen the canvas is the screen.
    ASSERT_EQ(engine.Use<Screen>().height(), 1920);
    EXPECT_NEAR(covered, hud().CoveredTopPixels(), 0.5f);
    director().UpdateHeightList();
    ASSERT_EQ(20u, director().heightList.size());
    ASSERT_EQ(7u, director().heightList1.size());
    const float free = 1920 - covered;
    EXPECT_FLOAT_EQ(free * 0.95f, director().height);
    // Lane i lies at height * i / 20 + 50, so the first is at 50 and the last at 0.9025 of the
    // free height plus 50. That stays under the free height as long as more than about 513 pixels
    // are free.
    EXPECT_FLOAT_EQ(50, director().heightList[0]);
    EXPECT_FLOAT_EQ(free * 0.95f * 19 / 20 + 50, director().heightList[19]);
    EXPECT_LT(director().heightList[19], free);
    EXPECT_FLOAT_EQ(80, director().heightList1[0]);

    // Without a HUD (a bare arena) they cover the whole screen.
    director().gamePanel = nullptr;
    // The lanes are worked out anew from the panel on each call. With none, the height is 1920 *
    // 0.95 = 1824 and the last lane is at 1782.8.
    director().UpdateHeightList();
    EXPECT_FLOAT_EQ(1920 * 0.95f, director().height);
    EXPECT_FLOAT_EQ(1824.0f * 19 / 20 + 50, director().heightList[19]);
}

TEST_F(DevouringControllerTest, ALaneIsRarelyUsedTwiceInARow) {
    // Fills the lane list before the first spawn, which picks its lane from it.
    director().UpdateHeightList();
    int repeats = 0;
    std::vector<int> used(20, 0);
    int last = director().lastSpawnIndex;
    for (int i = 0; i < 2000; ++i) {
        director().SpawnItem(DevouringController::ItemType::Apple, false);
        const int lane = director().lastSpawnIndex;
        // Compared before last is moved on, so a repeat means the same lane as the spawn just
        // before, not any lane used earlier.
        repeats += lane == last ? 1 : 0;
        used[static_cast<size_t>(lane)] += 1;
        last = lane;
    }
    // Redrawn once: 1 in 400 instead of 1 in 20 (100 of 2000).
    EXPECT_LT(repeats, 20);
    // About 5 repeats are expected in 2000 spawns. Some must occur, because the second draw is
    // kept even when it gives the same lane again; redrawing until it differs would leave none.
    EXPECT_GT(repeats, 0);
    // An even spread gives each of the 20 lanes about 100 spawns, so more than 50 shows that the
    // redraw does not starve any lane.
    for (int n : used) EXPECT_GT(n, 50);
}

TEST_F(DevouringControllerTest, DemandGrowsWithTheLevel) {
    struct Case {
        int level;
        const char* text;
    };
    for (const Case& c : {Case{1, "10"}, Case{3, "10"}, Case{5, "16"}, Case{9, "25"},
                          Case{11, "30"}, Case{12, "35"}}) {
        player().level = c.level;
        director().ShowAskPanel();
        EXPECT_EQ(c.text, hud().AskLabel()->text);
        EXPECT_EQ(std::stoi(c.text), director().needAppleNum);
        // Closes the box so that the next level's demand is opened afresh and its text is not the
        // one left from the level before.
        hud().HideAskPanel();
    }
}

TEST_F(DevouringControllerTest, CountdownTextsRoundUp) {
    OpenDemand();
    EXPECT_EQ("15s", hud().countdownLabel->text);
    // 0.2 s are left here. Rounded up they show as 1s, where rounding to the nearest second would
    // already show 0s with the demand still open.
    Run(14.8f);
    EXPECT_EQ("1s", hud().countdownLabel->text);
    Run(0.3f);
    EXPECT_EQ("0s", hud().countdownLabel->text);
    EXPECT_FALSE(director().isCountdownRunning());
}

TEST_F(DevouringControllerTest, GivingTwentyApplesAtSixteenLeavesFour) {
    player().level = 5;
    hud().appleLabel->text = "20";
    OpenDemand();
    EXPECT_EQ(16, director().needAppleNum);
    Run(1.0f);
    ASSERT_TRUE(Give().interactable());
    Give().Click();
    EXPECT_EQ("4", hud().appleLabel->text);
    EXPECT_TRUE(engine.log().Contains("不进入捣蛋鬼模式!!!!!!!!!!!"));
    // The paid line contains the words of the unpaid one, so the exclamation marks tell them
    // apart: plain ones when paid, full-width ones when not. A search without the marks would
    // match both.
    EXPECT_FALSE(engine.log().Contains("进入捣蛋鬼模式！！！！！！！"));
    EXPECT_FALSE(director().isCountdownRunning());
    EXPECT_TRUE(director().isTroubleTimerRunning());
    // Longer than the whole 15 s countdown, so a countdown that had not really stopped would bring
    // the punishment by now. The next demand is at least 45 s away and cannot interfere.
    Run(16.0f);
    EXPECT_FALSE(engine.log().Contains("惩罚1"));
    EXPECT_EQ("4", hud().appleLabel->text);
}

TEST_F(DevouringControllerTest, ApplesCollectedDuringTheCountdownEnableGive) {
    player().level = 5;
    hud().appleLabel->text = "12";
    OpenDemand();
    Run(0.1f);
    EXPECT_FALSE(Give().interactable());
    // The demand was opened with 12 apples against the 16 asked. Raising just the label turns the
    // button on one frame later, so the count is read again from the label while the countdown
    // runs.
    hud().appleLabel->text = "16";
    engine.Frame(kFrame);
    EXPECT_TRUE(Give().interactable());
}

TEST_F(DevouringControllerTest, PunishmentByLevel) {
    struct Case {
        int level;
        const char* log;
        bool tomatoesAtOnce;
        bool pumpkin;
    };
    for (const Case& c : {Case{5, "惩罚1", false, false}, Case{8, "惩罚2", false, true},
                          Case{11, "惩罚3", true, true}}) {
        SCOPED_TRACE(c.level);
        director().Reset();
        gm().State = GameState::Playing;
        // The log and the count of throws run on from case to case. A punishment line from the
        // case before would satisfy the checks, and throws are therefore measured as a difference.
        engine.log().ClearCaptured();
        const int throwsBefore = hud().tomatoThrows();
        player().level = c.level;
        OpenDemand();
        Run(15.1f);
        EXPECT_TRUE(engine.log().Contains("进入捣蛋鬼模式！！！！！！！"));
        EXPECT_TRUE(engine.log().Contains(c.log));
        EXPECT_EQ(c.tomatoesAtOnce ? 1 : 0, hud().tomatoThrows() - throwsBefore);
        EXPECT_EQ(c.pumpkin, director().isPumpkingMode);
        EXPECT_EQ(c.pumpkin, hud().pumpkingImg->activeSelf());
        if (!c.pumpkin) {
            // Tomatoes come 3 s later in real time, even while the game is paused.
            engine.SetTimeScale(0);
            Run(3.1f);
            EXPECT_EQ(1, hud().tomatoThrows() - throwsBefore);
            // Back to normal speed before the next case, whose 15 s countdown runs on game time
            // and would otherwise stand still.
            engine.SetTimeScale(1);
        } else {
            // The mode began at most about 0.1 s ago and ends on its own after 15 s, taking the
            // HUD's picture with it.
            Run(15.1f);
            EXPECT_FALSE(director().isPumpkingMode);
            EXPECT_FALSE(hud().pumpkingImg->activeSelf());
        }
        EXPECT_TRUE(director().isTroubleTimerRunning());
    }
}

TEST_F(DevouringControllerTest, FirstEventsComeOnTimeAndRepeat) {
    director().InitGame();
    player().invincibleTime = 1e6f;  // stays alive: only the timers are under test
    double demandAt = -1, surgeAt = -1;
    const double t0 = engine.time().time;
    while (engine.time().time - t0 < 90 && (demandAt < 0 || surgeAt < 0)) {
        engine.Frame(kFrame);
        // -1 stands for not seen yet, so the first sighting is kept while the loop goes on for the
        // other event. If either stays away for 90 s, its -1 fails the lower bound.
        if (demandAt < 0 && hud().ask->activeSelf()) demandAt = engine.time().time - t0;
        if (surgeAt < 0 && director().isChongchao) surgeAt = engine.time().time - t0;
    }
    EXPECT_GE(demandAt, 45);
    EXPECT_LE(demandAt, 50.1);
    EXPECT_GE(surgeAt, 75);
    EXPECT_LE(surgeAt, 85.1);
}

TEST_F(DevouringControllerTest, SurgeStreamByLevelThenTheNextSurgeTimer) {
    struct Case {
        int level;
        int count;
        float interval;
    };
    for (const Case& c : {Case{1, 25, 0.3f}, Case{7, 20, 0.6f}, Case{10, 15, 1.1f}}) {
        SCOPED_TRACE(c.level);
        director().GameOverSet();
        Run(0.1f);
        player().level = c.level;
        player().invincibleTime = 1e6f;
        // Sets by hand the state in which a surge begins: a count of zero and the surge flag up.
        // The first enemy then comes at once, inside the call.
        director().spawnCount = 0;
        director().isChongchao = true;
        director().StartSpawnSequence();
        EXPECT_EQ(1, director().spawnCount);
        Run(c.interval + 0.05f);
        EXPECT_FALSE(director().isChongchao);  // cleared at the end of the first wait
        EXPECT_EQ(2, director().spawnCount);
        // With the wait above, this passes one interval for each enemy and 0.15 s more. At level 1
        // the 25th enemy comes after 24 * 0.3 = 7.2 s, the last wait ends at 7.5 s, and the check
        // falls at 7.65 s.
        Run(c.interval * static_cast<float>(c.count - 1) + 0.1f);
        EXPECT_EQ(0, director().spawnCount);  // the stream ended and reset its count
        EXPECT_TRUE(director().isSurgeTimerRunning());
    }
}

// A player who levels from 5 to 6 during a surge: the following steps space 0.6 s and stop
// at 20 while the count goes on; past 20 already, the surge ends at its next step.
TEST_F(DevouringControllerTest, ASurgeAcrossALevelChangeTakesTheNewLevelsPace) {
    struct Case {
        int producedAtLevel5;
        int total;
    };
    for (const Case& c : {Case{8, 20}, Case{22, 22}}) {
        SCOPED_TRACE(c.producedAtLevel5);
        director().GameOverSet();
        Run(0.1f);
        player().level = 5;
        player().invincibleTime = 1e6f;
        director().spawnCount = 0;
        director().isChongchao = true;
        director().StartSpawnSequence();
        int most = 0;
        // Watches the count after each frame, because the surge sets it back to 0 when it ends and
        // the highest value could not be read afterwards. Adding 0.5 rounds to the nearest number
        // of frames.
        const auto run = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
                engine.Frame(kFrame);
                most = std::max(most, director().spawnCount);
            }
        };
        // Steps come at 0, 0.3, 0.6 s and so on, so eight of them are done at 7 * 0.3 = 2.1 s. The
        // extra 0.05 s puts the level change safely between two steps.
        run(0.3f * static_cast<float>(c.producedAtLevel5 - 1) + 0.05f);
        ASSERT_EQ(director().spawnCount, c.producedAtLevel5);
        player().level = 6;
        run(0.3f);  // the level-5 wait ends and the next step runs at the new level
        if (c.producedAtLevel5 < c.total) {
            EXPECT_EQ(director().spawnCount, c.producedAtLevel5 + 1);
            // For the case of 8 the ninth step came at 2.4 s. This stops at 2.95 s, short of the
            // next at 3.0 s, and the 0.2 s after it crosses that step.
            run(0.5f);
            EXPECT_EQ(director().spawnCount, c.producedAtLevel5 + 1) << "0.6 s apart now";
            run(0.2f);
            EXPECT_EQ(director().spawnCount, c.producedAtLevel5 + 2);
        }
        // Starting from ten, the remaining steps and the last wait need under 7 s at 0.6 s each.
        // The case of 22 is already past 20 and adds nothing.
        run(20);
        EXPECT_EQ(most, c.total);
        EXPECT_EQ(director().spawnCount, 0) << "the surge ended and reset its count";
        EXPECT_TRUE(director().isSurgeTimerRunning()) << "the next surge is timed";
    }
}

// The troublemaker's timer expiring while a surge starts waits 20 s more.
TEST_F(DevouringControllerTest, ASurgePostponesTheTroublemakerByTwentySeconds) {
    for (const bool surge : {false, true}) {
        SCOPED_TRACE(surge);
        director().GameOverSet();
        // A box still open from the case before would be read as a demand in the first frame, so
        // it is hidden and given time to go.
        hud().HideAskPanel();
        Run(0.6f);
        player().invincibleTime = 1e6f;
        director().StartTroublemaker();
        double demandAt = -1;
        const double t0 = engine.time().time;
        while (engine.time().time - t0 < 75 && demandAt < 0) {
            const double t = engine.time().time - t0;
            // The flag is held up over the whole window of 45 to 50 s in which the timer can
            // expire, and is down again well before the second try at 65 to 70 s. It is written
            // each frame because no surge is running to manage it.
            director().isChongchao = surge && t >= 44 && t <= 50.2;
            engine.Frame(kFrame);
            if (hud().ask->activeSelf()) demandAt = engine.time().time - t0;
        }
        director().isChongchao = false;
        EXPECT_GE(demandAt, surge ? 65 : 45);
        EXPECT_LE(demandAt, surge ? 70.1 : 50.1);
    }
}

TEST_F(DevouringControllerTest, PumpkinModeGivesSpawnLoopEnemiesPumpkinsNotTheSurge) {
    director().GameOverSet();
    director().isPumpkingMode = true;
    for (int i = 0; i < 5; ++i)
        director().SpawnItem(DevouringController::ItemType::Enemy, director().isPumpkingMode);
    // The surge's own way of spawning, called with pumpkin mode still on. It adds one plain enemy,
    // which makes six enemies with five pumpkins.
    director().SpawnEnemyBatch();
    int pumpkins = 0;
    for (int i = 0; i < director().object().childCount(); ++i)
        if (auto* e = director().object().GetChild(i)->GetComponent<EnemyControl>())
            pumpkins += e->isPumpking ? 1 : 0;
    EXPECT_EQ(5, pumpkins);
    EXPECT_EQ(6, EnemyCount());
}

TEST_F(DevouringControllerTest, SurgeDuringPumpkinModeWaitsAnother35Seconds) {
    director().InitGame();
    player().invincibleTime = 1e6f;
    // Stops just before 75 s, the earliest the surge timer can expire, so that pumpkin mode is
    // already on whenever it does within its 75 to 85 s.
    Run(74.0f);
    director().GenaratePumpkingMonster();
    Run(12.0f);  // past 85 s: the timer expired during pumpkin mode
    EXPECT_FALSE(engine.log().Contains("Surge starts"));
    director().StopPumpkingMode();
    // Brings the clock from 86 to 110 s, the earliest end of the second wait. The 11 s after it
    // reach 121 s, past the latest end at 85 + 35 = 120 s.
    Run(109.0f + 1 - 86.0f);
    EXPECT_FALSE(engine.log().Contains("Surge starts"));  // not before 75 + 35 s
    Run(11.0f);
    EXPECT_TRUE(engine.log().Contains("Surge starts"));
}

TEST_F(DevouringControllerTest, LossWhileTheSpawnCallIsPendingSpawnsOnceMoreThenStops) {
    director().InitGame();
    Run(0.5f);
    ASSERT_TRUE(director().IsInvoking("InitSpawn"));
    const int before = EnemyCount();
    director().ShowResult(false);
    // Covers what is left of the wait for the pending call, 2.5 s at the first level. The loss
    // does not cancel that call; it spawns, sees the match is over and sets spawnTag instead of
    // planning another.
    Run(3.0f);
    EXPECT_GT(EnemyCount(), before);  // one more batch behind the result screen
    EXPECT_TRUE(director().spawnTag);
    EXPECT_FALSE(director().IsInvoking("InitSpawn"));
    const int after = EnemyCount();
    Run(3.0f);
    EXPECT_LE(EnemyCount(), after);  // nothing new (some may walk off)

    // The surge and troublemaker timers were still waiting: they carry on, no flags.
    EXPECT_FALSE(director().chongchaoTag);
    EXPECT_FALSE(director().troubleTag);
    // A revive restarts just the loops whose flag says they stopped. Here that is the spawn loop;
    // the other two timers are still counting and are left alone.
    director().Reborn();
    EXPECT_TRUE(engine.log().Contains("继续普通生成"));
    EXPECT_FALSE(engine.log().Contains("继续冲超计时器"));
    EXPECT_FALSE(engine.log().Contains("继续捣蛋鬼111111111111"));
    EXPECT_TRUE(director().IsInvoking("InitSpawn"));
    EXPECT_TRUE(director().isSurgeTimerRunning());
}

TEST_F(DevouringControllerTest, TimersEndingAfterALossResumeOnRevive) {
    director().InitGame();
    director().ShowResult(false);
    // Past the latest end of both timers, 50 s for the troublemaker and 85 s for the surge. Under
    // the result screen each raises its flag in place of its event, and the revive lowers the flag
    // and times the event anew.
    Run(86.0f);
    EXPECT_TRUE(director().chongchaoTag);
    EXPECT_TRUE(director().troubleTag);
    EXPECT_FALSE(hud().ask->activeSelf());
    director().Reborn();
    EXPECT_TRUE(engine.log().Contains("继续冲超计时器"));
    EXPECT_TRUE(engine.log().Contains("继续捣蛋鬼111111111111"));
    EXPECT_FALSE(director().chongchaoTag);
    EXPECT_FALSE(director().troubleTag);
    EXPECT_TRUE(director().isSurgeTimerRunning());
    EXPECT_TRUE(director().isTroubleTimerRunning());
}

// The demand's box leaves with the loss and its countdown stands still under the result
// screen; a revive brings both back with the time that was left, and it runs out as usual.
TEST_F(DevouringControllerTest, AnOpenDemandWaitsOutTheResultScreenAndSurvivesARevive) {
    OpenDemand();
    Run(2.5f);
    EXPECT_EQ("13s", hud().countdownLabel->text);
    director().ShowResult(false);
    // More than the 12.5 s left, so a countdown that kept running behind the result screen would
    // end here and enter the punishment.
    Run(16.0f);
    EXPECT_FALSE(hud().ask->activeSelf()) << "no demand box over the result screen";
    EXPECT_TRUE(director().isCountdownRunning());
    EXPECT_NEAR(director().currentTime, 12.5f, 0.05f);
    // The flag is up although the countdown still exists: it tells the revive that there is a
    // demand to bring back.
    EXPECT_TRUE(director().troubleTag);
    EXPECT_FALSE(engine.log().Contains("进入捣蛋鬼模式！！！！！！！"));

    player().invincibleTime = 1e6f;
    director().Reborn();
    Run(0.6f);
    EXPECT_TRUE(hud().ask->activeSelf());
    EXPECT_EQ("12s", hud().countdownLabel->text);
    // Of the 12.5 s kept, 0.6 s went by after the revive, and this leaves 0.4 s. The next 0.6 s
    // cross the end.
    Run(11.5f);
    EXPECT_FALSE(engine.log().Contains("进入捣蛋鬼模式！！！！！！！"));
    Run(0.6f);
    EXPECT_TRUE(engine.log().Contains("进入捣蛋鬼模式！！！！！！！"));
    EXPECT_EQ("0s", hud().countdownLabel->text);
}

TEST_F(DevouringControllerTest, ANewMatchStartsFromAClearArenaAtLevelOne) {
    SetLevel(5);
    player().experience = 150;
    PlaceEnemy(3, {1, 3, 3});
    PlaceApple({-1, 3, 3});
    director().InitGame();
    Run(3.0f);
    director().ShowResult(false);
    gm().StartGame();  // back home and start again: Finish straight to Playing
    EXPECT_EQ(GameState::Playing, gm().State);
    director().Reset();
    // Removed objects stay among the children until a frame ends them, and the walk below does not
    // skip those marked for destruction.
    engine.Frame(kFrame);
    EXPECT_EQ(0, EnemyCount());
    for (int i = 0; i < director().object().childCount(); ++i)
        EXPECT_EQ(nullptr, director().object().GetChild(i)->GetComponent<AppleControl>());
    EXPECT_EQ(1, player().level);
    EXPECT_EQ(0, player().experience);
    EXPECT_EQ(3, player().hp);
    EXPECT_FALSE(director().IsInvoking("InitSpawn"));
    Settle();
    EXPECT_EQ("Monster_1", player().model()->name());
}

TEST_F(DevouringControllerTest, MeteorClearEatsEveryEnemyAndLeavesApples) {
    for (int i = 0; i < 4; ++i) PlaceEnemy(1 + i, {-1.5f + static_cast<float>(i), 3, 3});
    ObjectRef apple(PlaceApple({1.5f, -3, -3}).object());
    director().Clear();
    // The meteor takes its time: nothing is eaten at 0.4 s and everything by 0.6 s.
    Run(0.4f);
    EXPECT_EQ(4, EnemyCount());
    Run(0.2f);
    EXPECT_EQ(0, EnemyCount());
    EXPECT_EQ(4, player().killNum);
    // The cleared enemies count as eaten by the player, with full experience: 1, 2, 4 and 6 for
    // levels 1 to 4, 13 in all.
    EXPECT_EQ(1 + 2 + 4 + 6, player().experience);
    EXPECT_TRUE(apple);
}

TEST_F(DevouringControllerTest, GameOverSetRemovesEnemiesAndApplesButNotThePlayer) {
    PlaceEnemy(2, {1, 3, 3});
    PlaceApple({-1, 3, 3});
    director().InitGame();
    director().GameOverSet();
    engine.Frame(kFrame);
    EXPECT_EQ(0, EnemyCount());
    EXPECT_FALSE(director().IsInvoking());
    EXPECT_FALSE(director().isTroubleTimerRunning());
    EXPECT_NE(nullptr, player().model());
    // The player's model outlasts GameOverSet and goes with this separate call, once a frame has
    // passed.
    director().ClearResource();
    engine.Frame(kFrame);
    EXPECT_EQ(nullptr, player().model());
}

// The lists the contact checks and the HUD walk stand for the children: after every way a
// member comes or goes, before and after the frame ends the destroyed, they list exactly the
// enemies and apples a walk over the children finds, in the same order.
TEST_F(DevouringControllerTest, TheArenasListsAreItsEnemiesAndApplesInChildOrder) {
    // Made before the enemies, so it comes earlier among the children. When it later becomes an
    // enemy it has to enter the list ahead of the others; adding it at the end would break the
    // order.
    SceneObject& older = engine.scene().CreateObject("Older", &director().object());
    EnemyControl& a = PlaceEnemy(1, {-2, 3, 3});
    AppleControl& b = PlaceApple({-1, 3, 3});
    EnemyControl& c = PlaceEnemy(2, {1, 3, 3});
    AppleControl& d = PlaceApple({2, 3, 3});
    EnemyControl& e = PlaceEnemy(3, {2, -3, -3});
    SceneObject& elsewhere = engine.scene().CreateObject("Elsewhere");
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Applied one after another to the same arena, so their order matters: e and d have to be
    // there until the last two changes use them.
    const Change changes[] = {
        {"nothing", [] {}},
        {"an enemy's object destroyed", [&] { a.object().Destroy(); }},
        {"an apple's component destroyed on its own", [&] { b.Destroy(); }},
        {"an enemy moved under another parent", [&] { c.object().SetParent(&elsewhere); }},
        {"an older child made an enemy", [&] { older.AddComponent<EnemyControl>(); }},
        {"an enemy and an apple spawned",
         [&] {
             PlaceEnemy(1, {-2, -3, -3});
             PlaceApple({0, -3, -3});
         }},
        {"an enemy eaten", [&] { player().Eat(e, false); }},
        {"an apple collected", [&] { player().Eat(d, false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // Checked once before a frame runs, while destroyed members are still waiting to end, and
        // again afterwards when they are gone.
        EXPECT_EQ(AmongChildren<EnemyControl>(), Listed(director().enemies()));
        EXPECT_EQ(AmongChildren<AppleControl>(), Listed(director().apples()));
        Run(1.0f);  // the destroyed end, their memory and slots serve the next spawns
        EXPECT_EQ(AmongChildren<EnemyControl>(), Listed(director().enemies()));
        EXPECT_EQ(AmongChildren<AppleControl>(), Listed(director().apples()));
    }
    EXPECT_EQ(2u, director().enemies().size());  // the older child and the new spawn
}

// A member that left the arena but still stands on the player, before the frame ends it, is
// neither eaten nor does it hurt.
TEST_F(DevouringControllerTest, AnEnemyThatLeftTheArenaIsNotTouched) {
    SceneObject& elsewhere = engine.scene().CreateObject("Elsewhere");
    struct Leave {
        const char* what;
        int level;
        std::function<void(EnemyControl&)> apply;
    };
    const Leave leaves[] = {
        {"its component destroyed, smaller", 1, [](EnemyControl& e) { e.Destroy(); }},
        {"its component destroyed, bigger", 3, [](EnemyControl& e) { e.Destroy(); }},
        {"moved under another parent, smaller", 1,
         [&](EnemyControl& e) { e.object().SetParent(&elsewhere); }},
        {"moved under another parent, bigger", 3,
         [&](EnemyControl& e) { e.object().SetParent(&elsewhere); }},
    };
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.what);
        // Placed right on the player, so contact is certain if the enemy still counts. The smaller
        // one would be eaten and the bigger one would cost a heart.
        EnemyControl& enemy = PlaceEnemy(leave.level, {0.05f, 0.05f, 0});
        leave.apply(enemy);
        Run(0.1f);
        // The player is not reset between the four cases, so a single kill or hit in one of them
        // would show in all that follow.
        EXPECT_EQ(0, player().killNum);
        EXPECT_EQ(0, player().experience);
        EXPECT_EQ(PlayerControl::kMaxHp, player().hp);
    }
}

}  // namespace
}  // namespace devour
