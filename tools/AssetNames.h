#pragma once

// Names of every generated asset the game relies on: sprites, skeletons, animations and sound
// clips. The generators write them, the scene templates use them, and the tool tests check
// that each one exists in the output. Sizes are world units (see docs/asset-names.md).

#include <array>
#include <string_view>

namespace devour::assets {

inline constexpr int kMonsterKinds = 13;

// Full height of each monster kind in its setup pose, feet on the origin: from 0.7 units at
// level 1 up to 3.2 units at level 13, in even steps.
constexpr double MonsterHeight(int level) {
    if (level < 1) level = 1;
    if (level > kMonsterKinds) level = kMonsterKinds;
    return 0.7 + 2.5 * (level - 1) / 12.0;
}

inline constexpr std::array<std::string_view, kMonsterKinds> kMonsterSkeletons = {
    "monster_1", "monster_2", "monster_3",  "monster_4",  "monster_5",  "monster_6", "monster_7",
    "monster_8", "monster_9", "monster_10", "monster_11", "monster_12", "monster_13"};

inline constexpr std::array<std::string_view, kMonsterKinds> kMonsterIcons = {
    "Monster/1", "Monster/2", "Monster/3",  "Monster/4",  "Monster/5",  "Monster/6", "Monster/7",
    "Monster/8", "Monster/9", "Monster/10", "Monster/11", "Monster/12", "Monster/13"};

constexpr std::string_view MonsterSkeletonName(int level) {
    return (level >= 1 && level <= kMonsterKinds) ? kMonsterSkeletons[level - 1]
                                                  : std::string_view{};
}

constexpr std::string_view MonsterIconName(int level) {
    return (level >= 1 && level <= kMonsterKinds) ? kMonsterIcons[level - 1] : std::string_view{};
}

// Animation names.
inline constexpr std::string_view kWalkAnimation = "BOSS_走路";
inline constexpr std::string_view kIdleAnimation = "BOSS_待机";
inline constexpr std::string_view kEffectUpAnimation = "up";
inline constexpr std::string_view kEffectDieAnimation = "die";
inline constexpr std::string_view kBossWarningAnimation = "warning";
inline constexpr std::string_view kMeteorAnimation = "meteor";

// Skeletons other than the monsters.
inline constexpr std::string_view kEffectSkeleton = "effect";
inline constexpr std::string_view kBossWarningSkeleton = "boss_warning";
inline constexpr std::string_view kMeteorSkeleton = "meteor";

// Sound clips of the "AudioClip" folder: the named sounds, the monsters' voices
// monster_1..monster_12 and their bites 1..12.
inline constexpr std::array<std::string_view, 37> kSoundNames = {"HomePageBGM",
                                                                 "BGM_DEVOUR1",
                                                                 "button",
                                                                 "hurt",
                                                                 "yunshi",
                                                                 "tunshi2",
                                                                 "level_up",
                                                                 "Victory",
                                                                 "Fail",
                                                                 "exp",
                                                                 "boss_come",
                                                                 "troublemaker",
                                                                 "BGM_MONSTERS",
                                                                 "monster_1",
                                                                 "monster_2",
                                                                 "monster_3",
                                                                 "monster_4",
                                                                 "monster_5",
                                                                 "monster_6",
                                                                 "monster_7",
                                                                 "monster_8",
                                                                 "monster_9",
                                                                 "monster_10",
                                                                 "monster_11",
                                                                 "monster_12",
                                                                 "1",
                                                                 "2",
                                                                 "3",
                                                                 "4",
                                                                 "5",
                                                                 "6",
                                                                 "7",
                                                                 "8",
                                                                 "9",
                                                                 "10",
                                                                 "11",
                                                                 "12"};

// Tunes that are played looped: their ends join their beginnings without a seam.
inline constexpr std::array<std::string_view, 3> kLoopingTunes = {"HomePageBGM", "BGM_DEVOUR1",
                                                                  "BGM_MONSTERS"};

}  // namespace devour::assets
