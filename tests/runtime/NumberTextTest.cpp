/*
 * Checks the number parser bit by bit, for floats and doubles, against hand-picked texts and
 * against the C library's strtof and strtod. Random texts cover the whole float range, the ties
 * between neighbouring floats and the short numbers around the limits of exact arithmetic. Doubles
 * are also written in their shortest form and read back.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/NumberText.h"
#include "runtime/Random.h"

using namespace devour;

namespace {

// Comparing bits tells -0 from 0, which compare equal as floats.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

TEST(NumberTextTest, FloatsRoundCorrectlyOrFail) {
    // This is 10^899 scaled back to 1. The digits alone are far beyond the range of a double, so
    // they cannot be converted first and scaled afterwards.
    const std::string manyDigits = "1" + std::string(899, '0') + "e-899";
    // 16777217 lies halfway between the floats 16777216 and 16777218. The 1 in the 851st decimal
    // place lifts it above the tie, so no digit may be dropped unseen.
    const std::string justAboveTie = "16777217." + std::string(850, '0') + "1";
    struct Case {
        std::string text;
        // A nonzero text that rounds to zero is refused like one that overflows. The smallest
        // float is about 1.4e-45 and half of it about 7.006e-46, so 7.1e-46 rounds up to it and
        // 7e-46 is refused.
        std::optional<uint32_t> bits;  // none: refused
    } cases[] = {
        {"1", 0x3f800000},
        {"0.1", 0x3dcccccd},
        {"0.100000001490116119384765625", 0x3dcccccd},  // the exact value of 0.1f
        {"3.4028235e38", 0x7f7fffff},
        {"3.40282357e38", std::nullopt},  // above the midpoint to infinity
        {"1.17549435e-38", 0x00800000},
        {"1e-45", 0x00000001},
        {"7.1e-46", 0x00000001},
        {"7e-46", std::nullopt},  // rounds to zero
        {"1e-50", std::nullopt},
        {"0e999999", 0x00000000},
        {"-0", 0x80000000},
        {"16777217", 0x4b800000},  // a tie: to the even neighbour 16777216
        {"16777219", 0x4b800002},  // a tie: up to 16777220
        {justAboveTie, 0x4b800001},
        {manyDigits, 0x3f800000},
        {"1.", 0x3f800000},
        {" 2.5 ", 0x40200000},
        {"2.5E+1", 0x41c80000},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"+-1", std::nullopt},
        {"1..2", std::nullopt},
        {"1e5x", std::nullopt},
        {"inf", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<float> parsed = NumberText::ParseFloat(c.text);
        ASSERT_EQ(parsed.has_value(), c.bits.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(Bits(*parsed), *c.bits) << c.text;
        }
    }
}

// The C library's strtof is correctly rounded; our parser must agree with it on every text,
// including the exact midpoints between neighbouring floats.
TEST(NumberTextTest, FloatsAgreeWithTheCLibrary) {
    Random random(20);
    for (int i = 0; i < 4000; ++i) {
        char text[200];
        if (i % 2 == 0) {
            // Random digits and exponent across the whole float range.
            std::string digits;
            const int count = random.RangeInt(1, 26);
            for (int k = 0; k < count; ++k)
                digits += static_cast<char>('0' + random.RangeInt(0, 10));
            std::snprintf(text, sizeof text, "%s.%se%d", digits.substr(0, 1).c_str(),
                          digits.substr(1).c_str(), random.RangeInt(-46, 39));
        } else {
            // The exact midpoint above a random finite float, printed in full.
            const uint32_t bits = static_cast<uint32_t>(random.RangeInt(0, 0x7f7fffff));
            // As doubles the sum and its half are exact, since a midpoint needs 25 significant
            // bits and a double has 53. It has at most 113 significant decimal digits, and the
            // format prints 121.
            const double low = std::bit_cast<float>(bits);
            const double high = std::bit_cast<float>(bits + 1);
            std::snprintf(text, sizeof text, "%.120e", (low + high) / 2);
        }
        // strtof sets errno on failure but does not clear it on success.
        errno = 0;
        const float expected = std::strtof(text, nullptr);
        // ERANGE alone is not enough: it can also be reported for a subnormal result, which the
        // parser has to accept.
        const bool refused = errno == ERANGE && (expected == 0 || std::isinf(expected));
        const std::optional<float> parsed = NumberText::ParseFloat(text);
        ASSERT_EQ(parsed.has_value(), !refused) << text;
        if (parsed) {
            ASSERT_EQ(Bits(*parsed), Bits(expected)) << text;
        }
    }
}

// Short texts with small exponents, the kind the game writes: around the limits of the
// digits and powers of ten a float or a double holds exactly.
TEST(NumberTextTest, ShortNumbersAgreeWithTheCLibrary) {
    Random random(31);
    for (int i = 0; i < 4000; ++i) {
        std::string digits;
        const int count = random.RangeInt(1, 19);
        for (int k = 0; k < count; ++k) digits += static_cast<char>('0' + random.RangeInt(0, 10));
        const int point = random.RangeInt(0, count + 1);
        char text[64];
        std::snprintf(text, sizeof text, "%s.%se%d", digits.substr(0, point).c_str(),
                      digits.substr(point).c_str(), random.RangeInt(-25, 21));
        const std::optional<float> f = NumberText::ParseFloat(text);
        // No text here may be refused: the smallest nonzero one is 1e-18 times 1e-25, or 1e-43,
        // and the largest stays below 1e18 times 1e20, or 1e38.
        ASSERT_TRUE(f) << text;
        ASSERT_EQ(Bits(*f), Bits(std::strtof(text, nullptr))) << text;
        const std::optional<double> d = NumberText::ParseDouble(text);
        ASSERT_TRUE(d) << text;
        ASSERT_EQ(std::bit_cast<uint64_t>(*d), std::bit_cast<uint64_t>(std::strtod(text, nullptr)))
            << text;
    }
    // Just inside and just outside the exact range: 2^24 and 2^53 exactly, one past, 10^22.
    for (const char* text : {"16777216", "16777217", "16777219e-10", "9007199254740993",
                             "9007199254740992e22", "1e23", "67.53", "-0.0001"}) {
        ASSERT_EQ(Bits(*NumberText::ParseFloat(text)), Bits(std::strtof(text, nullptr))) << text;
        ASSERT_EQ(std::bit_cast<uint64_t>(*NumberText::ParseDouble(text)),
                  std::bit_cast<uint64_t>(std::strtod(text, nullptr)))
            << text;
    }
}

TEST(NumberTextTest, DoublesRoundTripTheirShortestForm) {
    Random random(7);
    for (int i = 0; i < 3000; ++i) {
        // The high word stays below 0x7fefffff, so the value is finite. The low word comes from 31
        // random bits moved up by one, which reaches its top bit and leaves the lowest 0.
        const uint64_t bits = (static_cast<uint64_t>(random.RangeInt(0, 0x7fefffff)) << 32) |
                              static_cast<uint32_t>(random.RangeInt(0, 0x7fffffff)) << 1;
        const double value = std::bit_cast<double>(bits);
        char text[64];
        const auto written = std::to_chars(text, text + sizeof text, value);
        // to_chars writes no terminating zero, so the end comes from the pointer it returns.
        const std::string shortest(text, written.ptr);
        const std::optional<double> parsed = NumberText::ParseDouble(shortest);
        ASSERT_TRUE(parsed) << shortest;
        ASSERT_EQ(std::bit_cast<uint64_t>(*parsed), bits) << shortest;
        ASSERT_EQ(*parsed, std::strtod(shortest.c_str(), nullptr)) << shortest;
    }
    EXPECT_EQ(NumberText::ParseDouble("1.7976931348623157e308"), 1.7976931348623157e308);
    EXPECT_FALSE(NumberText::ParseDouble("1.8e308"));
    // The smallest double is about 4.94e-324, so this text rounds to it; 2e-324 is below half of
    // it and is refused.
    EXPECT_EQ(NumberText::ParseDouble("4.9e-324"), 4.9e-324);
    EXPECT_FALSE(NumberText::ParseDouble("2e-324"));
}

}  // namespace
