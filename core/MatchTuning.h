#pragma once
// The match's tunable numbers, one set per engine: how often monsters come at each player
// level, which levels they are, how many apples the troublemaker asks, and the lucky wheel's
// odds. The defaults are the game's own (see the constructor); a simulation can load another set
// from JSON to see how a change plays out.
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

#include "content/Ladder.h"
#include "runtime/EngineSystem.h"

namespace devour {

class MatchTuning : public EngineSystem {
  public:
    static constexpr int kLevels = content::kPlayerLevels;

    // The game's own numbers: DevouringController's tables and demands.
    MatchTuning();

    std::array<float, kLevels> spawnIntervals{};
    std::array<std::array<int, kLevels>, kLevels> enemyLevels{};
    std::array<int, kLevels> demands{};
    // The wheel's odds; 0 leaves the wheel's own.
    float wheelBase = 0;
    float wheelDecay = 0;

    // Takes the parts `json` gives; on a malformed or out-of-range part nothing changes and
    // the reason is returned (empty on success).
    std::string Load(const std::string& json);

    float SpawnInterval(int playerLevel) const;
    // The enemy level (0-based type) for a draw of 0..99 at this player level.
    int EnemyType(int playerLevel, int draw) const;
    int Demand(int playerLevel) const;
};

}  // namespace devour
