/*
 * Checks the seeded random source and the touch and key input through their public calls. In the
 * input tests, events such as Press, Release and PressKey arrive between frames, and BeginFrame
 * turns them into the state that GetTouch and GetKeyDown report. What is pinned down there is the
 * order of event, BeginFrame and read, including events that fall within one frame.
 */
#include <gtest/gtest.h>

#include <set>

#include "runtime/Input.h"
#include "runtime/Random.h"

using namespace devour;

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.RangeInt(0, 1000);
        EXPECT_EQ(x, b.RangeInt(0, 1000));
        // One differing draw in 100 is enough, since two seeds may agree now and then; |= still
        // draws from c after differs is true.
        differs |= x != c.RangeInt(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, RangesKeepTheirEnds) {
    Random r(7);
    // A set keeps the distinct values, so comparing it whole shows both that nothing fell outside
    // the range and that each value inside it came up.
    std::set<int> exclusive, inclusive;
    for (int i = 0; i < 2000; ++i) {
        exclusive.insert(r.RangeInt(1, 4));
        inclusive.insert(r.RangeIntInclusive(1, 4));
        const float f = r.Range(-2, 3);
        EXPECT_GE(f, -2);
        EXPECT_LE(f, 3);
        const Vector2 p = r.InsideUnitCircle();
        EXPECT_LE(p.x * p.x + p.y * p.y, 1.0f);
    }
    EXPECT_EQ(exclusive, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(inclusive, (std::set<int>{1, 2, 3, 4}));
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.RangeInt(5, 5), 5);
    EXPECT_EQ(r.RangeInt(5, 2), 5);
}

TEST(InputTest, PhasesOfADrag) {
    Input in;
    in.Press(0, {10, 10});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.MoveTo(0, {30, 5});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // From (10, 10) to (30, 5) the delta is (20, -5).
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{20, -5}));
    in.Release(0, {30, 5});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTest, TapWithinOneFrameStillShowsBeganThenEnded) {
    Input in;
    in.Press(0, {1, 1});
    in.Release(0, {1, 1});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // No new event here: this frame delivers the release held back by the first one.
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.Press(1, {1, 1});
    in.BeginFrame();
    in.Cancel(1);
    in.BeginFrame();
    EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Cancelled);
}

// A press is under way until its end has been reported; a tap inside one frame too.
TEST(InputTest, APressIsUnderWayUntilItsEndIsReported) {
    Input in;
    EXPECT_FALSE(in.AnyFingerDown());
    in.Press(0, {1, 1});
    EXPECT_TRUE(in.AnyFingerDown());
    in.Release(0, {1, 1});
    EXPECT_TRUE(in.AnyFingerDown()) << "released between frames: nobody saw it end yet";
    in.BeginFrame();  // Began
    EXPECT_TRUE(in.AnyFingerDown());
    in.BeginFrame();  // Ended
    // Already false in the frame that reports the end, not one frame later.
    EXPECT_FALSE(in.AnyFingerDown());
    in.Press(2, {1, 1});
    in.BeginFrame();
    in.Cancel(2);
    in.BeginFrame();  // Cancelled
    EXPECT_FALSE(in.AnyFingerDown());
}

// Back reads down for the one frame after its press, and only the first reader takes it.
TEST(InputTest, TheBackKeyIsDownForOneFrameAndTakenOnce) {
    Input in;
    in.PressKey(Key::Back);
    EXPECT_FALSE(in.GetKeyDown(Key::Back)) << "not before the frame begins";
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Back));
    EXPECT_TRUE(in.TakeKeyDown(Key::Back));
    EXPECT_FALSE(in.GetKeyDown(Key::Back));
    EXPECT_FALSE(in.TakeKeyDown(Key::Back));
    in.PressKey(Key::Back);
    in.PressKey(Key::Back);  // twice between two frames: one press
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Back));
    // GetKeyDown does not consume the press, so it is this frame that ends it.
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Back));
}
