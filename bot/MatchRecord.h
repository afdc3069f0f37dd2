#pragma once
// What one bot match did, gathered from the log and the screens (see MatchWatcher).
#include <array>
#include <string>
#include <vector>

namespace devour {

struct DemandRecord {
    int level = 0;  // player level when the troublemaker asked
    int asked = 0;  // apples asked
    bool paid = false;
};

struct MatchRecord {
    static constexpr int kLevels = 12;

    uint64_t seed = 0;
    int index = 0;                   // match number within its run, from 0
    std::string outcome = "none";    // "win", "loss" or "none" (never finished)
    double seconds = 0;              // game time from the guide's tap to the result
    int level = 1;                   // level reached
    std::vector<double> levelTimes;  // game seconds at which level 2, 3, ... was reached
    int score = 0;
    std::array<int, kLevels> killsByLevel{};  // enemies eaten, by enemy level (1-based at [0])
    int bestCombo = 0;
    std::vector<int> combos;  // length of each combo that ended
    int apples = 0;
    std::array<int, kLevels> hitsByLevel{};  // hits taken, by the hitter's level
    int killedBy = 0;  // hitter's level minus player level at the last death (0: none)
    int revives = 0;
    std::vector<DemandRecord> demands;
    int surges = 0;
    bool diedInSurge = false;  // the run ended while a surge ran
    int wheelSegment = 0;      // 0: the wheel was closed
    int energyBefore = -1;     // on the home screen before the start, and back after
    int energyAfter = -1;
    bool luckyBoxOpened = false;
    bool helperUsed = false;

    int kills() const;
    int hits() const;
    // One JSON object (no newline).
    std::string ToJson() const;
    // A CSV row matching CsvHeader().
    std::string ToCsv() const;
    static std::string CsvHeader();
    // Back from ToJson's text; false on a malformed line.
    static bool FromJson(const std::string& text, MatchRecord& out);
};

}  // namespace devour
