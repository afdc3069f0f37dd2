/*
 * Checks the easing curves and their names. Sample points pin the shape of selected curves to
 * values worked out independently, while two loops over the enum check the end points and the name
 * round trip for every ease up to InOutBounce. Those loops rely on the enum running without gaps
 * from 0 to InOutBounce.
 */
#include "runtime/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace devour;

namespace {

struct EaseSample {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the standard formulas (Back s = 1.70158, elastic period 0.3).
const EaseSample kSamples[] = {
    {Ease::Linear, 0.25f, 0.25f},          {Ease::InQuad, 0.5f, 0.25f},
    {Ease::InQuad, 0.8f, 0.64f},           {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.2f, 0.36f},          {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InSine, 0.5f, 0.29289322f},  // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, 0.70710678f},                                        // sin(pi/4)
    {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InBack, 0.5f, -0.0876975f},  // 0.25 * (2.70158 * 0.5 - 1.70158)
    {Ease::InBack, 0.2f, -0.0464506f},     {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutBack, 0.8f, 1.0464506f},     {Ease::OutElastic, 0.1f, 1.25f},  // 2^-1 * sin(pi/6) + 1
    {Ease::OutElastic, 0.5f, 1.015625f},    // 2^-5 * sin(5pi/6) + 1
    {Ease::OutElastic, 0.225f, 1.0f},       // sin(pi) = 0
    {Ease::OutElastic, 0.25f, 0.9116117f},  // 1 - 2^-2.5 / 2: below the line once
    {Ease::Default, 0.5f, 0.75f},           // the library default is OutQuad
};

TEST(EaseTest, SamplePointsMatchTheStandardCurves) {
    for (const EaseSample& s : kSamples)
        EXPECT_NEAR(EvaluateEase(s.ease, s.t), s.expected, 2e-5f)
            << EaseName(s.ease) << " at " << s.t;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // An ease placed after InOutBounce in the enum would not be covered until this bound and the
    // one in the names test are moved.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(EvaluateEase(ease, 0), 0, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(EvaluateEase(ease, 1), 1, 1e-6f) << EaseName(ease);
        // Without clamping, a curve such as InQuad would give 9 at -3.
        EXPECT_NEAR(EvaluateEase(ease, -3), 0, 1e-6f) << "clamped below: " << EaseName(ease);
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    }
    EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
    // Stepping is a flag on a skeleton curve, not an ease, so its name must not parse.
    EXPECT_FALSE(ParseEase("Stepped").has_value());
    // Names are case-sensitive.
    EXPECT_FALSE(ParseEase("outquad").has_value());
}

}  // namespace
