/*
 * Follows the pooled flash effect from the moment it is taken until it returns, for a level-up,
 * for a hit on an enemy and for a direct call. A small skeleton with known clip lengths stands
 * behind the effect, so the waits can be set just before and after a clip's end. The idle count of
 * the pool shows whether an effect is out.
 */
#include "effects/EffectControl.h"

#include <gtest/gtest.h>

#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "scene/GameScene.h"
#include "services/ObjectPoolManager.h"

namespace devour {
namespace {

constexpr float kFrame = 1.0f / 60;
// Both clips play once, "up" for 0.6 s and "die" for 0.4 s at normal speed; the waits in the tests
// depend on these lengths.
constexpr const char* kEffectSkeleton = R"({
  "name": "effect",
  "bones": [{"name": "root"}],
  "slots": [{"name": "flash", "bone": "root", "display": "FX/burst_ring"}],
  "animations": {"up": {"duration": 0.6, "playCount": 1}, "die": {"duration": 0.4, "playCount": 1}}
})";

class EffectControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        // Added before the scene is built, so the skeleton is already in the library when the
        // scene's objects are made.
        engine.Use<SkeletonLibrary>().Add(
            "effect", SkeletonData::Parse(kEffectSkeleton, "effect", &engine.log()));
        ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "match"}));
        Run(1.0f);
        GameManager::Instance()->State = GameState::Playing;
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame; plain truncation could lose one when the
        // quotient falls just below a whole number.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Frame(kFrame);
    }
    int Idle() { return ObjectPoolManager::Instance()->GetPoolSize(EffectControl::effectName); }
    Engine engine;
};

TEST_F(EffectControlTest, LevelUpFlashPlaysOnceAndGoesBackToThePool) {
    const int idle = Idle();
    ASSERT_GT(idle, 0);
    PlayerControl& player = *PlayerControl::Instance();
    player.level = 2;
    player.UpdatePlayer(false);
    Run(0.35f);  // shrink done: the rebuild took an effect
    EXPECT_EQ(idle - 1, Idle());
    // The effect was attached last, so it is the player's last child.
    SceneObject* fx = player.object().GetChild(player.object().childCount() - 1);
    ASSERT_NE(nullptr, fx->GetComponent<EffectControl>());
    EXPECT_EQ("up", fx->GetComponent<EffectControl>()->lastPlayed());
    EXPECT_EQ("up", fx->GetComponent<EffectControl>()->effect->lastAnimationName());
    // Longer than the 0.6 s clip, so the effect must be back even at normal speed.
    Run(0.7f);
    EXPECT_EQ(idle, Idle());
}

TEST_F(EffectControlTest, HitEffectAtTheEnemyReturnsAfterDie) {
    const int idle = Idle();
    DevouringController& d = *DevouringController::Instance();
    SceneObject& e = engine.scene().Instantiate(d.monstersPrefabs[0], &d.object(), false);
    e.transform().SetPosition({2, 3, 3});
    e.SetActive(true);
    auto& enemy = e.AddComponent<EnemyControl>();
    enemy.Init(1, true, false);
    enemy.Hurt(true);
    EXPECT_EQ(idle - 1, Idle());
    // At 0.2 s the 0.4 s clip is still playing; after 0.3 s more it is over and the effect is idle
    // again.
    Run(0.2f);
    EXPECT_EQ(idle - 1, Idle());
    Run(0.3f);
    EXPECT_EQ(idle, Idle());
}

TEST_F(EffectControlTest, EmptyNameMeansUpAtTripleSpeed) {
    SceneObject* fx = ObjectPoolManager::Instance()->SpawnFromPool(EffectControl::effectName);
    ASSERT_NE(nullptr, fx);
    auto* control = fx->GetComponent<EffectControl>();
    control->PlayEffect("");
    EXPECT_EQ("up", control->lastPlayed());
    EXPECT_FLOAT_EQ(3, control->effect->timeScale);
    control->PlayDieEffect();
    // The speed belongs to the pooled object, so the die effect has to set it back to 1 or it
    // would play at the triple speed left by the call before.
    EXPECT_FLOAT_EQ(1, control->effect->timeScale);
}

}  // namespace
}  // namespace devour
