/*
 * Sends a star emitter along an arc and checks its path, its timing, the completion callback and
 * the return of the emitter to its pool. PlayStarEffect draws an emitter, hangs it under a
 * temporary object named "Emitter" and moves that carrier for one second. On arrival the callback
 * runs once and the emitter goes back; a killed flight also returns it but skips the callback. If
 * no emitter can be drawn, the callback runs at once.
 */
#include "effects/StarEffect.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/render/ParticleEmitter.h"
#include "runtime/tween/TweenManager.h"
#include "scene/panels/RewardFlightTemplates.h"
#include "services/ObjectPoolManager.h"

using namespace devour;

namespace {

SceneObject& Sparkle(Scene& scene, SceneObject* parent) {
    SceneObject& o = scene.CreateObject("Sparkle", parent);
    o.AddComponent<ParticleEmitter>(16);
    return o;
}

class StarEffectTest : public ::testing::Test {
  protected:
    StarEffectTest() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
    }
    ObjectPoolManager& MakePool(bool canExpand, int initialSize) {
        return MakePool(Pool{.tag = "StarEffect",
                             .prefab = Sparkle,
                             .initialSize = initialSize,
                             .canExpand = canExpand});
    }
    ObjectPoolManager& MakePool(Pool row) {
        SceneObject& o = engine.scene().CreateObject("Pools");
        // The row is filled in while the object is inactive, so it is complete when the manager
        // becomes active.
        o.SetActive(false);
        ObjectPoolManager& m = o.AddComponent<ObjectPoolManager>();
        m.pools = {std::move(row)};
        o.SetActive(true);
        return m;
    }
    void Run(float seconds, float dt = 1.0f / 64) {
        // The margin absorbs rounding of the summed time: 0.5 s runs 32 frames and 0.6 s runs 39.
        for (float t = 0; t < seconds - 1e-5f; t += dt) engine.Frame(dt);
    }
    // Finds the carrier by name and gives null once it is destroyed, which the tests use to see
    // that a flight is over. With two flights in the air it cannot tell them apart.
    SceneObject* Carrier() { return engine.scene().FindObject("Emitter"); }

    Engine engine;
    StarEffect& star = engine.scene().CreateObject("HUD").AddComponent<StarEffect>();
};

TEST_F(StarEffectTest, FliesInThePlaneOfItsStartAndHandsTheEmitterBack) {
    ObjectPoolManager& pools = MakePool(true, 1);
    int completions = 0;
    star.PlayStarEffect({1, 2, 0}, {4, 6, -10}, [&] { ++completions; });

    SceneObject* carrier = Carrier();
    ASSERT_NE(carrier, nullptr);
    SceneObject* sparkle = carrier->GetChild(0);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_TRUE(sparkle->activeInHierarchy());
    auto* emitter = sparkle->GetComponent<ParticleEmitter>();
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_FALSE(emitter->loop);
    // GetPoolSize counts idle emitters, so the only one being in flight leaves 0.
    EXPECT_EQ(pools.GetPoolSize("StarEffect"), 0);

    Vector3 last{};
    // 63 frames stop one short of the full second, so the callback must not have run yet and last
    // holds the position just before arrival.
    for (int i = 0; i < 63; ++i) {
        engine.Frame(1.0f / 64);
        ASSERT_NE(Carrier(), nullptr);
        last = Carrier()->transform().position();
        EXPECT_FLOAT_EQ(last.z, 0) << "the target's depth is dropped, the start's is kept";
    }
    EXPECT_EQ(completions, 0);
    engine.Frame(1.0f / 64);  // 1 s: arrival
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(last.x, 4, 0.05f);
    EXPECT_NEAR(last.y, 6, 0.1f);
    // The carrier is looked for one frame after the callback, when its destruction has gone
    // through.
    engine.Frame(1.0f / 64);
    EXPECT_EQ(Carrier(), nullptr) << "the carrier is destroyed";
    EXPECT_EQ(pools.GetPoolSize("StarEffect"), 1);
    EXPECT_FALSE(sparkle->activeSelf());
    EXPECT_EQ(sparkle->parent()->name(), "Pool - StarEffect");
    Run(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(StarEffectTest, TheScenesSparkleEmitsOnTheWayAndGoesBack) {
    // Uses the row from RewardFlightTemplates instead of the test's own Sparkle, so the size of
    // the pool is read rather than assumed.
    ObjectPoolManager& pools = MakePool(StarEffectPool());
    const int idle = pools.GetPoolSize("StarEffect");
    ASSERT_GT(idle, 0);
    bool done = false;
    star.PlayStarEffect({-2, -3, 0}, {1, 5, 0}, [&] { done = true; });
    Run(0.5f);
    ASSERT_NE(Carrier(), nullptr);
    EXPECT_GT(Carrier()->GetChild(0)->GetComponent<ParticleEmitter>()->particleCount(), 0);
    // Brings the flight to 71 frames in all, past the 64 it needs.
    Run(0.6f);
    EXPECT_TRUE(done);
    EXPECT_EQ(pools.GetPoolSize("StarEffect"), idle);
}

TEST_F(StarEffectTest, SamePointRisesByThePathHeightAndStillTakesMoveTime) {
    MakePool(true, 1);
    bool done = false;
    star.PlayStarEffect({0, 0, 0}, {0, 0, 0}, [&] { done = true; });
    float top = 0;
    // The limit of two seconds ends the loop if the callback never comes. Start and target are
    // equal, so any height measured here comes from the arc alone, which peaks at 3.
    while (!done && engine.time().time < 2) {
        engine.Frame(1.0f / 64);
        if (SceneObject* c = Carrier(); c && !done)
            top = std::max(top, c->transform().position().y);
    }
    EXPECT_NEAR(engine.time().time, 1.0, 1.0 / 64 + 1e-6);
    EXPECT_NEAR(top, 3, 0.1f);
}

TEST_F(StarEffectTest, TwoFlightsAtOnceTakeTwoEmittersAndEachCompletesOnce) {
    ObjectPoolManager& pools = MakePool(true, 1);
    int a = 0, b = 0;
    star.PlayStarEffect({0, 0, 0}, {1, 1, 0}, [&] { ++a; });
    star.PlayStarEffect({2, 0, 0}, {1, 1, 0}, [&] { ++b; });
    Run(1.5f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The pool began with one emitter and grew by one for the second flight; both are idle again.
    EXPECT_EQ(pools.GetPoolSize("StarEffect"), 2);
}

TEST_F(StarEffectTest, WithoutAStarTheBarStillMoves) {
    // Empty and not allowed to grow, so drawing an emitter must fail.
    MakePool(false, 0);
    int completions = 0;
    star.PlayStarEffect({0, 0, 0}, {1, 1, 0}, [&] { ++completions; });
    EXPECT_EQ(completions, 1) << "the completion runs at once when no star can be drawn";
    EXPECT_TRUE(engine.log().Contains("Pool with tag StarEffect is empty and cannot expand!"));
    EXPECT_EQ(Carrier(), nullptr);
    star.PlayStarEffect({0, 0, 0}, {1, 1, 0}, nullptr);  // a null completion is fine
}

TEST_F(StarEffectTest, WithoutAnyPoolTheBarStillMoves) {
    int completions = 0;
    star.PlayStarEffect({0, 0, 0}, {1, 1, 0}, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
}

TEST_F(StarEffectTest, AFlightKilledOnTheWayGivesItsEmitterBack) {
    ObjectPoolManager& pools = MakePool(true, 1);
    int completions = 0;
    star.PlayStarEffect({0, 0, 0}, {1, 1, 0}, [&] { ++completions; });
    Run(0.5f);
    engine.Use<TweenManager>().KillAll();
    // One frame lets the cleanup finish before the carrier and the pool are checked.
    engine.Frame(1.0f / 64);
    EXPECT_EQ(Carrier(), nullptr);
    EXPECT_EQ(pools.GetPoolSize("StarEffect"), 1);
    EXPECT_EQ(completions, 0) << "a killed flight did not arrive";
}

}  // namespace
