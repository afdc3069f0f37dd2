/*
 * Checks the number tables that pace a match: the built-in values, a partial load from JSON and
 * the refusal of bad sets. Load returns an empty string on success and a message on failure, so
 * the tests compare its result with "". A load either takes the given parts or changes nothing.
 */
#include "core/MatchTuning.h"

#include <gtest/gtest.h>

#include <string>

namespace devour {
namespace {

TEST(MatchTuningTest, DefaultsAreTheGamesOwnTables) {
    const MatchTuning t;
    EXPECT_FLOAT_EQ(t.SpawnInterval(1), 3.0f);
    EXPECT_FLOAT_EQ(t.SpawnInterval(12), 1.5f);
    EXPECT_EQ(t.Demand(3), 10);
    EXPECT_EQ(t.Demand(4), 16);
    EXPECT_EQ(t.Demand(12), 35);
    // Level 1 draws: below 75 the smallest enemy, 75..94 the second, 99 the sixth.
    EXPECT_EQ(t.EnemyType(1, 0), 0);
    EXPECT_EQ(t.EnemyType(1, 74), 0);
    EXPECT_EQ(t.EnemyType(1, 75), 1);
    EXPECT_EQ(t.EnemyType(1, 99), 5);
    // The result is a zero-based type, so 11 stands for the twelfth enemy.
    EXPECT_EQ(t.EnemyType(12, 99), 11);
    // Levels outside the ladder read its ends.
    EXPECT_EQ(t.Demand(0), 10);
    EXPECT_EQ(t.Demand(40), 35);
}

TEST(MatchTuningTest, LoadsTheGivenPartsOnly) {
    MatchTuning t;
    ASSERT_EQ(t.Load(R"({"demands": [1,2,3,4,5,6,7,8,9,10,11,12], "wheel": {"decay": 0.5}})"), "");
    EXPECT_EQ(t.Demand(1), 1);
    EXPECT_EQ(t.Demand(12), 12);
    EXPECT_FLOAT_EQ(t.wheelDecay, 0.5f);
    EXPECT_FLOAT_EQ(t.wheelBase, 0);  // not given: the wheel keeps its own
    EXPECT_FLOAT_EQ(t.SpawnInterval(1), 3.0f);
}

TEST(MatchTuningTest, RefusesBadSetsAndKeepsTheOldNumbers) {
    const std::string bad[] = {
        "[1, 2]",
        "{not json",
        R"({"demands": [1, 2, 3]})",
        R"({"demands": [0,1,1,1,1,1,1,1,1,1,1,1]})",
        R"({"spawn_intervals": [0.1,3,3,3,3,3,3,3,3,3,3,3]})",
        R"({"spawn_intervals": "fast"})",
        R"({"enemy_levels": [[1,2,3]]})",
        R"({"wheel": {"base": -1}})",
        // A valid part before a bad one is not taken either.
        R"({"demands": [5,5,5,5,5,5,5,5,5,5,5,5], "wheel": {"decay": 0}})",
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        MatchTuning t;
        EXPECT_NE(t.Load(text), "");
        // 10 is the built-in demand; the last bad set would leave 5 here if its valid half had
        // been kept.
        EXPECT_EQ(t.Demand(1), 10);
        EXPECT_FLOAT_EQ(t.wheelDecay, 0);
    }
    // Twelve full rows whose one flaw is that 40 follows 50. A draw of 80 still gives type 1 from
    // the built-in row.
    MatchTuning rows;
    std::string falling = R"({"enemy_levels": [)";
    for (int r = 0; r < 12; ++r)
        falling += std::string(r ? "," : "") + "[50,40,60,70,80,90,95,96,97,98,99,100]";
    falling += "]}";
    EXPECT_NE(rows.Load(falling), "");
    EXPECT_EQ(rows.EnemyType(1, 80), 1);
}

}  // namespace
}  // namespace devour
