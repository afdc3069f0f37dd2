/*
 * Gives each setting a fixed slot name and a default, and leaves the ciphering and parsing to
 * DataSaveManager. Getters read the store on every call and keep no copy, so a new value is seen
 * at once. Setters pair the write with Save, because DataSaveManager's own setters do not save.
 */
#include "services/DataSaveKeys.h"

#include "services/DataSaveManager.h"

namespace devour {

// The default of true covers only an empty slot or an unbound store. A stored text that decrypts
// to anything but "1" reads as off; the sound and vibration getters behave the same way.
bool DataSaveKeys::IsMusicEnabled() {
    return DataSaveManager::GetBool(MUSIC_ENABLED, true);
}
bool DataSaveKeys::IsSoundEnabled() {
    return DataSaveManager::GetBool(SOUND_ENABLED, true);
}
bool DataSaveKeys::IsVibrationEnabled() {
    return DataSaveManager::GetBool(VIBRATION_ENABLED, true);
}

void DataSaveKeys::SetMusicEnabled(bool enabled) {
    DataSaveManager::SetBool(MUSIC_ENABLED, enabled);
    DataSaveManager::Save();
}
void DataSaveKeys::SetSoundEnabled(bool enabled) {
    DataSaveManager::SetBool(SOUND_ENABLED, enabled);
    DataSaveManager::Save();
}
void DataSaveKeys::SetVibrationEnabled(bool enabled) {
    DataSaveManager::SetBool(VIBRATION_ENABLED, enabled);
    DataSaveManager::Save();
}

float DataSaveKeys::GetBestRank() {
    return DataSaveManager::GetFloat(BEST_RANK, 1);
}
int DataSaveKeys::GetBestScore() {
    return DataSaveManager::GetInt(BEST_SCORE, 0);
}

DateTime DataSaveKeys::GetLuckyExpireTime() {
    return DataSaveManager::GetDateTime(LUCKY_EXPIRE_TIME, DateTime{});
}
void DataSaveKeys::SetLuckyExpireTime(const DateTime& time) {
    DataSaveManager::SetDateTime(LUCKY_EXPIRE_TIME, time);
    DataSaveManager::Save();
}

// EnergyManager keeps its meter under other slots, such as "CurrentEnergy", so this count does not
// follow it.
int DataSaveKeys::GetLastEnergyCount() {
    return DataSaveManager::GetInt(LAST_ENERGY_COUNT, 20);
}
void DataSaveKeys::SetLastEnergyCount(int count) {
    DataSaveManager::SetInt(LAST_ENERGY_COUNT, count);
    DataSaveManager::Save();
}

DateTime DataSaveKeys::GetLastEnergyTime() {
    return DataSaveManager::GetDateTime(LAST_ENERGY_TIME, DateTime{});
}
void DataSaveKeys::SetLastEnergyTime(const DateTime& time) {
    DataSaveManager::SetDateTime(LAST_ENERGY_TIME, time);
    DataSaveManager::Save();
}

}  // namespace devour
