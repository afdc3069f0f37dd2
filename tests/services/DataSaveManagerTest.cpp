/*
 * Checks how typed values become stored text and what comes back when that text is missing,
 * damaged or out of range. A value is turned into plain text, mixed byte by byte with a repeating
 * key and written as Base64 into the preference store; reading goes the other way and falls back
 * to the caller's default. The fixture binds the engine's store first, since the static save
 * functions work on whatever store is bound. Tests look at the raw store, at the decrypted text or
 * at the typed result, depending on which step they pin down.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "runtime/Base64.h"
#include "runtime/DateTimeBinary.h"
#include "runtime/Engine.h"
#include "runtime/PreferenceStore.h"
#include "services/DataSaveKeys.h"
#include "services/DataSaveManager.h"
#include "services/ExpiryData.h"

using namespace devour;

namespace {

struct Record {
    std::string name;
    int level = 0;
};
// The JSON library finds this pair by argument-dependent lookup, so both functions must stay in
// the namespace of Record.
void to_json(Json& j, const Record& r) {
    j = Json{{"name", r.name}, {"level", r.level}};
}
void from_json(const Json& j, Record& r) {
    // at() throws when the member is absent, so an incomplete object fails to load instead of
    // giving a half-filled record.
    r.name = j.at("name").get<std::string>();
    r.level = j.at("level").get<int>();
}

// Runs a test body in another time zone and restores the process's own afterwards.
class ScopedZone {
  public:
    // The old value is copied into a string because setenv may invalidate the pointer from getenv.
    // tzset() makes the C library take up the new zone. The variable belongs to the whole process,
    // so zones must not be changed from two threads at once.
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::string old_;
    // Tells a TZ that was not set from one set to empty text; the first has to be unset again, not
    // set to "".
    bool hadOld_ = false;
};

class DataSaveManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        DataSaveManager::Bind(&store);
    }
    // Reads past the decryption. The marker keeps a missing key apart from a key stored with empty
    // text.
    std::string Raw(const char* key) { return store.GetString(key, "<absent>"); }

    Engine engine;
    // Must follow `engine`, because members are initialised in the order of their declaration and
    // this one calls into it.
    PreferenceStore& store = engine.Use<PreferenceStore>();
};

TEST_F(DataSaveManagerTest, EncryptDecryptRoundTrips) {
    const std::string texts[] = {"", "1", "hello", "能量 ünïcode 🎮",
                                 std::string(50, 'x') + "-longer than the key-" + "末尾"};
    for (const std::string& t : texts) {
        const std::string stored = DataSaveManager::Encrypt(t);
        EXPECT_EQ(DataSaveManager::Decrypt(stored), t) << t;
        // Mixing with the key keeps the length, and Base64 turns each started group of three bytes
        // into four characters: "hello" has 5 bytes, (5 + 2) / 3 * 4 = 8. Empty text gives 0.
        EXPECT_EQ(stored.size(), (t.size() + 2) / 3 * 4) << t;
    }
}

TEST_F(DataSaveManagerTest, KeyRepeatsOverLongTexts) {
    const std::string& key = DataSaveManager::encryptionKey;
    // The length is checked only when the environment does not supply a key of its own.
    if (!std::getenv("DEVOUR_SAVE_KEY")) {
        EXPECT_EQ(key.size(), 19u);
    }
    // Three bytes more than the key, so the key index has to wrap. With 19 key bytes the text has
    // 22, and the last three use key bytes 0, 1 and 2 again.
    const std::string plain(key.size() + 3, 'A');
    const std::string bytes = *Base64::Decode(DataSaveManager::Encrypt(plain));
    // Stops the test here on a wrong length, as the loop and the last check index into the bytes.
    ASSERT_EQ(bytes.size(), plain.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], static_cast<char>('A' ^ key[i % key.size()])) << i;
    EXPECT_EQ(bytes[key.size()], bytes[0]);  // byte 19 is mixed with key byte 0
}

TEST_F(DataSaveManagerTest, BoolIsFourCharactersEndingInPadding) {
    DataSaveManager::SetBool(DataSaveKeys::MUSIC_ENABLED, true);
    const std::string raw = Raw("music_enabled");
    EXPECT_EQ(raw.size(), 4u);
    // One byte fills two Base64 characters; the other two of the group are padding.
    EXPECT_EQ(raw.substr(2), "==");
    EXPECT_EQ(DataSaveManager::Decrypt(raw), "1");
    DataSaveManager::SetBool(DataSaveKeys::MUSIC_ENABLED, false);
    EXPECT_EQ(DataSaveManager::Decrypt(Raw("music_enabled")), "0");
    EXPECT_FALSE(DataSaveKeys::IsMusicEnabled());
}

TEST_F(DataSaveManagerTest, FreshInstallDefaults) {
    EXPECT_EQ(DataSaveManager::GetInt("best_score", 0), 0);
    EXPECT_EQ(DataSaveKeys::GetBestScore(), 0);
    EXPECT_EQ(DataSaveKeys::GetLastEnergyCount(), 20);
    EXPECT_FLOAT_EQ(DataSaveKeys::GetBestRank(), 1);
    EXPECT_TRUE(DataSaveKeys::IsMusicEnabled());
    EXPECT_TRUE(DataSaveKeys::IsSoundEnabled());
    EXPECT_TRUE(DataSaveKeys::IsVibrationEnabled());
    EXPECT_EQ(DataSaveKeys::GetLuckyExpireTime(), DateTime{});
    EXPECT_EQ(DataSaveKeys::GetLastEnergyTime(), DateTime{});
    // The getters above returned defaults for this key, and asking must not have written it.
    EXPECT_FALSE(DataSaveManager::HasKey("best_score"));
}

TEST_F(DataSaveManagerTest, InvalidBase64ReadsAsEmptyText) {
    const DateTime fallback = DateTime::FromCivil(2020, 1, 1);
    // Among these are a length that is no multiple of four, padding before a character, padding
    // alone and padding in the middle. Each decodes to empty text, and the getters then differ:
    // empty text is a valid string, it is not "1" and so reads as false even with a default of
    // true, and it does not parse as a number, vector or date, so those give their default.
    for (const char* bad : {"not base64!", "abc", "ab=c", "====", "AAA=AAAA"}) {
        for (const char* key : {"music_enabled", "k"}) store.SetString(key, bad);
        EXPECT_FALSE(DataSaveKeys::IsMusicEnabled()) << bad;
        EXPECT_EQ(DataSaveManager::GetString("k", "default"), "") << bad;
        EXPECT_TRUE(DataSaveManager::GetBool("k", true) == false) << bad;
        EXPECT_EQ(DataSaveManager::GetInt("k", 7), 7) << bad;
        EXPECT_FLOAT_EQ(DataSaveManager::GetFloat("k", 2.5f), 2.5f) << bad;
        EXPECT_EQ(DataSaveManager::GetVector3("k", Vector3(1, 2, 3)), Vector3(1, 2, 3)) << bad;
        EXPECT_EQ(DataSaveManager::GetDateTime("k", fallback), fallback) << bad;
    }
}

TEST_F(DataSaveManagerTest, EmptyStringIsStoredEmptyAndReadsAsTheDefault) {
    DataSaveManager::SetString("k", "");
    EXPECT_EQ(Raw("k"), "");
    // Unlike undecodable text, which reads as "", a stored empty text counts as no value.
    EXPECT_EQ(DataSaveManager::GetString("k", "default"), "default");
    DataSaveManager::SetString("k", "日本");
    EXPECT_EQ(DataSaveManager::GetString("k", "default"), "日本");
}

TEST_F(DataSaveManagerTest, NumberTextForms) {
    struct Case {
        float value;
        const char* text;
    };
    // Floats are written with at most seven significant digits. 1234567 has exactly seven and
    // stays plain, while 12345678 is rounded to 1.234568E+07.
    for (const Case& c : {Case{0.00001f, "1E-05"}, Case{0.5f, "0.5"}, Case{250.25f, "250.25"},
                          Case{1234567.f, "1234567"}, Case{12345678.f, "1.234568E+07"},
                          Case{-2.5f, "-2.5"}, Case{0.1f, "0.1"}, Case{1.f / 3, "0.3333333"}}) {
        DataSaveManager::SetFloat("f", c.value);
        EXPECT_EQ(DataSaveManager::Decrypt(Raw("f")), c.text);
        // The tolerance is relative because of that rounding: 12345678 comes back as 12345680, off
        // by 2 where about 12 is allowed.
        EXPECT_NEAR(DataSaveManager::GetFloat("f"), c.value, std::abs(c.value) * 1e-6f) << c.text;
    }
    DataSaveManager::SetInt("i", -42);
    EXPECT_EQ(DataSaveManager::Decrypt(Raw("i")), "-42");
    struct IntCase {
        const char* stored;
        int expected;
    };
    // Surrounding spaces and a plus sign are accepted. 2147483648 is one above the largest int and
    // gives the default instead of wrapping round; a fraction is not cut down to a whole number.
    for (const IntCase& c :
         {IntCase{" 17 ", 17}, IntCase{"+5", 5}, IntCase{"-2147483648", INT32_MIN},
          IntCase{"2147483648", 99}, IntCase{"1.5", 99}, IntCase{"abc", 99}}) {
        // Encrypted by hand, since SetInt would not write such texts.
        store.SetString("i", DataSaveManager::Encrypt(c.stored));
        EXPECT_EQ(DataSaveManager::GetInt("i", 99), c.expected) << c.stored;
    }
    store.SetString("f", DataSaveManager::Encrypt(" -1.5e2 "));
    EXPECT_FLOAT_EQ(DataSaveManager::GetFloat("f"), -150);
}

TEST_F(DataSaveManagerTest, Vector3TextAndBadForms) {
    DataSaveManager::SetVector3("v", Vector3(1.5f, -2, 0.00001f));
    EXPECT_EQ(DataSaveManager::GetString("v"), "1.5,-2,1E-05");
    EXPECT_EQ(DataSaveManager::GetVector3("v"), Vector3(1.5f, -2, 0.00001f));
    // Exactly three readable numbers are needed. ",," has three parts, all empty. One bad part
    // rejects the whole vector, so "1,2,x" gives (9, 9, 9) and not (1, 2, 9).
    for (const char* bad : {"1,2", "1,2,3,4", "1,2,x", ",,"}) {
        DataSaveManager::SetString("v", bad);
        EXPECT_EQ(DataSaveManager::GetVector3("v", Vector3(9, 9, 9)), Vector3(9, 9, 9)) << bad;
    }
}

TEST_F(DataSaveManagerTest, LocalDateTimeRoundTripsAndIsStoredNegative) {
    // One zone ahead of UTC, one behind it and UTC itself, so a wrong sign in the conversion would
    // show.
    for (const char* zone : {"Asia/Shanghai", "America/New_York", "UTC"}) {
        ScopedZone tz(zone);
        const DateTime local =
            DateTime::FromCivil(2026, 7, 1, 8, 30, 15, DateTimeKind::Local).AddSeconds(0.1234567);
        DataSaveManager::SetDateTime("d", local);
        const std::string text = DataSaveManager::GetString("d");
        ASSERT_FALSE(text.empty());
        // A local time sets the top bit of the 64-bit value, which makes its signed decimal text
        // negative.
        EXPECT_EQ(text[0], '-') << zone;
        const DateTime back = DataSaveManager::GetDateTime("d");
        EXPECT_EQ(back.ticks, local.ticks) << zone;
        EXPECT_EQ(back.kind, DateTimeKind::Local) << zone;
    }
    {
        // The packed form holds the UTC instant: 08:30 in Shanghai is 00:30 UTC.
        ScopedZone tz("Asia/Shanghai");
        const DateTime local = DateTime::FromCivil(2026, 7, 1, 8, 30, 0, DateTimeKind::Local);
        const int64_t utcTicks = DateTime::FromCivil(2026, 7, 1, 0, 30, 0).ticks;
        // Compared as unsigned values, because the top bit is the sign in the packed int64_t.
        EXPECT_EQ(static_cast<uint64_t>(DateTimeBinary::Pack(local)),
                  static_cast<uint64_t>(utcTicks) | 0x8000'0000'0000'0000ULL);
    }
    EXPECT_EQ(DateTimeBinary::Pack(DateTime{}), 0);
    const DateTime utc = DateTime::FromCivil(2026, 1, 2, 3, 4, 5, DateTimeKind::Utc);
    DataSaveManager::SetDateTime("u", utc);
    EXPECT_EQ(DataSaveManager::GetDateTime("u"), utc);
    EXPECT_EQ(DataSaveManager::GetDateTime("u").kind, DateTimeKind::Utc);
    // Ticks beyond the year 9999 are not a date-time.
    DataSaveManager::SetString("d", std::to_string(DateTime::kMaxTicks + 1));
    EXPECT_EQ(DataSaveManager::GetDateTime("d", utc), utc);
}

TEST_F(DataSaveManagerTest, ExpiryValues) {
    // The pinned clock moves only by Advance(), so the limit can be met to the second: the value
    // ends at 12:01:00, is still given at 12:01:00 and is gone at 12:01:01.
    engine.clock().Pin(DateTime::FromCivil(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc));
    DataSaveManager::SetWithExpiry("gift", "box", std::chrono::seconds(60));
    EXPECT_TRUE(DataSaveManager::HasKey("gift_expiry"));
    EXPECT_EQ(DataSaveManager::GetWithExpiry("gift", "none"), "box");
    engine.clock().Advance(60);
    EXPECT_EQ(DataSaveManager::GetWithExpiry("gift", "none"), "box") << "not later than its time";
    engine.clock().Advance(1);
    EXPECT_EQ(DataSaveManager::GetWithExpiry("gift", "none"), "none");
    // The late read deletes the record, so the next one takes the path of an absent key.
    EXPECT_FALSE(DataSaveManager::HasKey("gift_expiry"));
    EXPECT_EQ(DataSaveManager::GetWithExpiry("gift", "none"), "none");
    EXPECT_EQ(DataSaveManager::GetWithExpiry("never", "dflt"), "dflt");
}

// A damaged or edited record: the expiry time must be a whole number; a huge float once went
// through a float-to-int conversion of undefined result.
TEST_F(DataSaveManagerTest, AnExpiryRecordWithABadTimeReadsAsAbsent) {
    // 2.62475e+19 is beyond the int64_t range of about 9.22e+18, the second record holds text, and
    // the third is small enough but not whole.
    for (const char* record :
         {R"({"Value":"box","ExpiryTime":2.62475e+19})", R"({"Value":"box","ExpiryTime":"soon"})",
          R"({"Value":"box","ExpiryTime":1.5})"}) {
        DataSaveManager::SetString("gift_expiry", record);
        engine.log().ClearCaptured();
        EXPECT_EQ(DataSaveManager::GetWithExpiry("gift", "none"), "none") << record;
        // Guards the call of back() below, which is undefined on an empty list.
        ASSERT_FALSE(engine.log().captured().empty()) << record;
        // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
        // rest of the message open.
        EXPECT_EQ(engine.log().captured().back().text.rfind("Failed to load object: ", 0), 0u);
    }
}

TEST_F(DataSaveManagerTest, ObjectValuesAndTheirFailureLogs) {
    DataSaveManager::SetObject("r", Record{"鲨鱼", 12});
    const auto back = DataSaveManager::GetObject<Record>("r");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "鲨鱼");
    EXPECT_EQ(back->level, 12);

    DataSaveManager::SetString("r", "{not json");
    EXPECT_EQ(DataSaveManager::GetObject<Record>("r", Record{"d", 1})->name, "d");
    EXPECT_EQ(engine.log().captured().back().text.rfind("Failed to load object: ", 0), 0u);
    EXPECT_EQ(engine.log().captured().back().level, LogLevel::Error);

    DataSaveManager::SetString("r", "null");
    // JSON null is valid text but holds no object, so the result is empty when no default is
    // passed.
    EXPECT_FALSE(DataSaveManager::GetObject<Record>("r"));

    // A string that is not UTF-8 cannot become JSON text: nothing is written.
    DataSaveManager::SetString("r2", "kept");
    DataSaveManager::SetObject("r2", Record{"\xFF\xFE", 1});
    EXPECT_EQ(DataSaveManager::GetString("r2"), "kept");
    EXPECT_EQ(engine.log().captured().back().text.rfind("Failed to save object: ", 0), 0u);
}

TEST_F(DataSaveManagerTest, UnboundFacilityGivesDefaults) {
    DataSaveManager::Bind(nullptr);
    // Without a store the write is dropped, which the last line confirms on the store that was
    // bound before.
    DataSaveManager::SetInt("i", 5);
    EXPECT_EQ(DataSaveManager::GetInt("i", 3), 3);
    EXPECT_TRUE(DataSaveKeys::IsSoundEnabled());
    EXPECT_FALSE(store.HasKey("i"));
}

TEST_F(DataSaveManagerTest, BindingReadsAsAbsentOnceTheStoreIsGone) {
    {
        Engine other;
        Engine::CurrentScope scope(engine);  // this engine's binding, to the other one's store
        DataSaveManager::Bind(&other.Use<PreferenceStore>());
        DataSaveManager::SetInt("i", 5);
        EXPECT_EQ(DataSaveManager::GetInt("i"), 5);
    }
    // The binding outlived `other`, and it has to read as null instead of pointing at the
    // destroyed store.
    EXPECT_EQ(DataSaveManager::store(), nullptr);
    EXPECT_EQ(DataSaveManager::GetInt("i", 8), 8);
}

TEST_F(DataSaveManagerTest, KeySettersSaveToTheFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("devour-dsm-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, which would otherwise be read
    // as saved settings.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store.SetFolder(dir.string());
    DataSaveKeys::SetSoundEnabled(false);
    DataSaveKeys::SetLastEnergyCount(7);
    Log log;
    PreferenceStore reread(log);
    reread.SetFolder(dir.string());
    // The second store has read nothing but the folder, so the values below can only come from the
    // file. No save is called in between: the key setters write it themselves.
    DataSaveManager::Bind(&reread);
    EXPECT_FALSE(DataSaveKeys::IsSoundEnabled());
    EXPECT_EQ(DataSaveKeys::GetLastEnergyCount(), 7);
    std::filesystem::remove_all(dir);
}

}  // namespace
