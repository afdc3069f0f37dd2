#pragma once
// The match's tunable numbers, one set per engine: how often monsters come at each player
// level, which levels they are, how many apples the troublemaker asks, and the lucky wheel's
// odds. The defaults are the game's own; a simulation can load another set from JSON to see how
// a change plays out.
//
//   {"spawn_intervals": [3, 3, 2.9, ...],           seconds between spawns, per player level
//    "enemy_levels": [[75, 95, ...], ...],          cumulative percent per enemy level, per
//                                                   player level (101: never)
//    "demands": [10, 10, 10, 16, ...],              apples asked, per player level
//    "wheel": {"base": 0.3, "decay": 0.7}}          segment i weighs base * decay^i
//
// Any part may be left out; what is given must have the full length.
#include <array>
#include <string>

#include "runtime/EngineSystem.h"

namespace devour {

class MatchTuning : public EngineSystem {
  public:
    static constexpr int kLevels = 12;

    std::array<float, kLevels> spawnIntervals = {3.0f, 3.0f, 2.9f, 2.9f, 2.8f, 2.7f,
                                                 2.6f, 2.5f, 2.4f, 2.4f, 2.4f, 1.5f};
    std::array<std::array<int, kLevels>, kLevels> enemyLevels = {{
        {75, 95, 97, 98, 99, 100, 101, 101, 101, 101, 101, 101},
        {50, 85, 95, 97, 98, 99, 100, 101, 101, 101, 101, 101},
        {20, 42, 82, 95, 97, 98, 99, 100, 101, 101, 101, 101},
        {10, 30, 50, 82, 95, 97, 98, 99, 100, 101, 101, 101},
        {5, 10, 20, 42, 90, 95, 97, 98, 99, 100, 101, 101},
        {3, 5, 10, 20, 42, 72, 90, 95, 97, 99, 100, 101},
        {2, 3, 5, 10, 20, 42, 72, 90, 95, 97, 99, 100},
        {1, 2, 5, 10, 15, 20, 42, 72, 90, 95, 99, 100},
        {1, 2, 5, 7, 12, 15, 20, 42, 72, 90, 95, 100},
        {1, 2, 5, 7, 9, 12, 15, 20, 42, 72, 92, 100},
        {1, 2, 5, 7, 9, 12, 15, 20, 42, 72, 92, 100},
        {1, 2, 5, 7, 9, 12, 15, 20, 42, 72, 92, 100},
    }};
    std::array<int, kLevels> demands = {10, 10, 10, 16, 16, 16, 25, 25, 25, 30, 30, 35};
    float wheelBase = 0.3f;
    float wheelDecay = 0.7f;

    // Takes the parts `json` gives; on a malformed or out-of-range part nothing changes and
    // the reason is returned (empty on success).
    std::string Load(const std::string& json);

    float SpawnInterval(int playerLevel) const;
    // The enemy level (0-based type) for a draw of 0..99 at this player level.
    int EnemyType(int playerLevel, int draw) const;
    int Demand(int playerLevel) const;
};

}  // namespace devour
