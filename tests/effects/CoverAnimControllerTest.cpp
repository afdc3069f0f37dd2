/*
 * Steps a looping cover animation through its timeline in frames of 10 ms and checks which figures
 * are visible, where they are and how large. Figures of the left and right holders take turns: one
 * slides in, later shrinks with the effect object switched on, and is then hidden. Times count
 * from the start of the loop. The holders are bound in the first frame, after the first enable,
 * and some tests depend on that order.
 */
#include "effects/CoverAnimController.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

namespace devour {
namespace {

constexpr float kFrame = 0.01f;

class CoverAnimControllerTest : public ::testing::Test {
  protected:
    CoverAnimControllerTest() {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
    }
    CoverAnimController& Make(int leftCount, int rightCount) {
        SceneObject& root = engine.scene().CreateObject("Cover");
        // Kept inactive while the holders, the effect object and the figures are added, so the
        // controller is enabled with its whole tree in place.
        root.SetActive(false);
        auto& cover = root.AddComponent<CoverAnimController>();
        SceneObject& l = engine.scene().CreateObject("Left", &root);
        SceneObject& r = engine.scene().CreateObject("Right", &root);
        engine.scene().CreateObject("VFX", &root).SetActive(false);
        for (int i = 0; i < leftCount; ++i)
            engine.scene().CreateObject("L" + std::to_string(i), &l);
        for (int i = 0; i < rightCount; ++i)
            engine.scene().CreateObject("R" + std::to_string(i), &r);
        root.SetActive(true);
        engine.Frame(kFrame);  // first frame: bound, loop starts at t = 0
        elapsed = 0;
        return cover;
    }
    // Runs until `t` seconds after the loop started.
    void At(float t) {
        // The small margin keeps rounding in the summed frame times from adding a frame. Time only
        // moves forward, so a test must ask for rising values.
        while (elapsed < t - 1e-4f) {
            engine.Frame(kFrame);
            elapsed += kFrame;
        }
    }
    // The lookup has to find hidden figures too, since the tests also read them after they are
    // switched off.
    SceneObject& L(int i) { return *engine.scene().FindObject("L" + std::to_string(i)); }
    SceneObject& R(int i) { return *engine.scene().FindObject("R" + std::to_string(i)); }
    SceneObject& Vfx() { return *engine.scene().FindObject("VFX"); }

    Engine engine;
    float elapsed = 0;
};

// Pass by pass: left 0 and right 0, left 1 and right 1, then left 2 alone. Left figures slide
// towards positive x and right ones towards negative x.
TEST_F(CoverAnimControllerTest, ThreeLeftTwoRightFollowTheTimeline) {
    CoverAnimController& cover = Make(3, 2);
    EXPECT_TRUE(cover.running());
    At(0.3f);
    EXPECT_TRUE(L(0).activeSelf());
    EXPECT_FALSE(R(0).activeSelf());
    EXPECT_GT(L(0).transform().localPosition().x, 0);
    At(0.9f);
    EXPECT_TRUE(R(0).activeSelf());
    EXPECT_LT(R(0).transform().localPosition().x, 0);
    At(1.4f);  // the first left figure shrinks, the next one slides in
    EXPECT_TRUE(Vfx().activeSelf());
    EXPECT_LT(L(0).transform().localScale().x, 1);
    EXPECT_TRUE(L(1).activeSelf());
    At(1.75f);
    EXPECT_FALSE(L(0).activeSelf());
    // The scale is back at 1 once the figure is hidden, so it can appear at full size in the next
    // cycle.
    EXPECT_FLOAT_EQ(L(0).transform().localScale().x, 1);
    EXPECT_FALSE(Vfx().activeSelf());
    EXPECT_LT(L(0).transform().localPosition().x, 3) << "still sliding when it shrank";
    At(2.1f);  // the first right figure shrinks
    EXPECT_TRUE(R(0).activeSelf());
    EXPECT_LT(R(0).transform().localScale().x, 1);
    At(4.0f);  // pass 2: no right figure, the last left one slides
    EXPECT_TRUE(L(2).activeSelf());
    At(5.1f);
    EXPECT_LT(L(2).transform().localScale().x, 1);
    At(7.3f);  // the extra pause after the last left figure, before the reset
    EXPECT_FALSE(L(2).activeSelf());
    At(7.7f);
    // The reset puts the figures of both sides back at x = 0 before the long pause ends.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(L(i).transform().localPosition().x, 0);
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(R(i).transform().localPosition().x, 0);
    At(10.3f);
    EXPECT_FALSE(L(0).activeSelf());
    At(10.7f);
    EXPECT_TRUE(L(0).activeSelf()) << "the next cycle begins after 1.5 pauses";
}

// With no figures to show, the loop must keep waiting across frames; it neither ends nor reports
// the empty holders.
TEST_F(CoverAnimControllerTest, WithoutFiguresItWaitsForever) {
    CoverAnimController& cover = Make(0, 0);
    engine.log().ClearCaptured();  // the first enable, before binding, has logged already
    At(20);
    EXPECT_TRUE(cover.running());
    EXPECT_FALSE(engine.log().Contains("left 引用为空，无法重置子物体"))
        << "bound holders without figures are not an error";
}

TEST_F(CoverAnimControllerTest, TheFirstEnableComesBeforeTheHoldersAreBound) {
    SceneObject& root = engine.scene().CreateObject("Cover");
    // The root is active here, so the component is enabled as it is added. No frame has bound the
    // holders yet, and both sides report a missing reference.
    root.AddComponent<CoverAnimController>();
    EXPECT_TRUE(engine.log().Contains("left 引用为空，无法重置子物体"));
    EXPECT_TRUE(engine.log().Contains("right 引用为空，无法重置子物体"));
}

TEST_F(CoverAnimControllerTest, DisablingMidShrinkFreezesItAndAStartResetsThePlace) {
    CoverAnimController& cover = Make(2, 1);
    At(1.45f);
    const float partial = L(0).transform().localScale().x;
    ASSERT_LT(partial, 1);
    cover.object().SetActive(false);
    EXPECT_FALSE(cover.running());
    // Half a second would complete the shrink if it were still running; scale and effect object
    // stay as they were.
    engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(L(0).transform().localScale().x, partial);
    EXPECT_TRUE(Vfx().activeSelf());
    cover.object().SetActive(true);
    EXPECT_TRUE(cover.running());
    // Enabling again starts the loop and resets positions at once, without a frame, but the
    // half-shrunk size remains.
    EXPECT_FLOAT_EQ(L(0).transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(L(0).transform().localScale().x, partial) << "the reset leaves scales alone";
}

TEST_F(CoverAnimControllerTest, ClearingTheLoopFlagLetsTheCycleFinish) {
    CoverAnimController& cover = Make(1, 1);
    At(0.5f);
    // Cleared while the first figure is on show. The flag does not cut the cycle short; it keeps
    // another from starting, so the loop has ended by 8 s.
    cover.isLooping = false;
    At(8);
    EXPECT_FALSE(cover.running());
    EXPECT_FALSE(L(0).activeSelf());
}

}  // namespace
}  // namespace devour
