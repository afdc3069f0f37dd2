/*
 * Runs the preference store against real files in a folder made for each test. SetFolder names the
 * folder and loads the file in it, the setters change values in memory, and Save or the store's
 * destruction writes them back, so the tests usually save with one store and read with another.
 * Damaged files are set aside and unreadable ones left alone, and the captured log shows which of
 * the two happened. The last two tests fork child processes that save while the parent reads, or
 * are killed in the middle of it.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Json.h"
#include "runtime/Log.h"
#include "runtime/NumberText.h"
#include "runtime/PreferenceStore.h"

using namespace devour;
namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.SetCapture(true);
        log.SetEcho(false);
        // Process id and test name keep tests that run at the same time out of each other's
        // folders. The id may have been used before, so leftovers are removed first.
        dir = fs::temp_directory_path() /
              ("devour-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path file() const { return dir / PreferenceStore::kFileName; }
    void Write(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }

    Log log;
    fs::path dir;
};

TEST_F(PreferenceStoreTest, ThreeIndependentSlotsPerKey) {
    PreferenceStore store(log);
    store.SetInt("k", 3);
    store.SetFloat("k", 1.5f);
    store.SetString("k", "text");
    EXPECT_EQ(store.GetInt("k"), 3);
    EXPECT_FLOAT_EQ(store.GetFloat("k"), 1.5f);
    EXPECT_EQ(store.GetString("k"), "text");
    EXPECT_EQ(store.GetInt("other", -1), -1);
    EXPECT_EQ(store.GetString("k2", "dflt"), "dflt");
    EXPECT_TRUE(store.HasKey("k"));
    // Deleting a key clears all three of its slots: the lookup after it gets its default 9, not
    // the 3 set above.
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", 9), 9);
    store.SetInt("a", 1);
    store.SetString("b", "x");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a") || store.HasKey("b"));
}

TEST_F(PreferenceStoreTest, SavedValuesComeBackExactly) {
    {
        PreferenceStore store(log);
        EXPECT_FALSE(store.SetFolder(dir.string())) << "no file yet";
        store.SetInt("min", INT32_MIN);
        store.SetFloat("third", 1.0f / 3);
        // JSON has no numbers for NaN and infinity, so these two have to travel as text and still
        // come back as floats.
        store.SetFloat("nan", std::nanf(""));
        store.SetFloat("inf", -INFINITY);
        store.SetString("能量", "幸运 \"quoted\"\n");
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(log);
    ASSERT_TRUE(store.SetFolder(dir.string()));
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    // Compared without a tolerance: the text in the file must carry enough digits to give back the
    // very same float.
    EXPECT_EQ(store.GetFloat("third"), 1.0f / 3);
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetFloat("inf"), -INFINITY);
    EXPECT_EQ(store.GetString("能量"), "幸运 \"quoted\"\n");
    EXPECT_TRUE(store.HasKey("empty"));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "prefs.json") << "no temporary file is left";
    // A folder without a file is an ordinary first start, so neither load may have logged a thing.
    EXPECT_TRUE(log.captured().empty());
}

// Saves were once the JSON library's dump of the store; the file is still that text byte for
// byte, whatever the store holds, so every player's file reads the same either way.
TEST_F(PreferenceStoreTest, TheFileIsTheJsonLibrarysTextByteForByte) {
    // A slot left empty here is not set in the store and must not appear in the file.
    struct Slots {
        std::string key;
        std::optional<int> i;
        std::optional<float> f;
        std::optional<std::string> s;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<Slots>> cases = {
        {},
        {{"CurrentEnergy", 19, {}, {}}},
        {{"min", INT32_MIN, {}, {}},
         {"max", INT32_MAX, -0.0f, "0"},
         {"third", {}, 1.0f / 3, {}},
         {"tenth", -1, 0.1f, {}},
         {"small", {}, 1e-7f, {}},
         {"large", {}, 1e20f, {}},
         {"whole", {}, 100.0f, "100"},
         {"tiny", {}, std::numeric_limits<float>::denorm_min(), {}},
         {"top", {}, std::numeric_limits<float>::max(), {}},
         {"nan", {}, std::nanf(""), {}},
         {"inf", {}, -inf, {}},
         {"LastEnergyChangeTime", {}, {}, "2026-12-25T16:44:25"}},
        {{"能量", 3, 2.5f, "幸运 \"quoted\"\n"},
         {"a\"b\\c", {}, {}, ""},
         {"\t", {}, {}, std::string("\x01\x1f\x7f\b\f\r\t/\0", 10)},
         {"", 0, {}, {}}},
        // Not UTF-8: the library's repair, as before.
        {{"Name", {}, {}, "ab\xFF"}, {"N\xC3", 7, {}, {}}},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        // Without this the new store would load the previous case's keys and save them along with
        // its own.
        fs::remove(file());
        PreferenceStore store(log);
        store.SetFolder(dir.string());
        store.SetInt("dropped", 1);
        store.DeleteKey("dropped");  // an empty store is saved too once it changed
        Json keys = Json::object();
        for (const Slots& c : cases[n]) {
            Json v = Json::object();
            if (c.i) {
                store.SetInt(c.key, *c.i);
                v["int"] = *c.i;
            }
            if (c.f) {
                store.SetFloat(c.key, *c.f);
                // The float is widened to a double before it is printed, so 0.1f appears as
                // 0.10000000149011612. Values that are not finite are written as a string.
                v["float"] = std::isfinite(*c.f) ? Json(static_cast<double>(*c.f))
                                                 : Json(NumberText::General7(*c.f));
            }
            if (c.s) {
                store.SetString(c.key, *c.s);
                v["string"] = *c.s;
            }
            keys[c.key] = std::move(v);
        }
        ASSERT_TRUE(store.Save()) << "case " << n;
        const Json root = {{"version", 1}, {"keys", std::move(keys)}};
        std::ostringstream text;
        text << std::ifstream(file(), std::ios::binary).rdbuf();
        // One tab for each level, text beyond ASCII left as it is, bytes that are not UTF-8
        // replaced, and a newline at the end.
        EXPECT_EQ(text.str(), root.dump(1, '\t', false, Json::error_handler_t::replace) + "\n")
            << "case " << n;
    }
    // An entry with no value (a file may hold one) and the layout spelled out once.
    PreferenceStore store(log);
    ASSERT_TRUE(store.LoadText(R"({"version":1,"keys":{"e":{}}})"));
    store.SetFolder(dir.string());
    // SetFolder has just met the last case's file, so the text is loaded again. None of that
    // file's keys are in the expected text below, so a load replaces what the store held.
    ASSERT_TRUE(store.LoadText(R"({"version":1,"keys":{"e":{}}})"));
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Save());
    std::ostringstream text;
    text << std::ifstream(file(), std::ios::binary).rdbuf();
    EXPECT_EQ(text.str(),
              "{\n\t\"keys\": {\n\t\t\"e\": {},\n\t\t\"x\": {\n\t\t\t\"int\": "
              "1\n\t\t}\n\t},\n\t\"version\": 1\n}\n");
}

TEST_F(PreferenceStoreTest, UnsavedChangesReachTheFileAtShutdown) {
    {
        // Save is not called here: leaving the scope destroys the store, and that has to write the
        // value.
        PreferenceStore store(log);
        store.SetFolder(dir.string());
        store.SetInt("CurrentEnergy", 12);
    }
    PreferenceStore store(log);
    store.SetFolder(dir.string());
    EXPECT_EQ(store.GetInt("CurrentEnergy"), 12);
}

TEST_F(PreferenceStoreTest, DamagedFilesLoadEmptyAndAreKeptAside) {
    // One bad entry condemns the whole file, and an empty file counts as damaged although a
    // missing one does not. 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits.
    const std::string damaged[] = {
        "",
        "{\"version\":1,\"keys\":{\"a\":{\"int\":1}",  // cut short
        "\x01\x02garbage",
        "[]",
        "{\"version\":2,\"keys\":{}}",
        "{\"version\":1,\"keys\":{\"a\":{\"int\":\"one\"}}}",
        "{\"version\":1,\"keys\":{\"a\":{\"int\":4294967296}}}",
        "{\"version\":1,\"keys\":{\"a\":{\"float\":true}}}",
        "{\"version\":1,\"keys\":{\"a\":{\"string\":5}}}",
        "{\"version\":\"1\",\"keys\":{}}",
        "{\"version\":1,\"keys\":{\"a\":7}}",
    };
    int n = 0;
    for (const std::string& text : damaged) {
        ++n;
        Write(text);
        log.ClearCaptured();
        PreferenceStore store(log);
        EXPECT_FALSE(store.SetFolder(dir.string())) << text;
        EXPECT_FALSE(store.HasKey("a")) << text;
        // The files set aside in earlier rounds are still in the folder, so the number goes up by
        // one each time and no earlier copy is overwritten.
        const fs::path aside = dir / ("prefs.json.damaged-" + std::to_string(n));
        EXPECT_TRUE(fs::exists(aside)) << text;
        EXPECT_FALSE(fs::exists(file())) << text;
        ASSERT_EQ(log.captured().size(), 1u) << text;
        EXPECT_EQ(log.captured()[0].level, LogLevel::Warning);
        EXPECT_NE(log.captured()[0].text.find(aside.string()), std::string::npos);
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << "kept as it was";
    }
    // The store goes on working after a damaged load.
    PreferenceStore store(log);
    store.SetFolder(dir.string());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    PreferenceStore again(log);
    EXPECT_TRUE(again.SetFolder(dir.string()));
    EXPECT_EQ(again.GetInt("a"), 1);
}

TEST_F(PreferenceStoreTest, SaveIntoAMissingFolderFailsWithAnError) {
    PreferenceStore store(log);
    // The folder is not created by the store, so the save has no place to go.
    store.SetFolder((dir / "missing").string());
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    ASSERT_FALSE(log.captured().empty());
    EXPECT_EQ(log.captured().back().level, LogLevel::Error);
    EXPECT_EQ(store.GetInt("a"), 1) << "the values stay in memory";
}

// What was there could not be read, so nobody knows what it held: the best score and energy
// may be in it. The store starts empty and refuses to save over it, also at shutdown.
TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // Well-formed on purpose: if the store could read it, it would load, so the refusal can come
    // only from the failed read.
    const std::string kept = "{\"version\":1,\"keys\":{\"BestScore\":{\"int\":900}}}";
    struct Case {
        const char* what;
        bool needsNonRoot;
        void (*make)(const fs::path& file, const std::string& text);
        // What must still be at the path afterwards; a save that went through would have put a
        // regular file in place of the FIFO or the folder.
        fs::file_type type;
    };
    const Case cases[] = {
        {"no read permission", true,
         [](const fs::path& f, const std::string& text) {
             std::ofstream(f, std::ios::binary) << text;
             fs::permissions(f, fs::perms::none);
         },
         fs::file_type::regular},
        // A FIFO also must not hang the start.
        {"a FIFO", false, [](const fs::path& f, const std::string&) { ::mkfifo(f.c_str(), 0644); },
         fs::file_type::fifo},
        {"a folder", false,
         [](const fs::path& f, const std::string& text) {
             fs::create_directory(f);
             std::ofstream(f / "inside", std::ios::binary) << text;
         },
         fs::file_type::directory},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // root reads every file
        // Starts each case from an empty folder, since the previous one left something at the same
        // path.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file(), kept);
        log.ClearCaptured();
        {
            PreferenceStore store(log);
            EXPECT_FALSE(store.SetFolder(dir.string())) << c.what;
            EXPECT_TRUE(store.readFailed()) << c.what;
            // Gives the store an unsaved change, so that both Save and the destructor have
            // something they must refuse to write.
            store.SetInt("BestScore", 1);
            EXPECT_FALSE(store.Save()) << c.what;
            EXPECT_EQ(store.GetInt("BestScore"), 1) << "the game goes on in memory";
        }  // the flush at shutdown is refused as well
        // Asks for the type without opening the path, as opening a FIFO for reading could block
        // the test.
        EXPECT_EQ(fs::symlink_status(file()).type(), c.type) << c.what;
        if (c.type == fs::file_type::regular) {
            // Gives the permission back so that the test itself can compare the content.
            fs::permissions(file(), fs::perms::owner_read);
            std::ifstream in(file(), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept) << c.what;
        }
        ASSERT_FALSE(log.captured().empty()) << c.what;
        // An error, where a damaged file gives a warning.
        EXPECT_EQ(log.captured().front().level, LogLevel::Error) << c.what;
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename(), "prefs.json") << c.what << ": nothing set aside";
    }
}

TEST_F(PreferenceStoreTest, AnOversizedFileIsSetAsideUnparsed) {
    // Valid JSON, padded past the cap: a 100 MB file of this kind once took seconds and
    // hundreds of megabytes at every start.
    Write(std::string(PreferenceStore::kMaxFileBytes, ' ') +
          "{\"version\":1,\"keys\":{\"a\":{\"int\":1}}}");
    PreferenceStore store(log);
    EXPECT_FALSE(store.SetFolder(dir.string()));
    // Spaces before a JSON value are allowed, so the text would parse and give the key; its size
    // alone keeps it out.
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(fs::exists(dir / "prefs.json.damaged-1"));
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_NE(log.captured()[0].text.find("larger than"), std::string::npos);
    store.SetInt("a", 2);
    // Unlike after a failed read, the old content is still there under its new name, so saving
    // loses nothing.
    EXPECT_TRUE(store.Save()) << "a file set aside may be replaced";
}

TEST_F(PreferenceStoreTest, InvalidUtf8CostsOnlyTheBadBytes) {
    // 0xFF cannot occur in UTF-8, and 0xC3 begins a two-byte character whose second byte is
    // missing. Each becomes the replacement character EF BF BD, and the quote after 0xC3 must not
    // be swallowed with it.
    const struct {
        const char* text;
        const char* key;
        const char* value;
    } cases[] = {
        {"{\"version\":1,\"keys\":{\"Name\":{\"string\":\"ab\xFF\"},\"Best\":{\"int\":7}}}", "Name",
         "ab\xEF\xBF\xBD"},
        {"{\"version\":1,\"keys\":{\"N\xC3\":{\"string\":\"x\"},\"Best\":{\"int\":7}}}",
         "N\xEF\xBF\xBD", "x"},
    };
    for (const auto& c : cases) {
        Write(c.text);
        log.ClearCaptured();
        PreferenceStore store(log);
        EXPECT_TRUE(store.SetFolder(dir.string())) << c.text;
        // The entry after the bad bytes is still read, so one broken name does not cost the player
        // the rest.
        EXPECT_EQ(store.GetInt("Best"), 7) << c.text;
        EXPECT_EQ(store.GetString(c.key), c.value) << c.text;
        EXPECT_TRUE(fs::exists(file())) << "not set aside";
        ASSERT_EQ(log.captured().size(), 1u);
        EXPECT_EQ(log.captured()[0].level, LogLevel::Warning);
    }
}

TEST_F(PreferenceStoreTest, ALinkedFileIsSavedThroughTheLink) {
    fs::create_directories(dir / "synced");
    const fs::path real = dir / "synced" / "prefs.json";
    std::ofstream(real) << "{\"version\":1,\"keys\":{\"a\":{\"int\":1}}}";
    // The target is relative and so is resolved from the folder that holds the link.
    fs::create_symlink(fs::path("synced") / "prefs.json", file());
    PreferenceStore store(log);
    ASSERT_TRUE(store.SetFolder(dir.string()));
    EXPECT_EQ(store.GetInt("a"), 1);
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Save());
    // Renaming a new file over the link would turn it into a regular file and leave the linked one
    // with the old value.
    EXPECT_TRUE(fs::is_symlink(file())) << "the link stays a link";
    PreferenceStore again(log);
    again.SetFolder((dir / "synced").string());
    EXPECT_EQ(again.GetInt("a"), 2) << "the linked file holds the save";
}

// Two instances saving into one folder at once: whenever the file is read, it is a whole store
// of one of them, never empty or a mix (they once shared one temporary file).
TEST_F(PreferenceStoreTest, TwoSaversOnOneFolderAlwaysLeaveAWholeFile) {
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // The child ends with _exit, which skips destructors and the test's teardown; the teardown
        // would delete the folder the other processes are using.
        if (children[c] == 0) {
            Log quiet;
            quiet.SetEcho(false);
            PreferenceStore store(quiet);
            store.SetFolder(dir.string());
            for (int i = 1; i <= 400; ++i) {
                store.SetInt("counter", i);
                // One child writes only the letter a and the other only b, so a file mixed from
                // both would show two letters.
                store.SetString("payload", std::string(20000, static_cast<char>('a' + c)));
                store.Save();
            }
            ::_exit(0);
        }
    }
    int reads = 0, running = 2;
    while (running > 0) {
        std::ifstream in(file(), std::ios::binary);
        // Until the first save is done there may be no file to open.
        if (in) {
            const std::string text(std::istreambuf_iterator<char>(in), {});
            PreferenceStore store(log);
            std::string reason;
            // LoadText is given the text alone, and this store has no folder, so the reader cannot
            // move or rewrite the file it is checking.
            ASSERT_TRUE(store.LoadText(text, &reason)) << reason << " after " << reads << " reads";
            const std::string payload = store.GetString("payload");
            ASSERT_EQ(payload.size(), 20000u);
            ASSERT_EQ(payload.find_first_not_of(payload[0]), std::string::npos);
            ++reads;
        }
        running = 0;
        // With WNOHANG waitpid returns 0 while a child still runs, its id once it has ended and -1
        // after that, so the sum counts the children still running.
        for (pid_t child : children) running += ::waitpid(child, nullptr, WNOHANG) == 0 ? 1 : 0;
    }
    for (pid_t child : children) ::waitpid(child, nullptr, 0);
    // Without a single read the checks in the loop would have shown nothing.
    EXPECT_GT(reads, 0);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "prefs.json") << "every temporary file is gone";
}

// A saver killed at random moments always leaves a whole file behind: the state it last
// finished saving or the one it was writing. Each child continues from what the previous one
// left, so the counter may only grow.
TEST_F(PreferenceStoreTest, KilledSaverAlwaysLeavesTheOldOrTheNewFile) {
    std::mt19937 rng(1234);
    // A synced save takes a few ms here; a slow machine (or an emulated one) needs longer, so the
    // window widens while rounds go by without a save done.
    int maxDelayMicros = 10000;
    int sinceAdvance = 0;
    int last = 0;
    int advanced = 0;
    for (int round = 0; round < 200; ++round) {
        // The eleventh round in a row without progress doubles the window. From 10 ms it can grow
        // to 1.28 s, the first doubling that passes the one-second limit.
        if (++sinceAdvance > 10 && maxDelayMicros < 1000000) {
            maxDelayMicros *= 2;
            sinceAdvance = 0;
        }
        std::uniform_int_distribution<int> delayMicros(0, maxDelayMicros);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log quiet;
            quiet.SetEcho(false);
            PreferenceStore store(quiet);
            store.SetFolder(dir.string());
            // Has no end of its own: the child stays in this loop until it is killed, so it never
            // reaches the parent's code below.
            for (int i = store.GetInt("counter") + 1;; ++i) {
                // The payload makes each save a few pages long and ties it to its counter.
                store.SetInt("counter", i);
                // Ties the letter to the counter, so 27 goes with 'b'. A file that joined the
                // counter of one save to the payload of another would be caught below.
                store.SetString("payload", std::string(20000, static_cast<char>('a' + i % 26)));
                store.SetFloat("half", static_cast<float>(i) / 2);
                store.Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that it is gone and can write no more when the file is
        // read.
        int status = 0;
        ::waitpid(child, &status, 0);

        PreferenceStore store(log);
        // A child killed before the very first save leaves no file, which is not a failure.
        const bool existed = fs::exists(file());
        if (existed) {
            ASSERT_TRUE(store.SetFolder(dir.string())) << "round " << round;
        }
        const int counter = store.GetInt("counter");
        // Also catches a file that was lost: its counter would read as 0, below the last one seen.
        ASSERT_GE(counter, last) << "round " << round;
        if (counter > 0) {
            ASSERT_EQ(store.GetString("payload"),
                      std::string(20000, static_cast<char>('a' + counter % 26)));
            ASSERT_EQ(store.GetFloat("half"), static_cast<float>(counter) / 2);
        }
        if (counter > last) {
            ++advanced;
            sinceAdvance = 0;
        }
        last = counter;
    }
    // A damaged file would have left a warning here. The message is evaluated only if the check
    // fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.captured().empty()) << log.captured().front().text;
    EXPECT_GT(advanced, 0) << "the savers never got a save done: the test shows nothing";
    // Looks just for files set aside, because a saver killed while writing may leave a temporary
    // file behind.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos);
}

}  // namespace
