#pragma once
// Typed values in the preference store, enciphered: the text form of a value is XOR-ed with
// a repeating key over its UTF-8 bytes and kept as Base64 in the key's string slot.
//
//   DataSaveManager::Bind(&engine.Use<PreferenceStore>());   // once per engine, at start-up
//   DataSaveManager::SetBool("music_enabled", true);
//   DataSaveManager::Save();
//
// Reading never fails: a missing or undecodable value gives the caller's default (see each
// getter). No setter saves by itself. Unbound, setters do nothing and getters give defaults.
// The binding belongs to the engine the calling code runs in (Engine::Current).
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/DateTime.h"
#include "runtime/Json.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Vector3.h"

namespace devour {

class DataSaveManager {
  public:
    static constexpr bool useEncryption = true;
    // The build's key (CMake DEVOUR_SAVE_KEY), or the environment's DEVOUR_SAVE_KEY when set,
    // else the standard key. Changing it makes existing saves unreadable.
    static const std::string encryptionKey;

    static void Bind(PreferenceStore* store);
    static PreferenceStore* store();

    static std::string Encrypt(std::string_view text);
    // The empty string when `stored` is not Base64.
    static std::string Decrypt(std::string_view stored);

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetVector3(std::string_view key, Vector3 value);
    static Vector3 GetVector3(std::string_view key, Vector3 defaultValue = Vector3::Zero());
    static void SetDateTime(std::string_view key, const DateTime& value);
    static DateTime GetDateTime(std::string_view key, const DateTime& defaultValue = DateTime{});

    // Records through their JSON conversion (to_json / from_json beside the type).
    template <class T>
    static void SetObject(std::string_view key, const T& object);
    template <class T>
    static std::optional<T> GetObject(std::string_view key,
                                      std::optional<T> defaultValue = std::nullopt);

    // A string valid for `duration` from now, kept as an ExpiryData under key + "_expiry".
    static void SetWithExpiry(std::string_view key, std::string_view value,
                              std::chrono::duration<double> duration);
    static std::string GetWithExpiry(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

  private:
    static void LogError(const std::string& text);
    static DateTime Now();
};

template <class T>
void DataSaveManager::SetObject(std::string_view key, const T& object) {
    std::string text;
    try {
        text = Json(object).dump();
    } catch (const std::exception& e) {
        LogError(std::string("Failed to save object: ") + e.what());
        return;
    }
    SetString(key, text);
}

template <class T>
std::optional<T> DataSaveManager::GetObject(std::string_view key, std::optional<T> defaultValue) {
    const std::string text = GetString(key, "");
    if (text.empty()) return defaultValue;
    try {
        const Json j = Json::parse(text);
        if (j.is_null()) return defaultValue;
        return j.get<T>();
    } catch (const std::exception& e) {
        LogError(std::string("Failed to load object: ") + e.what());
        return defaultValue;
    }
}

}  // namespace devour
