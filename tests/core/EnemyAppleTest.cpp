#include <gtest/gtest.h>

#include "core/MonsterData.h"
#include "runtime/render/TextMesh.h"
#include "runtime/skeleton/SkeletonAnimation.h"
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
    EXPECT_EQ(MonsterData::GetMonsterExp(4), enemy.experience);
    EXPECT_GE(enemy.moveSpeed, 0.2f);
    EXPECT_LE(enemy.moveSpeed, 0.6f);
    enemy.StartMoving();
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
    Run(0.5f);
    EXPECT_EQ("7", hud().appleLabel->text);
    Run(0.7f);
    EXPECT_EQ("8", hud().appleLabel->text);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyAppleTest, DeathStopsAnAppleInFlightAndTheArenaRemovesIt) {
    AppleControl& apple = PlaceApple({1.5f, 2, 2});
    ObjectRef ref(apple.object());
    apple.BeCollected();
    Run(0.3f);
    const Vector3 at = ref->transform().position();
    player().hp = 1;
    player().Hurt();  // the death kills every tween
    Run(1.0f);
    ASSERT_TRUE(ref);
    EXPECT_EQ(at, ref->transform().position());
    EXPECT_FALSE(apple.CanBeEaten());
    EXPECT_EQ("0", hud().appleLabel->text);
    director().GameOverSet();
    engine.Frame(kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyAppleTest, AppleGrowsWithThePlayer) {
    AppleControl& apple = PlaceApple({1.5f, 2, 2});
    const Vector3 base = AppleControl::baseScale();
    Run(1.0f);
    EXPECT_NEAR(base.x * 1.125f, apple.originalScale().x, 1e-5f);
    SetLevel(4);  // the rebuild tells every apple the new growth factor
    EXPECT_NEAR(base.x * 1.5f, apple.originalScale().x, 1e-5f);
}

}  // namespace
}  // namespace devour
