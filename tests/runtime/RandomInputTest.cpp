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
        differs |= x != c.RangeInt(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, RangesKeepTheirEnds) {
    Random r(7);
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
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.Press(1, {1, 1});
    in.BeginFrame();
    in.Cancel(1);
    in.BeginFrame();
    EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Cancelled);
}
