/*
 * Drives the player through a real match scene and checks contacts, experience and levels, combos,
 * hits, trial, rebirth and the rebuild of its model. Tests either run frames, so the match makes
 * its own contact checks, or call a check directly to see the state before another frame passes.
 * Changing level starts a shrink and a grow-in during which isUp locks out contacts, so a test
 * settles before it goes on. Timings are counted from the last hit, bite or rebuild.
 */
#include "core/PlayerControl.h"

#include <gtest/gtest.h>

#include "core/MatchPanels.h"
#include "core/MonsterData.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/Camera.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Label.h"
#include "services/ObjectPoolManager.h"
#include "tests/core/MatchFixture.h"

namespace devour {
namespace {

using testing_support::MatchFixture;

class PlayerControlTest : public MatchFixture {};

// One meeting of player and enemy with its outcome; hpAfter counts down from the 3 hit points of a
// fresh match.
struct ContactCase {
    int playerLevel;
    int enemyLevel;
    bool eaten;
    int hpAfter;
};

TEST_F(PlayerControlTest, SameOrLowerLevelIsEatenHigherHurts) {
    const ContactCase cases[] = {
        {3, 3, true, 3}, {3, 1, true, 3}, {2, 3, false, 2}, {1, 12, false, 2}};
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "player " << c.playerLevel << " enemy " << c.enemyLevel);
        // The expected hit points and kill count are those of a new match, so what the previous
        // case left behind has to be cleared first.
        director().Reset();
        Settle();
        SetLevel(c.playerLevel);
        // Read after SetLevel, which overwrites the experience with the level's starting value.
        const int expBefore = player().experience;
        EnemyControl& enemy = PlaceEnemy(c.enemyLevel, {0.05f, 0.05f, 0});
        // The enemy may be destroyed by the contact, so the test asks this reference, which then
        // reads as empty, and leaves the plain C++ reference alone.
        ObjectRef ref(enemy.object());
        Run(0.1f);
        EXPECT_EQ(c.eaten, !ref);
        EXPECT_EQ(c.hpAfter, player().hp);
        EXPECT_EQ(c.eaten ? expBefore + MonsterData::GetMonsterExp(c.enemyLevel - 1) : expBefore,
                  player().experience);
        EXPECT_EQ(c.eaten ? 1 : 0, player().killNum);
    }
}

// isCheckingEnter marks an enemy whose touch has been handled and which waits half a second for
// its next test. With the hit at about 0 s, re-tests fall near 0.5, 1.0, 1.5 and 2.0 s under the
// shield, and the one at 2.5 s costs the second hit point.
TEST_F(PlayerControlTest, HigherEnemyIsRetestedAfterHalfASecondAndInvincibilityBlocksHurt) {
    SetLevel(2);
    EnemyControl& enemy = PlaceEnemy(3, {0.05f, 0.05f, 0});
    Ref<EnemyControl> ref(enemy);
    Run(0.1f);
    EXPECT_EQ(2, player().hp);
    EXPECT_TRUE(ref->isCheckingEnter);
    Run(0.5f);  // the reset ran, the enemy is tested again, but the 2 s shield holds
    EXPECT_EQ(2, player().hp);
    EXPECT_TRUE(ref->isCheckingEnter);
    Run(1.2f);  // 1.8 s after the hit: re-tests every 0.5 s are still shielded
    EXPECT_EQ(2, player().hp);
    Run(0.8f);  // the first re-test after the 2 s shield (at 2.5 s) hurts
    EXPECT_EQ(1, player().hp);
}

TEST_F(PlayerControlTest, ContactResetRunsInRealTimeWhilePaused) {
    SetLevel(2);
    Ref<EnemyControl> ref(PlaceEnemy(3, {0.05f, 0.05f, 0}));
    player().CheckEnemyContacts();
    EXPECT_TRUE(ref->isCheckingEnter);
    // With game time stopped, the half-second reset still has to come within 0.6 s of frames. The
    // enemy still overlaps the player, so the flag also shows that no new contact is made during
    // the pause.
    engine.SetTimeScale(0);
    Run(0.6f);
    EXPECT_FALSE(ref->isCheckingEnter);
}

// hpAfterPop is the value right after the pumpkin bursts. The pumpkin saves the enemy from being
// eaten but does not spare the player: level 2 touching level 3 still drops from 3 to 2.
struct PumpkinCase {
    int playerLevel;
    int enemyLevel;
    int hpAfterPop;
};

TEST_F(PlayerControlTest, PumpkinAbsorbsTheFirstTouch) {
    const PumpkinCase cases[] = {{3, 2, 3}, {2, 3, 2}};
    for (const PumpkinCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "player " << c.playerLevel << " enemy " << c.enemyLevel);
        director().Reset();
        Settle();
        SetLevel(c.playerLevel);
        const int expBefore = player().experience;
        EnemyControl& enemy = PlaceEnemy(c.enemyLevel, {0.05f, 0.05f, 0}, true);
        Ref<EnemyControl> ref(enemy);
        ASSERT_TRUE(enemy.pumpking->activeSelf());
        // Called directly, so the state just after the touch can be read before a frame changes
        // it.
        player().CheckEnemyContacts();
        ASSERT_TRUE(ref);
        EXPECT_FALSE(ref->pumpking->activeSelf());
        EXPECT_EQ(expBefore, player().experience);
        EXPECT_EQ(c.hpAfterPop, player().hp);
        // The pumpkin object is hidden at once, but the flag stays set until the contact reset
        // half a second later. Until then the enemy still counts as a pumpkin one.
        EXPECT_TRUE(ref->isPumpking);
        ref->transform().SetPosition({3, 3, 0});  // out of reach while the flags clear
        Run(0.55f);
        ASSERT_TRUE(ref);
        EXPECT_FALSE(ref->isPumpking);
        EXPECT_FALSE(ref->isCheckingEnter);
    }
    // The lower one is now an ordinary enemy: the next touch eats it.
    director().Reset();
    Settle();
    SetLevel(3);
    Ref<EnemyControl> low(PlaceEnemy(2, {0.05f, 0.05f, 0}, true));
    player().CheckEnemyContacts();
    // The flags clear after 0.5 s and the enemy is still in reach, so the remaining frames make
    // the second touch.
    Run(0.55f);
    EXPECT_FALSE(low);
    // SetLevel(3) starts at target index 2, and a level-2 enemy is worth the entry at index 1; the
    // tables are indexed by level minus one.
    EXPECT_EQ(MonsterData::GetMonsterTargetExp(2) + MonsterData::GetMonsterExp(1),
              player().experience);
}

// A level-1 enemy gives 1 point, so 24 becomes 25, the step from level 2 to 3. The level-up is
// published first, with a zero position, and then the bite itself with the place of the enemy.
TEST_F(PlayerControlTest, ThresholdEatPublishesTwiceAndRaisesOneLevel) {
    SetLevel(2);
    player().experience = 24;
    RecordExpEvents();
    EnemyControl& enemy = PlaceEnemy(1, {0.05f, 0.05f, 0});
    // Copied before the contact, because the enemy is eaten by it.
    const Vector3 at = enemy.transform().position();
    player().CheckEnemyContacts();
    EXPECT_EQ(25, player().experience);
    EXPECT_EQ(3, player().level);
    ASSERT_EQ(2u, events.size());
    EXPECT_TRUE(events[0].levelUp);
    EXPECT_EQ(Vector3::Zero(), events[0].position);
    EXPECT_FALSE(events[1].levelUp);
    EXPECT_FALSE(events[1].immediate);
    EXPECT_EQ(at, events[1].position);
    EXPECT_TRUE(player().isUp);

    // Two thresholds crossed by one eat: one level now, the next at the next eat.
    Settle();
    player().experience = 99;  // level 3 -> 4 at 50, 4 -> 5 at 100
    // Eat is called directly, so the enemy can stand out of reach. The player is still level 3
    // with 99 points, and this bite also passes 100, yet the level rises by one step.
    player().Eat(PlaceEnemy(3, {3, 3, 0}), true);
    EXPECT_EQ(4, player().level);
    // The first evolution has to finish before the next bite.
    Settle();
    player().Eat(PlaceEnemy(1, {3, 3, 0}), true);
    EXPECT_EQ(5, player().level);
}

// 9990 plus the 50 of a level-12 enemy makes 10040. There is no level above 12, so the level stays
// and the match finishes instead.
TEST_F(PlayerControlTest, FullBarAtLevelTwelveWins) {
    SetLevel(12);
    player().experience = 9990;
    PlaceEnemy(12, {0.05f, 0.05f, 0});
    player().CheckEnemyContacts();
    EXPECT_EQ(10040, player().experience);
    EXPECT_EQ(GameState::Finish, gm().State);
    EXPECT_EQ(12, player().level);
}

// The calls come at 0, 1.0, 2.1 and 4.2 s. The second falls within the 2 s shield of the first, so
// three of the four count and bring the player from 3 hit points to 0.
TEST_F(PlayerControlTest, ThreeSpacedHitsKillAndCloseHitsAreIgnored) {
    player().Hurt();
    EXPECT_EQ(2, player().hp);
    Run(1.0f);
    player().Hurt();  // within 2 s: ignored
    EXPECT_EQ(2, player().hp);
    Run(1.1f);
    player().Hurt();
    EXPECT_EQ(1, player().hp);
    EXPECT_FALSE(player().isDead);
    Run(2.1f);
    player().Hurt();
    EXPECT_EQ(0, player().hp);
    EXPECT_TRUE(player().isDead);
    EXPECT_EQ(GameState::Finish, gm().State);
    // The hit-point pips follow hp.
    SceneObject* bg = player().model()->Find("HP_Bar/Canvas/BG");
    ASSERT_NE(nullptr, bg);
    for (int i = 0; i < bg->childCount(); ++i) EXPECT_FALSE(bg->GetChild(i)->activeSelf());
}

TEST_F(PlayerControlTest, ComboWindowsAndStandStill) {
    // Moving (a finger down): the window alone ends the combo, 20 s after the last bite.
    player().isMoving = true;
    for (int i = 0; i < 10; ++i) {
        player().AddCombo();
        Run(1.0f);
    }
    EXPECT_EQ(10, player().comboCounts);
    EXPECT_TRUE(hud().combo->activeSelf());
    EXPECT_EQ("X10", hud().comboCountLabel->text);
    player().touchOverTime = 1000;  // keep the stand-still allowance out of this part
    // The loop already ran 1 s after the tenth bite, so this reaches 19.5 s, inside the window,
    // and the next second reaches 20.5 s, past it.
    Run(18.5f);
    EXPECT_EQ(10, player().comboCounts);
    Run(1.0f);
    EXPECT_EQ(0, player().comboCounts);
    EXPECT_FALSE(hud().combo->activeSelf());
    // The best combo outlives the end of the running one.
    EXPECT_EQ(10, player().maxCombo);

    // +2 s per bite, capped at 20.
    player().AddCombo();
    EXPECT_FLOAT_EQ(20, player().comboTime);
    Run(5.0f);
    player().AddCombo();
    // 20 less the 5 s that passed plus 2 for the bite gives 17; the tolerance covers the summing
    // of frame times.
    EXPECT_NEAR(17, player().comboTime, 0.05f);

    // Standing still: it ends 3 s later.
    player().isMoving = false;
    // The window now holds about 19 s, so it cannot be what ends the combo 3 s later.
    player().AddCombo();
    Run(2.9f);
    EXPECT_EQ(3, player().comboCounts);
    Run(0.2f);
    EXPECT_EQ(0, player().comboCounts);
}

// The trial lifts the player to level 12 for 20 s. When it runs out, the level is worked out from
// the experience held at that moment: 700 points give level 8. A shield is running afterwards.
TEST_F(PlayerControlTest, TrialEndPicksTheReachedLevel) {
    player().TryMax();
    EXPECT_EQ(12, player().level);
    EXPECT_TRUE(hud().tryCountdownLabel->object().activeSelf());
    Run(1.0f);
    EXPECT_EQ("00:19s", hud().tryCountdownLabel->text);
    player().experience = 700;
    // Together with the first second this makes 20.1 s, just past the end of the trial.
    Run(19.1f);
    EXPECT_EQ(8, player().level);
    EXPECT_FALSE(hud().tryCountdownLabel->object().activeSelf());
    EXPECT_GT(player().invincibleTime, 1.0f);
}

TEST_F(PlayerControlTest, LuckyWheelLevelUpSetsTheLevelsExperience) {
    player().experience = 3;
    // A granted level replaces the experience instead of adding to it: 3 becomes 100, where level
    // 5 begins, and the bar then runs from 100 to 200.
    player().LevelUp(5);
    EXPECT_EQ(5, player().level);
    EXPECT_EQ(100, player().experience);
    EXPECT_EQ(100, player().currentLevelExp);
    EXPECT_EQ(200, player().nextLevelExp);
}

TEST_F(PlayerControlTest, RebornKeepsLevelAndScore) {
    SetLevel(4);
    player().experience = 77;
    player().killNum = 9;
    player().maxCombo = 5;
    for (int i = 0; i < 3; ++i) {
        player().Hurt();
        // Longer than the 2 s shield, so the following hit counts.
        Run(2.1f);
    }
    ASSERT_TRUE(player().isDead);
    director().Reborn();
    EXPECT_EQ(GameState::Playing, gm().State);
    EXPECT_FALSE(player().isDead);
    EXPECT_EQ(3, player().hp);
    // No frame has run since the rebirth, so the 3 s shield can be compared at its full length.
    EXPECT_FLOAT_EQ(3, player().invincibleTime);
    EXPECT_EQ(4, player().level);
    EXPECT_EQ(77, player().experience);
    EXPECT_EQ(9, player().killNum);
    EXPECT_EQ(5, player().maxCombo);
}

// isUp is released when the grow-in ends, so a tween killed halfway must still finish that work;
// otherwise the player would stay locked out of contacts.
TEST_F(PlayerControlTest, GrowInKilledByEveryTweenStillReleasesTheLock) {
    player().level = 2;
    player().UpdatePlayer(false);
    Run(0.35f);  // the shrink is over; the grow-in runs
    ASSERT_TRUE(player().isUp);
    engine.Use<TweenManager>().KillAll();
    // Checked without another frame: the kill itself must clear the lock and put the model at its
    // final scale.
    EXPECT_FALSE(player().isUp);
    EXPECT_NEAR(player().currentScale(), player().model()->transform().localScale().x, 1e-5f);
}

// Throwing tomatoes must not stop the tweens of the evolution. Lock and camera zoom have to end on
// time, with the level-2 view at 3.84 * 1.25 = 4.8.
TEST_F(PlayerControlTest, TomatoesDuringAGrowInLeaveTheEvolutionAlone) {
    player().level = 2;
    player().UpdatePlayer(false);
    Run(0.4f);
    ASSERT_TRUE(player().isUp);
    hud().ThrowTomatoes();
    Run(0.3f);
    EXPECT_FALSE(player().isUp);
    EXPECT_NEAR(3.84f * 1.25f, Camera::Main(engine)->orthographicSize,
                1e-4f);  // the zoom finished too
}

TEST_F(PlayerControlTest, ShrinkKilledByEveryTweenStillBuildsTheNewModel) {
    player().level = 3;
    player().UpdatePlayer(false);
    // Still inside the shrink, before the new model exists. The kill must not lose the step that
    // builds it.
    Run(0.1f);
    engine.Use<TweenManager>().KillAll();
    Settle();
    EXPECT_FALSE(player().isUp);
    EXPECT_EQ("Monster_3", player().model()->name());
}

TEST_F(PlayerControlTest, RebuildWithoutAPooledEffectStillBuildsTheModel) {
    // Without the pool manager no effect is handed out.
    ObjectPoolManager::Instance()->object().Destroy();
    engine.Frame(kFrame);
    ASSERT_EQ(nullptr, ObjectPoolManager::Instance());
    SetLevel(6);
    ASSERT_NE(nullptr, player().model());
    EXPECT_EQ("Monster_6", player().model()->name());
    EXPECT_FALSE(player().isUp);
    // Contacts need the collider, so it has to be fitted to the new model even when no effect was
    // handed out.
    EXPECT_NE(nullptr, player().model()->GetComponent<BoxCollider2D>());
}

// A collected apple stops being edible at once, while its object lives on for a moment. It raises
// the combo but gives no experience, and the counter on the HUD is checked after the object is
// gone.
TEST_F(PlayerControlTest, AppleIsCollectedWithoutExperience) {
    AppleControl& apple = PlaceApple({0.05f, 0.2f, 0});
    Ref<AppleControl> ref(apple);
    player().CheckAppleContacts();
    EXPECT_FALSE(ref->CanBeEaten());
    EXPECT_EQ(0, player().experience);
    EXPECT_EQ(1, player().comboCounts);
    Run(1.2f);
    EXPECT_FALSE(ref);
    EXPECT_EQ("1", hud().appleLabel->text);
}

// Paused state and evolution lock are tried in turn, with no frame in between that could make its
// own check. The last call, with both lifted, shows that the enemy was in reach all along.
TEST_F(PlayerControlTest, NoContactWhileLockedOrNotPlaying) {
    EnemyControl& enemy = PlaceEnemy(1, {0.05f, 0.05f, 0});
    Ref<EnemyControl> ref(enemy);
    gm().State = GameState::Pause;
    player().CheckEnemyContacts();
    EXPECT_TRUE(ref);
    EXPECT_FALSE(ref->isCheckingEnter);
    gm().State = GameState::Playing;
    player().isUp = true;
    player().CheckEnemyContacts();
    EXPECT_FALSE(ref->isCheckingEnter);
    player().isUp = false;
    player().CheckEnemyContacts();
    EXPECT_EQ(1, player().killNum);
}

TEST_F(PlayerControlTest, WinAndLossInTheSameFrameKeepTheFirst) {
    std::vector<bool> shown;
    // The real result panel is replaced by a recorder. It holds the local vector by reference, so
    // it may run only while this test is active.
    engine.Use<MatchPanels>().showResult = [&shown](bool isWin) {
        shown.push_back(isWin);
        return true;
    };
    // The player reaches the finish line and loses its last hit point in one contact check.
    SetLevel(12);
    player().experience = 9990;
    player().hp = 1;
    PlaceEnemy(12, {0.05f, 0.05f, 0});
    director().ShowResult(true);
    // The match is already finished, so the second result must neither reach the panel nor change
    // the state.
    director().ShowResult(false);
    EXPECT_EQ(GameState::Finish, gm().State);
    ASSERT_EQ(1u, shown.size());
    EXPECT_TRUE(shown[0]);
}

}  // namespace
}  // namespace devour
