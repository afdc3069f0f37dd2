#include "runtime/tween/TweenPath.h"

#include <gtest/gtest.h>

#include <vector>

namespace devour {
namespace {

// A path remembers where its last lookup fell; any order of lookups (forwards, backwards,
// jumps, the ends) must give exactly what a fresh path gives for the same fraction.
TEST(TweenPathTest, LookupsInAnyOrderMatchAFreshPath) {
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 3, 1}, {4, 0, 2}, {4, 0, 2}, {6, 2, 0}};
    TweenPath walked;
    walked.Assign(points, {.resolution = 7});
    std::vector<float> ks;
    for (int i = 0; i <= 50; ++i) ks.push_back(static_cast<float>(i) / 50);  // forwards
    for (int i = 50; i >= 0; --i) ks.push_back(static_cast<float>(i) / 50);  // yoyo back
    for (float k : {0.9f, 0.05f, 0.5f, 1.0f, 0.0f, 0.999f, 0.0001f, 0.33f})  // jumps
        ks.push_back(k);
    for (float k : ks) {
        TweenPath fresh;
        fresh.Assign(points, {.resolution = 7});
        const Vector3 a = walked.At(k), b = fresh.At(k);
        EXPECT_EQ(a.x, b.x) << k;
        EXPECT_EQ(a.y, b.y) << k;
        EXPECT_EQ(a.z, b.z) << k;
    }
    EXPECT_EQ(walked.At(1).x, 6);  // the last point at the end
}

}  // namespace
}  // namespace devour
