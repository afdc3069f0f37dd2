/*
 * Steers the player with simulated fingers and checks movement, facing, screen limits and the
 * camera's shake. Drags are given in screen pixels and compared in world units through the match
 * camera, and a helper runs frames after a touch so the game reads it before the test looks.
 * Movement follows the displacement of the finger, so where the drag starts does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/render/Camera.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "tests/core/MatchFixture.h"

namespace devour {
namespace {

class SteeringTest : public testing_support::MatchFixture {
  protected:
    // World units per screen pixel through the match camera.
    float UnitsPerPixel() { return 2 * Camera::Main(engine)->orthographicSize / 1920.0f; }
    void Press(Vector2 p) {
        engine.input().Press(0, p);
        engine.Frame(kFrame);
    }
    void MoveTo(Vector2 p) {
        engine.input().MoveTo(0, p);
        engine.Frame(kFrame);
    }
    void Release(Vector2 p) {
        engine.input().Release(0, p);
        engine.Frame(kFrame);
        engine.Frame(kFrame);
    }
    // The figure is turned by mirroring: a positive x scale faces right, a negative one left.
    float FacingX() { return player().animator->transform().localScale().x; }
};

TEST_F(SteeringTest, LevelOneCameraIsWiderByAnEighth) {
    EXPECT_FLOAT_EQ(1.125f, player().scaleSize);
    EXPECT_NEAR(3.84f * 1.125f, Camera::Main(engine)->orthographicSize, 1e-4f);
    // 3.84f * 1.125f is 4.3199997f: the corner is logged as the float it is.
    EXPECT_TRUE(engine.log().Contains("Update Camera: 2.4299998, 4.3199997"));
    EXPECT_NEAR(-4.32f, player().screenBottomEdge(), 1e-4f);
}

TEST_F(SteeringTest, DragMovesByTheFingersDisplacementNotToIt) {
    const Vector3 start = player().transform().position();
    Press({900, 300});  // far from the monster: a tap moves nothing
    EXPECT_EQ(start, player().transform().position());
    EXPECT_EQ(PlayerControl::kWalkAnimation, player().currentAnimationName());
    MoveTo({1000, 300});
    const Vector3 p = player().transform().position();
    // At level 1 the view is 8.64 units high over 1920 pixels, or 0.0045 units a pixel, so 100
    // pixels move the player 0.45 units.
    EXPECT_NEAR(100 * UnitsPerPixel(), p.x - start.x, 1e-4f);
    EXPECT_NEAR(start.y, p.y, 1e-5f);
    EXPECT_FLOAT_EQ(p.y, p.z);  // depth follows height
    EXPECT_GT(FacingX(), 0);
    MoveTo({980, 340});
    EXPECT_LT(FacingX(), 0);  // a leftward drag faces left
    Release({980, 340});
    EXPECT_FALSE(player().isMoving);
    EXPECT_EQ(PlayerControl::kIdleAnimation, player().currentAnimationName());
}

TEST_F(SteeringTest, ClampsAtTheRightEdgeAndComesBackAtOnce) {
    Press({100, 900});
    // 900 pixels are about 4.05 units, while the right side of the view lies 2.43 units from the
    // centre, so this first drag already overshoots.
    for (int x = 200; x <= 1000; x += 100) MoveTo({static_cast<float>(x), 900});
    for (int i = 0; i < 3; ++i) {  // keep dragging right off the monster's reach
        engine.input().Release(0, {1000, 900});
        engine.Frame(kFrame);
        engine.Frame(kFrame);
        Press({100, 900});
        MoveTo({1000, 900});
    }
    EXPECT_FLOAT_EQ(player().screenRightEdge(), player().transform().position().x);
    MoveTo({990, 900});
    // Ten pixels back move the player at once. The overshoot must not be stored, or the finger
    // would first have to travel it back.
    EXPECT_NEAR(player().screenRightEdge() - 10 * UnitsPerPixel(),
                player().transform().position().x, 1e-4f);
}

TEST_F(SteeringTest, PausedDragMovesWithoutTurning) {
    Press({500, 900});
    MoveTo({600, 900});
    ASSERT_GT(FacingX(), 0);
    engine.SetTimeScale(0);
    const float x0 = player().transform().position().x;
    MoveTo({500, 900});
    EXPECT_NEAR(x0 - 100 * UnitsPerPixel(), player().transform().position().x, 1e-4f);
    // The drag went left, yet the figure still faces right, because turning stops while time does.
    EXPECT_GT(FacingX(), 0);
}

TEST_F(SteeringTest, AHitDuringAShakeRestartsItAndReturnsToWhereItWas) {
    Transform& cam = Camera::Main(engine)->transform();
    player().Hurt();
    Run(0.13f);  // inside the third move
    const Vector3 mid = cam.position();
    ASSERT_NE(0, mid.x);
    // Drops the shield left by the first hit; without this the second would be ignored and start
    // no shake.
    player().invincibleTime = 0;
    player().Hurt();
    EXPECT_FLOAT_EQ(0, cam.position().x);  // restarted from the centre
    Run(0.5f);
    // The restarted shake ends at the offset the camera had when the second hit came, not at the
    // centre.
    EXPECT_NEAR(mid.x, cam.position().x, 1e-5f);
    EXPECT_NEAR(mid.y, cam.position().y, 1e-5f);
    EXPECT_FLOAT_EQ(-10, cam.position().z);
}

TEST_F(SteeringTest, OnlyTouchZeroSteersAndTheGuideBlocksTouches) {
    Press({500, 900});  // the first finger stays put
    // The second finger is moved 200 pixels on both axes, which would show clearly if it steered.
    engine.input().Press(1, {500, 500});
    engine.Frame(kFrame);
    engine.input().MoveTo(1, {700, 700});
    engine.Frame(kFrame);
    EXPECT_EQ(Vector3::Zero(), player().transform().position());
    engine.input().Release(1, {700, 700});
    Release({500, 900});

    // With the guide open the same kind of drag by finger 0 must leave the player at the origin.
    hud().IsGuideShowing = true;
    Press({500, 900});
    MoveTo({700, 900});
    EXPECT_EQ(Vector3::Zero(), player().transform().position());
}

}  // namespace
}  // namespace devour
