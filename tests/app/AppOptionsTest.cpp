/*
 * Runs the command-line parser on short argument lists and checks the ParseResult. An exit code of
 * -1 means the game should go on with the parsed options, 0 that it stops after printing what was
 * asked for, and 2 that the input was refused with a message. Lists of good and bad values mark
 * out the range of the numeric options from both sides. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"

using namespace devour;

namespace {
ParseResult Parse(std::vector<const char*> args) {
    // The parser expects the program's name first, as in a real argv. Unlike one, this array has
    // no null pointer after the last argument, so the parser must stop at argc, even when an
    // option lacks its value.
    args.insert(args.begin(), "devour");
    return ParseAppOptions(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(AppOptionsTest, ReadsEveryOption) {
    const ParseResult r = Parse({"--headless", "--seconds", "600", "--seed", "9", "--data-dir",
                                 "/tmp/d", "--log", "/tmp/l", "--clock-offset", "-3600", "--window",
                                 "720x1280", "--scene", "arena", "--screenshot", "s.png"});
    // An assertion rather than an expectation: the optionals below must not be dereferenced after
    // a failed parse.
    ASSERT_EQ(r.exitCode, -1) << r.message;
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 600);
    EXPECT_EQ(*r.options.seed, 9u);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    // The value starts with a dash, yet it has to be read as a number and not as the next option.
    EXPECT_DOUBLE_EQ(r.options.clockOffsetSeconds, -3600);
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_EQ(r.options.scene, "arena");
}

TEST(AppOptionsTest, BadInputExitsWithStatusTwoAndOneLine) {
    // The seed 18446744073709551616 is 2^64, one more than 64 bits hold. "12x" and "540x960x"
    // begin well but have text left over, and the last row gives an option without its value.
    // "nan" compares false with any bound, so a plain range test could let it through.
    for (auto args : std::vector<std::vector<const char*>>{{"--bogus"},
                                                           {"--seconds", "abc"},
                                                           {"--seconds", "-1"},
                                                           {"--seconds", "nan"},
                                                           {"--seconds", "inf"},
                                                           {"--seconds", "1e300"},
                                                           {"--seed", "-1"},
                                                           {"--seed", "18446744073709551616"},
                                                           {"--seed", "12x"},
                                                           {"--window", "12by7"},
                                                           {"--window", "540x960x"},
                                                           {"--scene", "moon"},
                                                           {"--language", "fr"},
                                                           {"--area", "moon"},
                                                           {"--seed"}}) {
        const ParseResult r = Parse(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.message.rfind("devour: ", 0), 0u) << r.message;
    }
}

// The wall clock moved by a span it cannot hold would stall the energy refill for good.
TEST(AppOptionsTest, ClockOffsetIsAFiniteSpanOfAFewCenturies) {
    // In years, 1e10 seconds is about 317 and is taken below, while 1e11 is about 3,170:
    // backwards, the limit lies between the two. "5s" has a valid number in front but must be
    // refused for its unit.
    for (const char* bad : {"nan", "inf", "-inf", "1e300", "9.3e11", "-1e11", "5s"}) {
        const ParseResult r = Parse({"--clock-offset", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.message.find("--clock-offset"), std::string::npos) << r.message;
    }
    for (const char* good : {"0", "-3600", "86400.5", "1e10", "-1e10"}) {
        const ParseResult r = Parse({"--clock-offset", good});
        EXPECT_EQ(r.exitCode, -1) << good << ": " << r.message;
        // The expected number is read from the same text, so a new good value needs no second
        // entry.
        EXPECT_DOUBLE_EQ(r.options.clockOffsetSeconds, std::strtod(good, nullptr));
    }
}

// A run sized in wall time ends at a real moment: never at NaN, infinity or before it begins.
TEST(AppOptionsTest, WallSecondsIsAFinitePositiveSpan) {
    // Unlike the clock offset, zero is refused here, since the span must be positive. 1e9 seconds
    // is almost 32 years and too long, while 1e8, a little over three years, is taken below.
    for (const char* bad : {"0", "-5", "nan", "inf", "-inf", "1e300", "1e9", "10s", ""}) {
        const ParseResult r = Parse({"--wall-seconds", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.message.find("--wall-seconds"), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
    }
    for (const char* good : {"0.25", "3720", "1e8"}) {
        const ParseResult r = Parse({"--wall-seconds", good});
        ASSERT_EQ(r.exitCode, -1) << good << ": " << r.message;
        EXPECT_DOUBLE_EQ(*r.options.wallSeconds, std::strtod(good, nullptr));
        // The two limits are separate options: giving the wall time must not set the other one as
        // well.
        EXPECT_FALSE(r.options.seconds.has_value());
    }
    // When not given, the option stays empty instead of becoming 0, so "no limit" cannot be
    // mistaken for a span that has already ended.
    EXPECT_FALSE(Parse({}).options.wallSeconds.has_value());
}

TEST(AppOptionsTest, TheLargestSeedAndLongestRunAreTaken) {
    // This seed is 2^64 - 1, the neighbour of the one refused above. Reading it through a double
    // would round it up to 2^64, and a signed 64-bit number could not hold it.
    const ParseResult r = Parse({"--seed", "18446744073709551615", "--seconds", "1e8"});
    ASSERT_EQ(r.exitCode, -1) << r.message;
    EXPECT_EQ(*r.options.seed, UINT64_MAX);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 1e8);
}

TEST(AppOptionsTest, TheLanguageAndTheMarketDefaultToTheBuildsSettings) {
    const ParseResult plain = Parse({});
    // Compared with the constants rather than with fixed text, so the test holds whatever defaults
    // a build sets.
    EXPECT_EQ(plain.options.language, kDefaultLanguage);
    EXPECT_EQ(plain.options.area, kDefaultArea);
    const ParseResult r = Parse({"--language", "zh", "--area", "domestic"});
    ASSERT_EQ(r.exitCode, -1) << r.message;
    EXPECT_EQ(r.options.language, "zh");
    EXPECT_EQ(r.options.area, "domestic");
}

TEST(AppOptionsTest, TheParadeIsASceneChoice) {
    const ParseResult r = Parse({"--scene", "parade"});
    ASSERT_EQ(r.exitCode, -1) << r.message;
    EXPECT_EQ(r.options.scene, "parade");
}

TEST(AppOptionsTest, HelpExitsZeroWithUsage) {
    const ParseResult r = Parse({"--help"});
    // Help is a successful end, so it gives 0 where a bad option gives 2; the usage text comes
    // back in the message.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.message.find("--headless"), std::string::npos);
}

TEST(AppOptionsTest, ReadsTheBotAndTheSimulator) {
    ParseResult r = Parse({"--headless", "--bot", "--seed", "1", "--matches", "20", "--bot-skill",
                           "1", "--bot-revives", "3", "--summary", "s.json"});
    ASSERT_EQ(r.exitCode, -1) << r.message;
    EXPECT_TRUE(r.options.bot);
    EXPECT_FALSE(r.options.sim);
    EXPECT_EQ(r.options.matches, 20);
    EXPECT_FLOAT_EQ(r.options.botSkill, 1);
    EXPECT_EQ(r.options.botRevives, 3);
    EXPECT_EQ(r.options.summary, "s.json");

    // The whole result is replaced, so nothing from the bot run carries over. The bare word "sim"
    // comes first and must switch headless on by itself, as the list does not contain --headless.
    r = Parse({"sim", "--matches", "10000", "--seed", "5", "--report", "out", "--compare", "c.json",
               "--jobs", "4"});
    ASSERT_EQ(r.exitCode, -1) << r.message;
    EXPECT_TRUE(r.options.sim);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.matches, 10000);
    EXPECT_EQ(*r.options.seed, 5u);
    EXPECT_EQ(r.options.report, "out");
    EXPECT_EQ(r.options.compare, "c.json");
    EXPECT_EQ(r.options.jobs, 4);

    // A skill of exactly 1 was taken above, so 1.5 lies just outside the range. The last row shows
    // that options after "sim" are checked too.
    for (const auto& bad : std::vector<std::vector<const char*>>{
             {"--bot-skill", "1.5"}, {"--matches", "0"}, {"sim", "--matches", "-3"}}) {
        SCOPED_TRACE(bad.front());
        EXPECT_EQ(Parse(bad).exitCode, 2);
    }
}
