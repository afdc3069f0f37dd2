/*
 * Ties each slot name to the type and default it is read with, so callers need not repeat them.
 * Everything is static and the class holds no state; the values live in the store bound to
 * DataSaveManager.
 */
#pragma once
// Names of the enciphered keys and typed accessors for the settings and a few game values.
// Every setter saves the store at once.
#include <string_view>

#include "runtime/DateTime.h"

namespace devour {

class DataSaveKeys {
  public:
    // Only values are enciphered; these names reach the store as they stand. Renaming one leaves
    // the saved value behind under the old name, and its getter falls back to the default.
    static constexpr std::string_view MUSIC_ENABLED = "music_enabled";
    static constexpr std::string_view SOUND_ENABLED = "sound_enabled";
    static constexpr std::string_view VIBRATION_ENABLED = "vibration_enabled";
    static constexpr std::string_view BEST_RANK = "best_rank";
    static constexpr std::string_view BEST_SCORE = "best_score";
    // The two names for the lucky ad have no accessor in this class, so code that writes them
    // through DataSaveManager must call Save itself.
    static constexpr std::string_view LUCKY_AD_COUNT = "lucky_ad_count";
    static constexpr std::string_view LUCKY_AD_TIME = "lucky_ad_time";
    static constexpr std::string_view LUCKY_EXPIRE_TIME = "lucky_expire_time";
    static constexpr std::string_view LAST_ENERGY_COUNT = "last_energy_count";
    static constexpr std::string_view LAST_ENERGY_TIME = "last_energy_time";

    static bool IsMusicEnabled();
    static bool IsSoundEnabled();
    static bool IsVibrationEnabled();
    static void SetMusicEnabled(bool enabled);
    static void SetSoundEnabled(bool enabled);
    static void SetVibrationEnabled(bool enabled);

    static float GetBestRank();
    static int GetBestScore();
    static DateTime GetLuckyExpireTime();
    static void SetLuckyExpireTime(const DateTime& time);
    static int GetLastEnergyCount();
    static void SetLastEnergyCount(int count);
    static DateTime GetLastEnergyTime();
    static void SetLastEnergyTime(const DateTime& time);
};

}  // namespace devour
