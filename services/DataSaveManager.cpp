/*
 * Turns typed values into text, enciphers the text and keeps it in the string slots of the bound
 * store. Most typed setters and getters go through SetString and GetString, which do the
 * ciphering, so a new type needs only a text form. The store is looked up again on each call from
 * the current engine's slots, and without one writes are dropped and reads give defaults. Writes
 * reach the store's Save only when a caller asks for it.
 */
#include "services/DataSaveManager.h"

#include <cstdlib>
#include <vector>

#include "runtime/Base64.h"
#include "runtime/DateTimeBinary.h"
#include "runtime/Engine.h"
#include "runtime/NumberText.h"
#include "runtime/Utf8.h"
#include "runtime/WallClock.h"
#include "services/ExpiryData.h"

namespace devour {

namespace {
// The standard key: every build without its own DEVOUR_SAVE_KEY uses it, so saves stay readable
// from one version to the next.
constexpr const char* kStandardKey = "DevourPrefsCipher19";
#ifdef DEVOUR_SAVE_KEY
constexpr const char* kBuildKey = DEVOUR_SAVE_KEY;
#else
constexpr const char* kBuildKey = "";
#endif

// An environment variable that is set but empty counts as unset. The choice is made once, at
// static start-up, so changing the environment later has no effect.
std::string ChooseKey() {
    if (const char* env = std::getenv("DEVOUR_SAVE_KEY"); env && *env) return env;
    if (*kBuildKey) return kBuildKey;
    return kStandardKey;
}

// The binding of this static facility, one per engine: the store, read as absent once it is gone.
struct StoreBinding {
    std::weak_ptr<PreferenceStore* const> store;
};

// XOR undoes itself, so this one function both enciphers and deciphers. With a key whose first
// byte is 0x44, the text "1" (0x31) becomes 0x75, stored as "dQ=="; XOR with 0x44 gives 0x31
// again.
std::string XorWithKey(std::string bytes) {
    const std::string& key = DataSaveManager::encryptionKey;
    if (key.empty()) return bytes;  // only before static start-up has set the key
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    return bytes;
}
}  // namespace

const std::string DataSaveManager::encryptionKey = ChooseKey();

// Passing null replaces the binding with an empty weak pointer, which unbinds the store.
void DataSaveManager::Bind(PreferenceStore* store) {
    Engine::RequireCurrent("DataSaveManager::Bind").slots().Get<StoreBinding>().store =
        store ? store->Handle() : std::weak_ptr<PreferenceStore* const>();
}

// Null when there is no current engine, no binding, or the bound store is gone. The lock ends on
// return, so fetch the pointer for each use and do not keep it.
PreferenceStore* DataSaveManager::store() {
    Engine* engine = Engine::Current();
    const StoreBinding* binding = engine ? engine->slots().Find<StoreBinding>() : nullptr;
    const auto alive = binding ? binding->store.lock() : nullptr;
    return alive ? *alive : nullptr;
}

// The text is repaired first so that valid UTF-8 comes back out. Base64 is needed because XOR can
// yield any byte, including zero, which a string slot may not hold.
std::string DataSaveManager::Encrypt(std::string_view text) {
    if (!useEncryption) return std::string(text);
    return Base64::Encode(XorWithKey(Utf8::Repair(text)));
}

// A wrong key is not detected: the Base64 still decodes, and the result is repaired but
// meaningless text. The typed getters then rely on their parsers to reject it.
std::string DataSaveManager::Decrypt(std::string_view stored) {
    if (!useEncryption) return std::string(stored);
    const auto bytes = Base64::Decode(stored);
    if (!bytes) return {};
    return Utf8::Repair(XorWithKey(*bytes));
}

void DataSaveManager::SetString(std::string_view key, std::string_view value) {
    if (PreferenceStore* s = store()) s->SetString(key, Encrypt(value));
}

// The default stands in only for an empty slot, so a stored empty string also reads as the
// default. Text that is not Base64 gives an empty string instead, which is why the numeric getters
// pass "" and test for empty themselves.
std::string DataSaveManager::GetString(std::string_view key, std::string_view defaultValue) {
    PreferenceStore* s = store();
    const std::string stored = s ? s->GetString(key, "") : std::string();
    if (stored.empty()) return std::string(defaultValue);
    return Decrypt(stored);
}

void DataSaveManager::SetInt(std::string_view key, int value) {
    SetString(key, std::to_string(value));
}

int DataSaveManager::GetInt(std::string_view key, int defaultValue) {
    const std::string text = GetString(key, "");
    if (text.empty()) return defaultValue;
    return NumberText::ParseInt32(text).value_or(defaultValue);
}

// Seven significant digits are kept, so a large value can shift: 16777216 is written as
// 1.677722E+07 and reads back as 16777220.
void DataSaveManager::SetFloat(std::string_view key, float value) {
    SetString(key, NumberText::General7(value));
}

float DataSaveManager::GetFloat(std::string_view key, float defaultValue) {
    const std::string text = GetString(key, "");
    if (text.empty()) return defaultValue;
    return NumberText::ParseFloat(text).value_or(defaultValue);
}

void DataSaveManager::SetBool(std::string_view key, bool value) {
    SetString(key, value ? "1" : "0");
}

// Reads the slot directly to tell an empty one, which gives the default, from an undecodable one,
// which gives false. GetString would return "" for both.
bool DataSaveManager::GetBool(std::string_view key, bool defaultValue) {
    PreferenceStore* s = store();
    const std::string stored = s ? s->GetString(key, "") : std::string();
    if (stored.empty()) return defaultValue;
    return Decrypt(stored) == "1";
}

void DataSaveManager::SetVector3(std::string_view key, Vector3 value) {
    SetString(key, NumberText::General7(value.x) + "," + NumberText::General7(value.y) + "," +
                       NumberText::General7(value.z));
}

Vector3 DataSaveManager::GetVector3(std::string_view key, Vector3 defaultValue) {
    const std::string text = GetString(key, "");
    if (text.empty()) return defaultValue;
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    // Cuts at each comma: "1,2,3" pushes "1" and "2" here and leaves "3" for the push after the
    // loop. The parts are views into text, which must outlive them.
    for (size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
        parts.push_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    parts.push_back(rest);
    if (parts.size() != 3) return defaultValue;
    const auto x = NumberText::ParseFloat(parts[0]);
    const auto y = NumberText::ParseFloat(parts[1]);
    const auto z = NumberText::ParseFloat(parts[2]);
    // One unreadable part discards the whole vector, so stored and default components never mix.
    if (!x || !y || !z) return defaultValue;
    return {*x, *y, *z};
}

void DataSaveManager::SetDateTime(std::string_view key, const DateTime& value) {
    SetString(key, std::to_string(DateTimeBinary::Pack(value)));
}

DateTime DataSaveManager::GetDateTime(std::string_view key, const DateTime& defaultValue) {
    const std::string text = GetString(key, "");
    if (text.empty()) return defaultValue;
    const auto packed = NumberText::ParseInt64(text);
    if (!packed) return defaultValue;
    return DateTimeBinary::Unpack(*packed).value_or(defaultValue);
}

// The record sits under the suffixed name, so HasKey or DeleteKey with the bare key does not touch
// it.
void DataSaveManager::SetWithExpiry(std::string_view key, std::string_view value,
                                    std::chrono::duration<double> duration) {
    SetObject(std::string(key) + "_expiry",
              ExpiryData{std::string(value), Now().AddSeconds(duration.count())});
}

std::string DataSaveManager::GetWithExpiry(std::string_view key, std::string_view defaultValue) {
    const std::string storedKey = std::string(key) + "_expiry";
    const auto record = GetObject<ExpiryData>(storedKey);
    // The value still holds at the exact expiry instant: stored at 12:00:00 for 60 seconds, it is
    // returned at 12:01:00 and dropped after that. A missing or unreadable record takes the same
    // path as an expired one.
    if (record && !(Now() > record->ExpiryTime)) return record->Value;
    DeleteKey(storedKey);
    return std::string(defaultValue);
}

bool DataSaveManager::HasKey(std::string_view key) {
    PreferenceStore* s = store();
    return s && s->HasKey(key);
}

void DataSaveManager::DeleteKey(std::string_view key) {
    if (PreferenceStore* s = store()) s->DeleteKey(key);
}

void DataSaveManager::DeleteAll() {
    if (PreferenceStore* s = store()) s->DeleteAll();
}

void DataSaveManager::Save() {
    if (PreferenceStore* s = store()) s->Save();
}

// The log is reached through the store, so without a bound store the message is dropped.
void DataSaveManager::LogError(const std::string& text) {
    if (PreferenceStore* s = store()) s->log().Error(text);
}

// The store's clock comes first, so expiry times are written and checked against the same clock
// while the binding stays the same.
DateTime DataSaveManager::Now() {
    PreferenceStore* s = store();
    if (s && s->clock()) return s->clock()->Now();
    return WallClock().Now();
}

}  // namespace devour
