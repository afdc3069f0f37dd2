#pragma once
// The ladder of monster kinds, one row per rung (row index = level - 1): what the match, the HUD,
// the scene and the asset generators know of each kind. A new monster is one row here plus its
// drawing in tools/art; the checks below fail the build when a row is incomplete.
//
//   const content::Rung& r = content::RungOf(level);   // clamped to the ladder
//   player.PlaySound(r.bite, r.attackVolume);
//
// The player climbs rungs 1..kPlayerLevels; the last rung is the finish line: its targetExp is
// the experience at which a player on the rung below wins, and it has no voice, bite, spawn time
// or enemy-level row of its own. Enemies come in the kinds 1..kPlayerLevels.
#include <array>
#include <cstddef>
#include <string_view>

namespace devour::content {

inline constexpr int kRungCount = 13;
inline constexpr int kPlayerLevels = kRungCount - 1;

// How a generated model sits in the world at scale 1, in world units: its size, the height of
// its head, the scale of its glow ring, and its contact box (centre and size).
struct ModelFit {
    float width = 0, height = 0, headY = 0, ringScale = 0;
    float boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
};

struct Rung {
    std::string_view name;      // shown on the HUD
    int exp = 0;                // gained by eating an enemy of this kind
    int targetExp = 0;          // cumulative experience at which the player reaches this kind
    std::string_view icon;      // sprite of the HUD's monster icons
    std::string_view skeleton;  // skeleton asset of the model
    std::string_view voice;     // sound clip played when the player becomes this kind
    std::string_view bite;      // sound clip of a bite by a player of this level
    float attackVolume = 0;     // volume of that bite
    float spawnTime = 0;        // seconds between spawn batches while the player is this level
    // The enemy-level chance row for a player of this level: enemy kind k + 1 is drawn for a
    // roll in [0, 100) below enemyLevelChances[k] and not below the entry before it.
    std::array<int, kPlayerLevels> enemyLevelChances{};
    ModelFit fit;
};

// clang-format off
inline constexpr Rung kLadderRows[] = {
    {"TungTung Sahur", 1, 0, "Monster/1", "monster_1", "monster_1", "1", 0.3f, 3.0f,
     {75, 95, 97, 98, 99, 100, 101, 101, 101, 101, 101, 101},
     {0.73f, 0.71f, 0.60f, 0.49f, 0.01f, 0.30f, 0.51f, 0.57f}},
    {"Boneka Ambalabu", 2, 5, "Monster/2", "monster_2", "monster_2", "2", 0.1f, 3.0f,
     {50, 85, 95, 97, 98, 99, 100, 101, 101, 101, 101, 101},
     {0.74f, 0.92f, 0.78f, 0.49f, -0.01f, 0.39f, 0.52f, 0.74f}},
    {"Chimpanzini Bananini", 4, 25, "Monster/3", "monster_3", "monster_3", "3", 0.3f, 2.9f,
     {20, 42, 82, 95, 97, 98, 99, 100, 101, 101, 101, 101},
     {0.84f, 1.13f, 0.96f, 0.56f, -0.02f, 0.47f, 0.59f, 0.90f}},
    {"Cappuccino Assassino", 6, 50, "Monster/4", "monster_4", "monster_4", "4", 0.3f, 2.9f,
     {10, 30, 50, 82, 95, 97, 98, 99, 100, 101, 101, 101},
     {1.69f, 1.34f, 1.14f, 1.13f, -0.01f, 0.56f, 1.18f, 1.07f}},
    {"Peach Sheep", 10, 100, "Monster/5", "monster_5", "monster_5", "5", 0.1f, 2.8f,
     {5, 10, 20, 42, 90, 95, 97, 98, 99, 100, 101, 101},
     {1.90f, 1.55f, 1.32f, 1.27f, -0.01f, 0.65f, 1.33f, 1.24f}},
    {"Tripi Trpoi", 15, 200, "Monster/6", "monster_6", "monster_6", "6", 0.3f, 2.7f,
     {3, 5, 10, 20, 42, 72, 90, 95, 97, 99, 100, 101},
     {2.11f, 1.76f, 1.50f, 1.41f, 0.01f, 0.74f, 1.48f, 1.41f}},
    {"Tralalero Tralala", 20, 400, "Monster/7", "monster_7", "monster_7", "7", 0.1f, 2.6f,
     {2, 3, 5, 10, 20, 42, 72, 90, 95, 97, 99, 100},
     {1.61f, 1.96f, 1.67f, 1.07f, -0.07f, 0.82f, 1.13f, 1.57f}},
    {"Lirili Larila", 25, 650, "Monster/8", "monster_8", "monster_8", "8", 0.1f, 2.5f,
     {1, 2, 5, 10, 15, 20, 42, 72, 90, 95, 99, 100},
     {2.48f, 2.17f, 1.84f, 1.65f, -0.04f, 0.91f, 1.74f, 1.74f}},
    {"Bombombini Gusini", 30, 1000, "Monster/9", "monster_9", "monster_9", "9", 0.1f, 2.4f,
     {1, 2, 5, 7, 12, 15, 20, 42, 72, 90, 95, 100},
     {3.61f, 2.38f, 2.02f, 2.41f, 0.16f, 1.00f, 2.53f, 1.90f}},
    {"Bombaradino Crocodino", 35, 1500, "Monster/10", "monster_10", "monster_10", "10", 0.3f, 2.4f,
     {1, 2, 5, 7, 9, 12, 15, 20, 42, 72, 92, 100},
     {4.19f, 1.88f, 1.60f, 2.79f, 0.15f, 0.79f, 2.93f, 1.50f}},
    {"La vacca", 40, 3500, "Monster/11", "monster_11", "monster_11", "11", 0.3f, 2.4f,
     {1, 2, 5, 7, 9, 12, 15, 20, 42, 72, 92, 100},
     {2.67f, 2.80f, 2.38f, 1.78f, -0.01f, 1.18f, 1.87f, 2.24f}},
    {"Brr Patapim", 50, 6000, "Monster/12", "monster_12", "monster_12", "12", 0.3f, 1.5f,
     {1, 2, 5, 7, 9, 12, 15, 20, 42, 72, 92, 100},
     {3.38f, 3.01f, 2.56f, 2.25f, 0.06f, 1.26f, 2.37f, 2.41f}},
    // The finish line.
    {"Brr Patapim", 50, 10000, "Monster/13", "monster_13", "", "", 0, 0, {},
     {4.23f, 3.21f, 2.73f, 2.82f, -0.34f, 1.35f, 2.96f, 2.57f}},
};
// clang-format on

static_assert(std::size(kLadderRows) == kRungCount, "one ladder row per rung");

// The rows as an array, for the sized tables derived below.
inline constexpr std::array<Rung, kRungCount> kLadder = [] {
    std::array<Rung, kRungCount> all{};
    for (size_t i = 0; i < all.size(); ++i) all[i] = kLadderRows[i];
    return all;
}();

// Every rung a player climbs is complete: its sounds, a spawn time, a chance row that only grows
// and ends in a certainty; and the experience to reach each rung only grows.
constexpr bool LadderIsComplete() {
    for (size_t i = 0; i < kLadder.size(); ++i) {
        const Rung& r = kLadder[i];
        if (r.name.empty() || r.icon.empty() || r.skeleton.empty() || r.exp <= 0) return false;
        if (r.fit.height <= 0 || r.fit.boxWidth <= 0 || r.fit.boxHeight <= 0) return false;
        if (i > 0 && r.targetExp <= kLadder[i - 1].targetExp) return false;
        if (i + 1 == kLadder.size()) break;  // the finish line needs no more
        if (r.voice.empty() || r.bite.empty() || r.spawnTime <= 0 || r.attackVolume <= 0)
            return false;
        for (size_t k = 1; k < r.enemyLevelChances.size(); ++k)
            if (r.enemyLevelChances[k] < r.enemyLevelChances[k - 1]) return false;
        if (r.enemyLevelChances.back() < 100) return false;
    }
    return kLadder[0].targetExp == 0;
}
static_assert(LadderIsComplete(), "a ladder row is missing a value (see content/Ladder.h)");

// The rung of a level, clamped to the ladder.
constexpr const Rung& RungOf(int level) {
    return kLadder[static_cast<size_t>(
        level < 1 ? 0 : (level > kRungCount ? kRungCount - 1 : level - 1))];
}

// Spawn times by player level (index = level - 1).
constexpr std::array<float, kPlayerLevels> SpawnTimes() {
    std::array<float, kPlayerLevels> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = kLadder[i].spawnTime;
    return t;
}

// The enemy-level chance table: one row per player level (index = level - 1).
constexpr std::array<std::array<int, kPlayerLevels>, kPlayerLevels> EnemyLevelChances() {
    std::array<std::array<int, kPlayerLevels>, kPlayerLevels> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = kLadder[i].enemyLevelChances;
    return t;
}

}  // namespace devour::content
