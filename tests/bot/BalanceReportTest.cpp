#include "bot/BalanceReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bot/MatchRecord.h"
#include "bot/RunDigest.h"
#include "bot/WidgetLookup.h"

namespace devour {
namespace {

MatchRecord Sample(int index, const std::string& outcome, int level, int score) {
    MatchRecord m;
    m.seed = 40 + static_cast<uint64_t>(index);
    m.index = index;
    m.outcome = outcome;
    m.seconds = 100.5 + index;
    m.level = level;
    for (int l = 2; l <= level; ++l) m.levelTimes.push_back(10.0 * l);
    m.score = score;
    m.killsByLevel[0] = 7;
    m.killsByLevel[2] = 2;
    m.bestCombo = 9;
    m.combos = {3, 9};
    m.apples = 12;
    m.hitsByLevel[level] = 3;
    m.killedBy = outcome == "loss" ? 1 : 0;
    m.revives = 1;
    m.demands = {{2, 10, true}, {5, 16, false}};
    m.surges = 1;
    m.diedInSurge = outcome == "loss";
    m.wheelSegment = 3;
    m.energyBefore = 20;
    m.energyAfter = 19;
    return m;
}

TEST(MatchRecordTest, JsonRoundTripAndMalformedLines) {
    const MatchRecord m = Sample(2, "loss", 6, 420);
    MatchRecord back;
    ASSERT_TRUE(MatchRecord::FromJson(m.ToJson(), back));
    EXPECT_EQ(back.ToJson(), m.ToJson());
    EXPECT_EQ(back.kills(), 9);
    EXPECT_EQ(back.hits(), 3);
    EXPECT_EQ(back.demands.size(), 2u);
    EXPECT_FALSE(back.demands[1].paid);

    for (const char* bad : {"", "{", "[]", R"({"seed": 1})", R"({"seed": "x"})"}) {
        SCOPED_TRACE(bad);
        MatchRecord out = m;
        EXPECT_FALSE(MatchRecord::FromJson(bad, out));
        EXPECT_EQ(out.ToJson(), m.ToJson());  // untouched on failure
    }
}

TEST(MatchRecordTest, CsvRowsMatchTheHeader) {
    const auto columns = [](const std::string& line) {
        return std::count(line.begin(), line.end(), ',') + 1;
    };
    const MatchRecord m = Sample(0, "win", 12, 10007);
    EXPECT_EQ(columns(m.ToCsv()), columns(MatchRecord::CsvHeader()));
    EXPECT_EQ(m.ToCsv().rfind("40,0,win,", 0), 0u);
}

TEST(BalanceReportTest, DrawsBothConfigurationsAndWritesTheirCsv) {
    BalanceReport report;
    report.AddConfiguration("default", {Sample(0, "loss", 6, 400), Sample(1, "win", 12, 9000)});
    report.AddConfiguration("<b>&", {Sample(0, "loss", 8, 700)});
    const std::string html = report.Html();
    size_t plots = 0;
    for (size_t at = 0; (at = html.find("<svg", at)) != std::string::npos; ++at) ++plots;
    EXPECT_EQ(plots, 9u);
    EXPECT_NE(html.find("&lt;b&gt;&amp;"), std::string::npos);
    EXPECT_EQ(html.find("<b>&"), std::string::npos);
    EXPECT_NE(html.find("1 (50%)"), std::string::npos);  // one of two default matches won

    const std::string folder = ::testing::TempDir() + "balance-report";
    std::filesystem::remove_all(folder);
    std::string error;
    ASSERT_TRUE(report.Write(folder, &error)) << error;
    std::ifstream csv(folder + "/matches-default.csv");
    std::string line;
    int rows = 0;
    while (std::getline(csv, line)) ++rows;
    EXPECT_EQ(rows, 3);  // the header and two matches
    EXPECT_TRUE(std::filesystem::exists(folder + "/report.html"));

    // A file where the folder should be: said, not thrown.
    std::ofstream(folder + "/blocked") << "x";
    EXPECT_FALSE(report.Write(folder + "/blocked/inner", &error));
    EXPECT_FALSE(error.empty());
}

TEST(RunDigestTest, LineBoundariesAndOrderCount) {
    RunDigest a, b, c;
    a.Add("ab");
    a.Add("c");
    b.Add("a");
    b.Add("bc");
    c.Add("c");
    c.Add("ab");
    EXPECT_NE(a.value(), b.value());
    EXPECT_NE(a.value(), c.value());
    EXPECT_EQ(a.Hex().size(), 16u);
    RunDigest again;
    again.Add("ab");
    again.Add("c");
    EXPECT_EQ(again.Hex(), a.Hex());
}

TEST(WidgetLookupTest, FirstNumberReadsLabels) {
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case c : {Case{"LV 7", 7}, Case{"X12", 12}, Case{"19/20", 19}, Case{"", -1},
                         Case{"none", -1}, Case{"99999999999999", 999999999}}) {
        // Long digit runs stop at nine digits rather than overflow.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WidgetLookup::FirstNumber(c.text, -1), c.expected);
    }
}

}  // namespace
}  // namespace devour
