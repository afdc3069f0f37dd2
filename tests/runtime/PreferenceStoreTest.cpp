#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

using namespace devour;
namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.SetCapture(true);
        log.SetEcho(false);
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
        store.SetFloat("nan", std::nanf(""));
        store.SetFloat("inf", -INFINITY);
        store.SetString("能量", "幸运 \"quoted\"\n");
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(log);
    ASSERT_TRUE(store.SetFolder(dir.string()));
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    EXPECT_EQ(store.GetFloat("third"), 1.0f / 3);
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetFloat("inf"), -INFINITY);
    EXPECT_EQ(store.GetString("能量"), "幸运 \"quoted\"\n");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    EXPECT_TRUE(log.captured().empty());
}

TEST_F(PreferenceStoreTest, UnsavedChangesReachTheFileAtShutdown) {
    {
        PreferenceStore store(log);
        store.SetFolder(dir.string());
        store.SetInt("CurrentEnergy", 12);
    }
    PreferenceStore store(log);
    store.SetFolder(dir.string());
    EXPECT_EQ(store.GetInt("CurrentEnergy"), 12);
}

TEST_F(PreferenceStoreTest, DamagedFilesLoadEmptyAndAreKeptAside) {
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
    store.SetFolder((dir / "missing").string());
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    ASSERT_FALSE(log.captured().empty());
    EXPECT_EQ(log.captured().back().level, LogLevel::Error);
    EXPECT_EQ(store.GetInt("a"), 1) << "the values stay in memory";
}

// A saver killed at random moments always leaves a whole file behind: the state it last
// finished saving or the one it was writing. Each child continues from what the previous one
// left, so the counter may only grow.
TEST_F(PreferenceStoreTest, KilledSaverAlwaysLeavesTheOldOrTheNewFile) {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> delayMicros(0, 10000);  // a synced save takes a few ms
    int last = 0;
    int advanced = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log quiet;
            quiet.SetEcho(false);
            PreferenceStore store(quiet);
            store.SetFolder(dir.string());
            for (int i = store.GetInt("counter") + 1;; ++i) {
                // The payload makes each save a few pages long and ties it to its counter.
                store.SetInt("counter", i);
                store.SetString("payload", std::string(20000, static_cast<char>('a' + i % 26)));
                store.SetFloat("half", static_cast<float>(i) / 2);
                store.Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        PreferenceStore store(log);
        const bool existed = fs::exists(file());
        if (existed) {
            ASSERT_TRUE(store.SetFolder(dir.string())) << "round " << round;
        }
        const int counter = store.GetInt("counter");
        ASSERT_GE(counter, last) << "round " << round;
        if (counter > 0) {
            ASSERT_EQ(store.GetString("payload"),
                      std::string(20000, static_cast<char>('a' + counter % 26)));
            ASSERT_EQ(store.GetFloat("half"), static_cast<float>(counter) / 2);
        }
        if (counter > last) ++advanced;
        last = counter;
    }
    EXPECT_TRUE(log.captured().empty()) << log.captured().front().text;
    EXPECT_GT(advanced, 0) << "the savers never got a save done: the test shows nothing";
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos);
}

}  // namespace
