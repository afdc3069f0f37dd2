/*
 * Compares formatted text with exact expected strings: placeholders filled by position, fixed
 * decimals, and the shortest digits that still identify a float or double. The tables hold
 * finished strings, so their Format calls have run before the first comparison. Other checks cover
 * extreme values and writing into a string the caller already owns.
 */
#include "runtime/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace devour {
namespace {

struct FormatCase {
    std::string expected;
    std::string actual;
};

TEST(TextTest, FormatsEachKindOfArgument) {
    // Doubled braces print as one brace, and a placeholder with no matching argument stays as
    // written: with one argument, {2} survives.
    const FormatCase cases[] = {
        {"Update Camera: 2.5, 3.84", Format("Update Camera: {0}, {1}", 2.5f, 3.84f)},
        {"00:19s", Format("00:{0}s", 19.0f)},
        {"00:0s", Format("00:{0}s", 0.0f)},
        {"0.1", Format("{0}", 0.1f)},
        {"0.1", Format("{0}", 0.1)},
        {"4.3199997", Format("{0}", 3.84f * 1.125f)},
        {"LV 12", Format("LV {0}", 12)},
        {"-7", Format("{0}", -7)},
        {"99.53%", Format("{0:F2}%", 99.534)},
        {"99.54%", Format("{0}%", FixedDecimals{99.535, 2})},
        {"100.00%", Format("{0:F2}%", 100)},
        {"0.00", Format("{0:F2}", -0.001)},
        {"True/False", Format("{0}/{1}", true, false)},
        {"b a", Format("{1} {0}", "a", std::string("b"))},
        {"{0} {x} {2}", Format("{{0}} {x} {2}", 1)},
        {"惩罚1", Format("惩罚{0}", 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual);
}

// Formats from data or a translator's hand: huge values and counts print sanely, never wrap.
TEST(TextTest, HugeValuesAndNumbersInPlaceholdersStayInRange) {
    // The large indices are 2^64 and 2^32, which would wrap to 0 and wrongly print "a" if cut to
    // 64 or 32 bits.
    const FormatCase cases[] = {
        {"1.500000000000000", Format("{0:F2147483648}", 1.5)},
        {"1.500000000000000", Format("{0:F99999999999999999999}", 1.5)},
        {"{18446744073709551616}", Format("{18446744073709551616}", "a")},
        {"{4294967296}", Format("{4294967296}", "a")},
        {"9007199254740992.00", Format("{0:F2}", 9007199254740992.0)},
        {"-123456789012345680.0", Format("{0:F1}", -123456789012345680.0)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual);
    for (const double v : {1e300, -1e300, 1.7976931348623157e308}) {
        const std::string text = Format("{0:F2}", v);
        EXPECT_EQ(text.find('\0'), std::string::npos) << v;
        EXPECT_EQ(text.substr(text.size() - 3), ".00") << v;
        // Parsing back to the identical double shows that no significant digit was lost in the
        // long output.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
}

TEST(TextTest, FormatToReusesStorage) {
    std::string label;
    label.reserve(32);
    // Taken after the reserve, which may itself move the storage; both results fit in the reserved
    // 32 characters.
    const auto* data = label.data();
    FormatTo(label, "00:{0}s", 18.0f);
    EXPECT_EQ("00:18s", label);
    FormatTo(label, "{0}s", 3);
    EXPECT_EQ("3s", label);
    EXPECT_EQ(data, label.data());
}

TEST(TextTest, ShortestFormsRoundTrip) {
    EXPECT_EQ("2.5", ShortestFloat(2.5f));
    EXPECT_EQ("3.84", ShortestFloat(3.84f));
    EXPECT_EQ("3.8399999141693115", ShortestDouble(static_cast<double>(3.84f)));
    EXPECT_EQ("NaN", ShortestFloat(std::nanf("")));
    EXPECT_EQ("1.50", FixedText(1.499999, 2));
}

}  // namespace
}  // namespace devour
