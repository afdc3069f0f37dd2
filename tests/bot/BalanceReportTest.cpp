#include "bot/BalanceReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The <svg> of the chart titled `title`, empty when there is none.
std::string Chart(const std::string& html, const std::string& title) {
    const size_t at = html.find("class='t'>" + title);
    if (at == std::string::npos) return {};
    const size_t start = html.rfind("<svg", at);
    return html.substr(start, html.find("</svg>", at) - start);
}

// The opening tag of the bar or box whose tooltip starts with `tip`, empty when none is drawn.
std::string Bar(const std::string& svg, const std::string& tip) {
    const size_t at = svg.find("<title>" + tip);
    if (at == std::string::npos) return {};
    const size_t start = svg.rfind("<rect", at);
    return svg.substr(start, at - start);
}

TEST(BalanceReportTest, AShareFromFewMatchesReadsAsSuch) {
    // 30 matches without a revive (3 won, all through level 6), 6 that revived once and won,
    // one that revived twice and lost at level 8; beside them a configuration of 8 losses.
    std::vector<MatchRecord> many;
    for (int i = 0; i < 30; ++i) {
        MatchRecord m = Sample(i, i < 3 ? "win" : "loss", 6, 400);
        m.revives = 0;
        many.push_back(m);
    }
    for (int i = 30; i < 36; ++i) many.push_back(Sample(i, "win", 12, 9000));
    many.push_back(Sample(36, "loss", 8, 800));
    many.back().revives = 2;
    std::vector<MatchRecord> few;
    for (int i = 0; i < 8; ++i) few.push_back(Sample(i, "loss", i < 4 ? 4 : 5, 300));
    // Three killed by a monster no bigger (or none seen), one by a far bigger one.
    for (int i = 0; i < 3; ++i) few[static_cast<size_t>(i)].killedBy = i - 2;
    few[7].killedBy = 9;
    BalanceReport report;
    report.AddConfiguration("default", many);
    report.AddConfiguration("few", few);
    const std::string html = report.Html();

    enum Look { Filled, Hollow, Absent };
    struct Case {
        const char* chart;
        const char* bar;
        Look look;
    };
    const Case cases[] = {
        {"Wins per revive count", "default 0: 10 (n=30)", Filled},
        {"Wins per revive count", "default 1: 100 (n=6)", Hollow},
        {"Wins per revive count", "default 2:", Absent},  // one match: left out
        {"Wins per revive count", "few 0:", Absent},      // none
        {"Wins per revive count", "few 1: 0 (n=8)", Hollow},
        {"The wheel's segment against the level reached", "default 3: 7.0 (n=37)", Filled},
        {"The wheel's segment against the level reached", "default closed", Absent},
        {"Troublemaker's demands paid, by player level", "default 2: 100 (n=37)", Filled},
        {"Troublemaker's demands paid, by player level", "default 1:", Absent},
        {"Troublemaker's demands paid, by player level", "few 5: 0 (n=8)", Hollow},
        {"Time to reach each level", "default level 6: median 60 s (n=37)", Filled},
        {"Time to reach each level", "default level 12: median 120 s (n=6)", Hollow},
        {"Time to reach each level", "few level 4: median 40 s (n=8)", Hollow},
        {"Time to reach each level", "few level 5", Absent},  // four matches
        {"Level at the end of lost matches", "default 6: 96.4 (n=28)", Filled},
        {"Level at the end of lost matches", "few 4: 50 (n=8)", Hollow},
        {"Score distribution", "few ", Hollow},
        {"Surges", "default had a surge: 100 (n=37)", Filled},
        {"What ended lost matches", "default +1: 100 (n=28)", Filled},
        {"What ended lost matches", "few \u2264 0: 37.5 (n=8)", Hollow},
        {"What ended lost matches", "few +1: 50 (n=8)", Hollow},
        {"What ended lost matches", "few +6 or more: 12.5 (n=8)", Hollow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chart) + " / " + c.bar);
        const std::string chart = Chart(html, c.chart);
        ASSERT_FALSE(chart.empty());
        const std::string bar = Bar(chart, c.bar);
        switch (c.look) {
            case Filled:
                ASSERT_FALSE(bar.empty());
                EXPECT_EQ(bar.find("fill='none'"), std::string::npos) << bar;
                break;
            case Hollow:
                ASSERT_FALSE(bar.empty());
                EXPECT_NE(bar.find("fill='none'"), std::string::npos) << bar;
                EXPECT_NE(chart.find("hollow: fewer than"), std::string::npos);
                break;
            case Absent:
                EXPECT_TRUE(bar.empty()) << bar;
        }
    }
    // Rates say under each category what they stand on, also where the bar is left out;
    // shares of the whole say it once.
    const std::string wins = Chart(html, "Wins per revive count");
    EXPECT_NE(wins.find(">n=30<"), std::string::npos);
    EXPECT_NE(wins.find(">n=1<"), std::string::npos);
    // The axis fits the solid bars: the hollow 100 % is cut at the plot's top (y 60) and says
    // its value there, so the 10 % standing on 30 matches still reads.
    EXPECT_NE(wins.find("text-anchor='end'>10</text>"), std::string::npos);
    EXPECT_NE(Bar(wins, "default 1: 100 (n=6)").find("y='60'"), std::string::npos);
    EXPECT_NE(wins.find("class='n' text-anchor='middle'>100</text>"), std::string::npos);
    EXPECT_NE(Chart(html, "Score distribution").find(">few (n=8)<"), std::string::npos);

    // Enough matches everywhere: nothing hollow, no note.
    std::vector<MatchRecord> thirty(many.begin(), many.begin() + 30);
    BalanceReport plenty;
    plenty.AddConfiguration("default", thirty);
    const std::string enough = Chart(plenty.Html(), "Wins per revive count");
    EXPECT_NE(Bar(enough, "default 0: 10 (n=30)"), "");
    EXPECT_EQ(enough.find("fill='none'"), std::string::npos);
    EXPECT_EQ(enough.find("hollow:"), std::string::npos);

    // One lucky revived win beside them: left out, said in the note, and the axis still ends
    // at the 10 % the drawn bar needs, not at its 100 %.
    thirty.push_back(Sample(30, "win", 12, 9000));
    BalanceReport lucky;
    lucky.AddConfiguration("default", thirty);
    const std::string one = Chart(lucky.Html(), "Wins per revive count");
    EXPECT_EQ(Bar(one, "default 1:"), "");
    EXPECT_NE(one.find("not drawn: fewer than 5"), std::string::npos);
    EXPECT_NE(one.find("text-anchor='end'>10</text>"), std::string::npos);
    EXPECT_EQ(one.find("text-anchor='end'>100</text>"), std::string::npos);

    // Ticks read as they are: a 1 % axis in quarters shows 0.25, not 0.2.
    std::vector<MatchRecord> hundred(100, Sample(0, "loss", 6, 400));
    hundred[0].outcome = "win";
    BalanceReport rare;
    rare.AddConfiguration("default", hundred);
    const std::string quarters = Chart(rare.Html(), "Wins per revive count");
    EXPECT_NE(quarters.find("text-anchor='end'>0.25</text>"), std::string::npos);
    EXPECT_NE(quarters.find("text-anchor='end'>0.75</text>"), std::string::npos);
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
