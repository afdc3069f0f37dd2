#pragma once

// Names of every generated asset the game relies on: sprites, skeletons, animations and sound
// clips. The generators write them, the scene templates use them, and the tool tests check
// that each one exists in the output. Sizes are world units (see docs/asset-names.md).

#include <array>
#include <string_view>

#include "content/Ladder.h"

namespace devour::assets {

inline constexpr int kMonsterKinds = content::kRungCount;

// Full height of each monster kind in its setup pose, feet on the origin: from 0.7 units at
// level 1 up to 3.2 units at level 13, in even steps.
constexpr double MonsterHeight(int level) {
    if (level < 1) level = 1;
    if (level > kMonsterKinds) level = kMonsterKinds;
    return 0.7 + 2.5 * (level - 1) / (kMonsterKinds - 1.0);
}

// The monsters' skeletons and icons, from the ladder.
inline constexpr std::array<std::string_view, kMonsterKinds> kMonsterSkeletons = [] {
    std::array<std::string_view, kMonsterKinds> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = content::kLadder[i].skeleton;
    return names;
}();

inline constexpr std::array<std::string_view, kMonsterKinds> kMonsterIcons = [] {
    std::array<std::string_view, kMonsterKinds> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = content::kLadder[i].icon;
    return names;
}();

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
// The same two loops under the names the standalone walker plays.
inline constexpr std::string_view kWalkerWalkAnimation = "walk";
inline constexpr std::string_view kWalkerIdleAnimation = "idle";
inline constexpr std::string_view kEffectUpAnimation = "up";
inline constexpr std::string_view kEffectDieAnimation = "die";
inline constexpr std::string_view kBossWarningAnimation = "warning";
inline constexpr std::string_view kMeteorAnimation = "meteor";

// The plates behind a monster's "LV n" label: the player's own, an enemy it can eat, an enemy
// that hurts it (different in colour and in shape).
inline constexpr std::string_view kOwnTagSprite = "Model/level_tag";
inline constexpr std::string_view kEdibleTagSprite = "Model/tag_edible";
inline constexpr std::string_view kDangerTagSprite = "Model/tag_danger";

// Skeletons other than the monsters.
inline constexpr std::string_view kEffectSkeleton = "effect";
inline constexpr std::string_view kBossWarningSkeleton = "boss_warning";
inline constexpr std::string_view kMeteorSkeleton = "meteor";
// The native ad card's button background: <assets>/native_ad_button.png, outside the atlases.
inline constexpr std::string_view kNativeAdButton = "native_ad_button";
// The desktop stand-in host's native ad, outside the atlases: its picture
// (<assets>/simulated_ad_picture.png) and its logo (the desktop icon).
inline constexpr std::string_view kSimulatedAdPicture = "simulated_ad_picture";
inline constexpr std::string_view kSimulatedAdLogo = "icons/devour_128";

// Every sprite other than the monster parts ("m<level>/<slot>", listed by their skeletons) and
// the monster icons above.
inline constexpr std::array<std::string_view, 111> kSprites = {
    "Model/glow_ring",
    "Model/hp_bar_bg",
    "Model/hp_pip",
    "Model/level_tag",
    "Model/shadow",
    "Model/tag_danger",
    "Model/tag_edible",
    "Item/apple",
    "Item/apple_glow",
    "Item/apple_shadow",
    "Item/apple_sparkle",
    "Item/pumpkin",
    "FX/bite",
    "FX/burst_rays",
    "FX/burst_ring",
    "FX/light_pillar",
    "FX/meteor_blast",
    "FX/meteor_fire",
    "FX/meteor_rock",
    "FX/puff",
    "FX/spark",
    "FX/star",
    "FX/star_particle",
    "FX/trail",
    "FX/up_arrow",
    "BG/arena",
    "BG/home",
    "UI/hud/apple_box",
    "UI/hud/apple_icon",
    "UI/hud/btn_clear",
    "UI/hud/btn_glow",
    "UI/hud/btn_try",
    "UI/hud/combo_box",
    "UI/hud/countdown_box",
    "UI/hud/exp_fill",
    "UI/hud/exp_frame",
    "UI/hud/exp_panel",
    "UI/hud/finger",
    "UI/hud/guide_ring",
    "UI/hud/hurt_overlay",
    "UI/hud/icon_clock",
    "UI/hud/icon_frame",
    "UI/hud/icon_rank",
    "UI/hud/icon_score",
    "UI/hud/next_arrow",
    "UI/hud/rank_box",
    "UI/hud/score_box",
    "UI/hud/try_box",
    "UI/event/ask_box",
    "UI/event/ask_button",
    "UI/event/boss_banner",
    "UI/event/boss_glow",
    "UI/event/boss_icon",
    "UI/event/boss_stripe",
    "UI/event/pumpkin_mode",
    "UI/event/tomato_1",
    "UI/event/tomato_2",
    "UI/event/tomato_3",
    "UI/event/tomato_4",
    "UI/event/trouble_overlay",
    "UI/event/troublemaker",
    "UI/wheel/close_button",
    "UI/wheel/disc",
    "UI/wheel/frame_1",
    "UI/wheel/frame_2",
    "UI/wheel/hub",
    "UI/wheel/panel",
    "UI/wheel/pointer",
    "UI/wheel/result",
    "UI/wheel/spin_button",
    "UI/common/button_blue",
    "UI/common/button_green",
    "UI/common/button_grey",
    "UI/common/button_orange",
    "UI/common/button_pink",
    "UI/common/close",
    "UI/common/dim",
    "UI/common/header",
    "UI/common/icon_combo",
    "UI/common/icon_crown",
    "UI/common/icon_energy",
    "UI/common/icon_gift",
    "UI/common/icon_heart",
    "UI/common/icon_home",
    "UI/common/icon_kill",
    "UI/common/icon_music",
    "UI/common/icon_play",
    "UI/common/icon_settings",
    "UI/common/icon_sound",
    "UI/common/icon_star",
    "UI/common/icon_trophy",
    "UI/common/icon_vibration",
    "UI/common/icon_video",
    "UI/common/panel",
    "UI/common/toast_bg",
    "UI/common/toggle_off",
    "UI/common/toggle_on",
    "UI/home/ad_count_0",
    "UI/home/ad_count_1",
    "UI/home/ad_count_2",
    "UI/home/ad_count_3",
    "UI/home/energy_bar",
    "UI/home/energy_toast_cost",
    "UI/home/energy_toast_free",
    "UI/home/lucky_box",
    "UI/home/start_button",
    "UI/home/title_plate",
    "UI/result/lose_banner",
    "UI/result/rays",
    "UI/result/revive",
    "UI/result/win_banner",
};

// Sound clips of the "AudioClip" folder: the named sounds, then the voices and the bites of the
// ladder's rungs (monster_1..monster_12 and 1..12).
inline constexpr std::string_view kSoundHomeMusic = "HomePageBGM";
inline constexpr std::string_view kSoundMatchMusic = "BGM_DEVOUR1";
inline constexpr std::string_view kSoundButton = "button";
inline constexpr std::string_view kSoundHurt = "hurt";
inline constexpr std::string_view kSoundMeteor = "yunshi";
inline constexpr std::string_view kSoundGulp = "tunshi2";
inline constexpr std::string_view kSoundLevelUp = "level_up";
inline constexpr std::string_view kSoundWin = "Victory";
inline constexpr std::string_view kSoundLoss = "Fail";
inline constexpr std::string_view kSoundExp = "exp";
inline constexpr std::string_view kSoundBossCome = "boss_come";
inline constexpr std::string_view kSoundTroublemaker = "troublemaker";
inline constexpr std::string_view kSoundMonstersMusic = "BGM_MONSTERS";
inline constexpr std::string_view kSoundNewBest = "new_best";

inline constexpr auto kNamedSounds = std::to_array<std::string_view>(
    {kSoundHomeMusic, kSoundMatchMusic, kSoundButton, kSoundHurt, kSoundMeteor, kSoundGulp,
     kSoundLevelUp, kSoundWin, kSoundLoss, kSoundExp, kSoundBossCome, kSoundTroublemaker,
     kSoundMonstersMusic, kSoundNewBest});

inline constexpr std::array<std::string_view, kNamedSounds.size() + 2 * content::kPlayerLevels>
    kSoundNames = [] {
        std::array<std::string_view, kNamedSounds.size() + 2 * content::kPlayerLevels> names{};
        size_t n = 0;
        for (std::string_view name : kNamedSounds) names[n++] = name;
        for (int i = 0; i < content::kPlayerLevels; ++i) names[n++] = content::kLadder[i].voice;
        for (int i = 0; i < content::kPlayerLevels; ++i) names[n++] = content::kLadder[i].bite;
        return names;
    }();

// Tunes that are played looped: their ends join their beginnings without a seam.
inline constexpr std::array<std::string_view, 3> kLoopingTunes = {kSoundHomeMusic, kSoundMatchMusic,
                                                                  kSoundMonstersMusic};

}  // namespace devour::assets
