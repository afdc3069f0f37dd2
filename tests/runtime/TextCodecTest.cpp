/*
 * Checks conversions between text and bytes or numbers against exact results: Base64 both ways,
 * UTF-8 repair, and number parsing and printing. The tests share no state; the tables pair an
 * input with its exact counterpart. The decoder and the parsers answer bad input with a result
 * that tests as false, not with a partial value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/Base64.h"
#include "runtime/NumberText.h"
#include "runtime/Utf8.h"

using namespace devour;

namespace {

TEST(Base64Test, Rfc4648Vectors) {
    // The last entry needs its explicit length, because a plain literal would end at the zero
    // byte. Its bits FF 00 FE regroup by six into 63, 48, 3, 62, written as / w D +.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\x00\xFE", 3), "/wD+"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Decode(encoded), plain) << encoded;
    }
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy"), "foobar") << "line breaks are skipped";
}

TEST(Base64Test, InvalidTextsDoNotDecode) {
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zg==Zg==", "Zm9v!", "Zm-v", "=Zm9", "Zm=v"})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

TEST(Utf8Test, RepairReplacesEachMaximalBadPart) {
    const std::string fffd = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"能量", "能量"},
        {"a\xFF"
         "b",
         "a" + fffd + "b"},
        {"\xE2\x82", fffd},  // cut-short sequence: one replacement
        {"\xE2\x82"
         "A",
         fffd + "A"},
        {"\xFF\xFE", fffd + fffd},
        {"\xC0\xAF", fffd + fffd},             // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd},  // surrogate
        {"\xF0\x9F\x8E\xAE", "\xF0\x9F\x8E\xAE"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(Utf8::Repair(in), out);
        // Text counts as valid exactly when repair leaves it unchanged.
        EXPECT_EQ(Utf8::IsValid(in), in == out);
    }
}

TEST(NumberTextTest, ParsesAndRefuses) {
    EXPECT_EQ(NumberText::ParseInt32(" -42 "), -42);
    EXPECT_EQ(NumberText::ParseInt32("2147483647"), 2147483647);
    EXPECT_FALSE(NumberText::ParseInt32("2147483648"));
    EXPECT_FALSE(NumberText::ParseInt32("1e3"));
    EXPECT_FALSE(NumberText::ParseInt32(""));
    EXPECT_EQ(NumberText::ParseInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(NumberText::ParseFloat("+1.5E-3"), 0.0015f);
    EXPECT_EQ(NumberText::ParseFloat(".5"), 0.5f);
    EXPECT_EQ(NumberText::ParseFloat("-Infinity"), -INFINITY);
    EXPECT_FALSE(NumberText::ParseFloat("1,5"));
    EXPECT_FALSE(NumberText::ParseFloat("0x10"));
    EXPECT_FALSE(NumberText::ParseFloat("1e60"));
    EXPECT_EQ(NumberText::General7(-0.0001f), "-0.0001");
    // The literal lies halfway between two floats and is stored as 10000000, one digit more than
    // the seven kept, hence the exponent form.
    EXPECT_EQ(NumberText::General7(9999999.5f), "1E+07");
}

}  // namespace
