#include <gtest/gtest.h>

#include <vector>

#include "app/AppOptions.h"

using namespace devour;

namespace {
ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "devour");
    return ParseAppOptions(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(AppOptionsTest, ReadsEveryOption) {
    const ParseResult r = Parse({"--headless", "--seconds", "600", "--seed", "9", "--data-dir", "/tmp/d",
                                 "--log", "/tmp/l", "--clock-offset", "-3600", "--window", "720x1280",
                                 "--scene", "arena", "--screenshot", "s.png"});
    ASSERT_EQ(r.exitCode, -1) << r.message;
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 600);
    EXPECT_EQ(*r.options.seed, 9u);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_DOUBLE_EQ(r.options.clockOffsetSeconds, -3600);
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_EQ(r.options.scene, "arena");
}

TEST(AppOptionsTest, BadInputExitsWithStatusTwoAndOneLine) {
    for (auto args : std::vector<std::vector<const char*>>{{"--bogus"},
                                                           {"--seconds", "abc"},
                                                           {"--seconds", "-1"},
                                                           {"--window", "12by7"},
                                                           {"--window", "540x960x"},
                                                           {"--scene", "moon"},
                                                           {"--seed"}}) {
        const ParseResult r = Parse(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
        EXPECT_EQ(r.message.rfind("devour: ", 0), 0u) << r.message;
    }
}

TEST(AppOptionsTest, TheParadeIsASceneChoice) {
    const ParseResult r = Parse({"--scene", "parade"});
    ASSERT_EQ(r.exitCode, -1) << r.message;
    EXPECT_EQ(r.options.scene, "parade");
}

TEST(AppOptionsTest, HelpExitsZeroWithUsage) {
    const ParseResult r = Parse({"--help"});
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

    r = Parse({"sim", "--matches", "10000", "--seed", "5", "--report", "out", "--compare",
               "c.json", "--jobs", "4"});
    ASSERT_EQ(r.exitCode, -1) << r.message;
    EXPECT_TRUE(r.options.sim);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.matches, 10000);
    EXPECT_EQ(*r.options.seed, 5u);
    EXPECT_EQ(r.options.report, "out");
    EXPECT_EQ(r.options.compare, "c.json");
    EXPECT_EQ(r.options.jobs, 4);

    for (const auto& bad : std::vector<std::vector<const char*>>{
             {"--bot-skill", "1.5"}, {"--matches", "0"}, {"sim", "--matches", "-3"}}) {
        SCOPED_TRACE(bad.front());
        EXPECT_EQ(Parse(bad).exitCode, 2);
    }
}
