/*
 * Runs the experience star's flight and checks its trail of fading copies, its landing and what
 * happens when two flights overlap. The star and its copies come from the same template and share
 * the name "Star", so Stars() counts them together and tests subtract the flying one.
 */
#include "effects/ExpTrailEffect.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/Engine.h"
#include "runtime/render/SpriteRenderer.h"

using namespace devour;

namespace {

SceneObject& StarSprite(Scene& scene, SceneObject* parent) {
    SceneObject& o = scene.CreateObject("Star", parent);
    o.AddComponent<SpriteRenderer>("FX/star");
    return o;
}

class ExpTrailEffectTest : public ::testing::Test {
  protected:
    ExpTrailEffectTest() {
        engine.log().SetEcho(false);
        trail.starPrefab = StarSprite;
    }
    int Stars() {
        int n = 0;
        for (SceneObject* r : engine.scene().roots())
            if (r->name() == "Star" && !r->destroyPending()) ++n;
        return n;
    }
    void Run(float seconds, float dt = 1.0f / 64) {
        // The small margin keeps rounding from adding a frame: 0.5 s is 32 frames.
        for (float t = 0; t < seconds - 1e-5f; t += dt) engine.Frame(dt);
    }
    Engine engine;
    ExpTrailEffect& trail = engine.scene().CreateObject("Trail").AddComponent<ExpTrailEffect>();
};

TEST_F(ExpTrailEffectTest, DropsFadingCopiesThatOutliveTheStar) {
    trail.SpawnStar({0, 0, 0}, {3, 4, -10});
    EXPECT_TRUE(trail.isMoving);
    EXPECT_EQ(Stars(), 1);
    Run(0.5f);
    const int halfway = Stars() - 1;
    EXPECT_GE(halfway, 8);  // about one copy per 0.05 s
    EXPECT_LE(halfway, 11);
    Run(0.5f);
    EXPECT_FALSE(trail.isMoving);
    // The target's depth of -10 is ignored.
    EXPECT_FLOAT_EQ(trail.currentPos.z, 0);
    engine.Frame(1.0f / 64);
    EXPECT_GT(Stars(), 0) << "the last copies are still fading after the star has landed";
    Run(0.6f);
    EXPECT_EQ(Stars(), 0);
}

TEST_F(ExpTrailEffectTest, TheFirstFlightToLandStopsTheSharedTrail) {
    trail.SpawnStar({0, 0, 0}, {1, 1, 0});
    Run(0.5f);
    // The first flight keeps its one second, as it was launched before this change. The second
    // starts at 0.5 s and would land at 2.5 s, well after the last check.
    trail.moveTime = 2;
    trail.SpawnStar({0, 0, 0}, {1, 1, 0});
    Run(0.55f);  // the first has landed, the second is on its way
    EXPECT_FALSE(trail.isMoving);
    Run(0.5f);  // every copy of the first flight has faded
    EXPECT_EQ(Stars(), 1) << "only the second star flies; it drops no more copies";
}

}  // namespace
