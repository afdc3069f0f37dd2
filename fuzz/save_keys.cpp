// The save-file decipher and every typed reader of an enciphered key, on any stored text:
// each value is tried both as the stored (Base64) form and as the deciphered text itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/DateTimeBinary.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/NumberText.h"
#include "runtime/PreferenceStore.h"
#include "services/DataSaveKeys.h"
#include "services/DataSaveManager.h"
#include "services/ExpiryData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace devour;
    // The typed readers find the store through the engine current on this thread.
    static Engine* engine = [] {
        auto* e = new Engine;
        e->log().SetEcho(false);
        DataSaveManager::Bind(&e->Use<PreferenceStore>());
        return e;
    }();
    PreferenceStore& store = engine->Use<PreferenceStore>();
    store.DeleteAll();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)DataSaveManager::Decrypt(text);
    for (const bool enciphered : {false, true}) {
        const std::string stored = enciphered ? DataSaveManager::Encrypt(text) : std::string(text);
        for (std::string_view key :
             {DataSaveKeys::MUSIC_ENABLED, DataSaveKeys::SOUND_ENABLED,
              DataSaveKeys::VIBRATION_ENABLED, DataSaveKeys::BEST_RANK, DataSaveKeys::BEST_SCORE,
              DataSaveKeys::LUCKY_AD_COUNT, DataSaveKeys::LUCKY_AD_TIME,
              DataSaveKeys::LUCKY_EXPIRE_TIME, DataSaveKeys::LAST_ENERGY_COUNT,
              DataSaveKeys::LAST_ENERGY_TIME})
            store.SetString(key, stored);
        store.SetString("k_expiry", stored);
        (void)DataSaveKeys::IsMusicEnabled();
        (void)DataSaveKeys::IsSoundEnabled();
        (void)DataSaveKeys::IsVibrationEnabled();
        (void)DataSaveKeys::GetBestRank();
        (void)DataSaveKeys::GetBestScore();
        (void)DataSaveKeys::GetLuckyExpireTime();
        (void)DataSaveKeys::GetLastEnergyCount();
        (void)DataSaveKeys::GetLastEnergyTime();
        (void)DataSaveManager::GetVector3(DataSaveKeys::LUCKY_AD_TIME);
        (void)DataSaveManager::GetFloat(DataSaveKeys::LUCKY_AD_COUNT);
        (void)DataSaveManager::GetWithExpiry("k");
        (void)DataSaveManager::GetObject<ExpiryData>(DataSaveKeys::BEST_SCORE);
    }
    // The plain texts of the energy meter.
    (void)DateTimeBinary::FromPlainText(text);
    (void)NumberText::ParseFloat(text);
    (void)NumberText::ParseInt32(text);
    (void)NumberText::ParseInt64(text);
    return 0;
}
