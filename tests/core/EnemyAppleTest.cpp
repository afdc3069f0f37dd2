/*
 * Drives enemies, pumpkins and apples through the match fixture and checks their movement,
 * contacts, removal and scaling, along with the labels and bar that follow. A test places its
 * objects, advances time with a direct Move, single frames or Run, and then reads the state left
 * behind. An ObjectRef is taken before the step that may remove an object and is tested as a bool
 * afterwards, because the plain reference must not be used once the object is gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/MonsterData.h"
#include "runtime/render/TextMesh.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "tests/core/MatchFixture.h"

namespace devour {
namespace {

class EnemyAppleTest : public testing_support::MatchFixture {};

TEST_F(EnemyAppleTest, EnemyLeavesPastTheMirrorOfItsEntry) {
    EnemyControl& enemy = PlaceEnemy(5, {-8, 3, 3});
    ObjectRef ref(enemy.object());
    EXPECT_FLOAT_EQ(8, enemy.targetPosX);
    EXPECT_EQ(1, enemy.direction);
    // The experience lookup runs one below the level: this level 5 enemy matches entry 4.
    EXPECT_EQ(MonsterData::GetMonsterExp(4), enemy.experience);
    EXPECT_GE(enemy.moveSpeed, 0.2f);
    EXPECT_LE(enemy.moveSpeed, 0.6f);
    enemy.StartMoving();
    // The speed varies between 0.2 and 0.6, so the time is worked back from the distance. From -8,
    // a path of 7.99 + 8 = 15.99 stops just short of the target at 8; the further 0.1 below
    // carries it to about 8.09, and only then may the object go.
    enemy.Move((7.99f + 8) / (enemy.moveSpeed));
    engine.Frame(kFrame);
    ASSERT_TRUE(ref);
    enemy.Move(0.1f / enemy.moveSpeed);
    engine.Frame(kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyAppleTest, EnemyFromTheRightFacesLeftAndWaitsBeforeWalking) {
    SceneObject& e =
        engine.scene().Instantiate(director().monstersPrefabs[2], &director().object(), false);
    // The position is set before Init, as the facing depends on the side of entry: x = 6 gives -1.
    e.transform().SetPosition({6, 1, 1});
    e.SetActive(true);
    auto& enemy = e.AddComponent<EnemyControl>();
    enemy.Init(3, false, false);
    EXPECT_EQ(-1, enemy.direction);
    EXPECT_LT(enemy.animator()->transform().localScale().x, 0);
    EXPECT_EQ("LV 3", e.Find("LevelText/Canvas/Text")->GetComponent<TextMesh>()->text);
    EXPECT_FALSE(e.Find("Guangquan")->activeSelf());
    EXPECT_FALSE(e.Find("HP_Bar")->activeSelf());
    EXPECT_TRUE(e.Find("shadow")->activeSelf());
    Run(1.6f);
    EXPECT_TRUE(enemy.isMoving);
    EXPECT_LT(e.transform().position().x, 6);
}

TEST_F(EnemyAppleTest, PumpkinPopPlaysAnEffectAndTheEnemyStays) {
    EnemyControl& enemy = PlaceEnemy(4, {2, 2, 2}, true);
    ObjectRef ref(enemy.object());
    const int before = director().object().childCount();
    enemy.Hurt(false);
    engine.Frame(kFrame);
    EXPECT_TRUE(ref);
    EXPECT_EQ(before + 1, director().object().childCount());  // the hit effect joined the arena
    SceneObject* fx = director().object().GetChild(director().object().childCount() - 1);
    EXPECT_EQ("EffectControl", fx->name());
    const Vector3 h = ref->Find("HeightRef")->transform().localPosition();
    EXPECT_NEAR(2 + h.y, fx->transform().position().y, 1e-4f);
    EXPECT_FLOAT_EQ(90, fx->transform().position().z);
    enemy.Hurt(true);
    engine.Frame(kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyAppleTest, AppleCounterGoesUpWhenItsFlightEnds) {
    hud().appleLabel->text = "7";
    AppleControl& apple = PlaceApple({1.5f, 2, 2});
    ObjectRef ref(apple.object());
    EXPECT_FALSE(ref->GetChild(3)->activeSelf());
    apple.BeCollected();
    EXPECT_TRUE(ref->GetChild(3)->activeSelf());
    EXPECT_FALSE(ref->GetChild(2)->activeSelf());
    EXPECT_FALSE(apple.CanBeEaten());
    // The flight ends somewhere between 0.5 and 1.2 seconds after collection; the label must hold
    // its old value until then.
    Run(0.5f);
    EXPECT_EQ("7", hud().appleLabel->text);
    Run(0.7f);
    EXPECT_EQ("8", hud().appleLabel->text);
    EXPECT_FALSE(ref);
}

// A death in the half second after contacts: the enemies' contact resets, the apple's and the
// star's flights run on, so after the revive every enemy can be met again, the apple is counted
// and gone, and the bar shows the experience earned.
TEST_F(EnemyAppleTest, ADeathLeavesNothingHalfDone) {
    EnemyControl& big = PlaceEnemy(3, {0, 0, 0});
    EnemyControl& pumpkin = PlaceEnemy(1, {0, 0, 0}, true);
    ObjectRef small(PlaceEnemy(1, {0, 0, 0}).object());
    Run(0.05f);
    ASSERT_EQ(player().hp, 2);
    // These flags must be set now, or finding them cleared after the death would prove nothing.
    ASSERT_TRUE(big.isCheckingEnter);
    ASSERT_TRUE(pumpkin.isCheckingEnter);
    ASSERT_FALSE(small) << "eaten, its star on the way to the bar";
    ASSERT_EQ(player().experience, 1);
    AppleControl& apple = PlaceApple({1.5f, 2, 2});
    ObjectRef flying(apple.object());
    apple.BeCollected();
    Run(0.1f);

    // Invincibility left from the contact above could swallow the hit, and with one hit point a
    // single Hurt ends the match.
    player().invincibleTime = 0;
    player().hp = 1;
    player().Hurt();
    ASSERT_EQ(gm().State, GameState::Finish);
    Run(1.5f);
    EXPECT_FALSE(big.isCheckingEnter);
    EXPECT_FALSE(pumpkin.isCheckingEnter);
    EXPECT_FALSE(pumpkin.isPumpking) << "a popped pumpkin is a plain enemy";
    EXPECT_FALSE(flying) << "the apple reached the counter";
    EXPECT_EQ(hud().appleLabel->text, "1");
    // The bar shows the share of the current level's span: 2 points gained out of 3 would fill
    // 0.667 and read 66%, since the cast to int drops the fraction.
    const float span = static_cast<float>(player().nextLevelExp - player().currentLevelExp);
    const float earned = static_cast<float>(player().experience - player().currentLevelExp) / span;
    ASSERT_GT(earned, 0);
    EXPECT_NEAR(hud().expBar->fillAmount, earned, 1e-4f);
    EXPECT_EQ(hud().percentLabel->text, std::to_string(static_cast<int>(earned * 100)) + "%");

    director().Reborn();
    Run(0.05f);
    EXPECT_TRUE(big.isCheckingEnter) << "met again after the revive";
    EXPECT_EQ(player().hp, 3) << "still invincible after the revive";
}

TEST_F(EnemyAppleTest, AppleGrowsWithThePlayer) {
    AppleControl& apple = PlaceApple({1.5f, 2, 2});
    const Vector3 base = AppleControl::baseScale();
    Run(1.0f);
    // Both expected factors fit 1 + level / 8: 1.125 at level 1 and 1.5 at level 4.
    EXPECT_NEAR(base.x * 1.125f, apple.originalScale().x, 1e-5f);
    SetLevel(4);  // the rebuild tells every apple the new growth factor
    EXPECT_NEAR(base.x * 1.5f, apple.originalScale().x, 1e-5f);
}

}  // namespace
}  // namespace devour
