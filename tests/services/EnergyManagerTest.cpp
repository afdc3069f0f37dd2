/*
 * Checks an energy meter that holds up to 20 units and regains one per 300 s of wall time,
 * including time during which the game was closed. Three stored values carry its state: the units,
 * the time of the last change and the seconds already counted towards the next unit. Tests pin the
 * clock and fill the store before the component is created, because it loads and refills as it
 * starts. After that the wall clock and the frames are moved separately: the clock says how much
 * time has passed, and a frame, a start of a game or a return to the foreground makes the meter
 * count it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/DateTimeBinary.h"
#include "runtime/Engine.h"
#include "runtime/PreferenceStore.h"
#include "runtime/ui/Label.h"
#include "services/EnergyManager.h"

using namespace devour;
namespace fs = std::filesystem;

namespace {

// In UTC, so that the results do not depend on the zone of the machine.
const DateTime kStart = DateTime::FromCivil(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc);

class EnergyManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        engine.clock().Pin(kStart);
    }
    // The meter as the store would hold it after a change `secondsAgo` seconds back.
    void Stored(int energy, float partial, double secondsAgo) {
        // Written straight to the store as plain values, without the encryption of the save
        // functions.
        store.SetInt("CurrentEnergy", energy);
        store.SetString("LastEnergyChangeTime",
                        DateTimeBinary::ToPlainText(engine.clock().Now().AddSeconds(-secondsAgo)));
        // Gives six decimals, such as "100.000000", where the meter itself writes "115"; both
        // forms must be readable.
        store.SetString("PartialRecoveryTime", std::to_string(partial));
    }
    EnergyManager& Make() {
        SceneObject& home = engine.scene().CreateObject("StartPanel");
        // The panel stays inactive until both labels are attached, so the texts of the first
        // refresh have somewhere to go. Tests that need no labels add the component to an active
        // object and read the strings from its methods.
        home.SetActive(false);
        auto& m = home.AddComponent<EnergyManager>();
        m.energyText = engine.scene().CreateObject("EnergyText", &home).AddComponent<Label>();
        m.countdownText = engine.scene().CreateObject("CountdownText", &home).AddComponent<Label>();
        home.SetActive(true);
        return m;
    }
    DateTime Now() { return engine.clock().Now(); }
    // One game second, with the wall clock moving along.
    void Second() {
        // The clock goes first; in the other order the frame would still see the old time and the
        // countdown would lag one second behind.
        engine.clock().Advance(1);
        engine.Frame(1.0f);
    }

    Engine engine;
    PreferenceStore& store = engine.Use<PreferenceStore>();
};

TEST_F(EnergyManagerTest, FreshInstallStartsFullAndNow) {
    EnergyManager& m = Make();
    EXPECT_EQ(m.currentEnergy, 20);
    EXPECT_FLOAT_EQ(m.partialRecoveryTime, 0);
    EXPECT_EQ(m.lastEnergyChangeTime, Now());
    EXPECT_EQ(m.energyText->text, "20/20");
    EXPECT_EQ(m.countdownText->text, "");
    EXPECT_TRUE(m.isCounting);
}

TEST_F(EnergyManagerTest, OfflineRecoveryFromStoredTimes) {
    struct Case {
        const char* what;
        int energy;
        float partial;
        double secondsAgo;
        int expectEnergy;
        float expectPartial;
        const char* countdown;
        bool changedNow;
    };
    // The stored part and the time away are added and split into units of 300 s. First case: 100 +
    // 1000 = 1100, three units and 200 left, so 100 s or 01:40 to go. A last change 120 s ahead of
    // the clock counts as no time, keeps the 50 s and moves the stored time to now. A year away is
    // 106666 units and 200 s; the units stop at 20 and the 200 s stay. A meter that loads full
    // leaves part and time alone.
    const Case cases[] = {
        {"three units", 15, 100, 1000, 18, 200, "01:40", true},
        {"no unit yet", 15, 100, 150, 15, 250, "00:50", true},
        {"3000 s caps at the maximum", 19, 0, 3000, 20, 0, "", true},
        {"full meter ignores the times", 20, 100, 100000, 20, 100, "", false},
        {"clock set back keeps what was counted", 18, 50, -120, 18, 50, "04:10", true},
        {"exactly one unit", 17, 299, 1, 18, 0, "05:00", true},
        {"a year away fills without overflow", 3, 0, 3.2e7, 20, 200, "", true},
    };
    for (const Case& c : cases) {
        Engine e;
        e.log().SetEcho(false);
        e.clock().Pin(kStart);
        PreferenceStore& prefs = e.Use<PreferenceStore>();
        prefs.SetInt("CurrentEnergy", c.energy);
        const DateTime last = e.clock().Now().AddSeconds(-c.secondsAgo);
        prefs.SetString("LastEnergyChangeTime", DateTimeBinary::ToPlainText(last));
        prefs.SetString("PartialRecoveryTime", std::to_string(c.partial));
        // The object is active, so the component loads inside this call and can be checked without
        // a frame.
        auto& m = e.scene().CreateObject("StartPanel").AddComponent<EnergyManager>();
        EXPECT_EQ(m.currentEnergy, c.expectEnergy) << c.what;
        EXPECT_NEAR(m.partialRecoveryTime, c.expectPartial, 1e-3) << c.what;
        EXPECT_EQ(m.countdownString(), c.countdown) << c.what;
        EXPECT_EQ(m.energyString(), std::to_string(c.expectEnergy) + "/20") << c.what;
        EXPECT_EQ(m.lastEnergyChangeTime, c.changedNow ? e.clock().Now() : last) << c.what;
    }
}

TEST_F(EnergyManagerTest, CountdownTicksEverySecondUntilTheUnit) {
    Stored(19, 0, 0);
    EnergyManager& m = Make();
    EXPECT_EQ(m.countdownText->text, "05:00");
    Second();
    EXPECT_EQ(m.countdownText->text, "04:59");
    EXPECT_EQ(m.energyText->text, "19/20");
    // Together with the second before it this makes 299 s, one short of the unit.
    for (int i = 2; i < 300; ++i) Second();
    EXPECT_EQ(m.countdownText->text, "00:01");
    Second();
    EXPECT_EQ(m.currentEnergy, 20);
    EXPECT_EQ(m.energyText->text, "20/20");
    EXPECT_FLOAT_EQ(m.partialRecoveryTime, 0);
    EXPECT_EQ(m.lastEnergyChangeTime, Now());
    EXPECT_EQ(m.countdownText->text, "");
}

TEST_F(EnergyManagerTest, FullMeterStepChangesNothing) {
    // The 42 s must survive the frames, since a full meter neither counts them on nor clears them.
    Stored(20, 42, 0);
    EnergyManager& m = Make();
    const DateTime last = m.lastEnergyChangeTime;
    for (int i = 0; i < 5; ++i) Second();
    EXPECT_EQ(m.currentEnergy, 20);
    EXPECT_FLOAT_EQ(m.partialRecoveryTime, 42);
    EXPECT_EQ(m.lastEnergyChangeTime, last);
    EXPECT_EQ(m.countdownText->text, "");
}

TEST_F(EnergyManagerTest, StartGameWithAndWithoutEnergyOrBuff) {
    Stored(0, 10, 100);
    EnergyManager& m = Make();
    const DateTime last = m.lastEnergyChangeTime;
    const std::string storedTime = store.GetString("LastEnergyChangeTime");
    // The 10 stored seconds and the 100 since the last change.
    EXPECT_FLOAT_EQ(m.partialRecoveryTime, 110);
    // Replaces the saved part with text the meter would not write, so any save during the refused
    // start would show.
    store.SetString("PartialRecoveryTime", "marker");
    engine.log().ClearCaptured();

    EXPECT_FALSE(m.StartGame());
    EXPECT_EQ(m.currentEnergy, 0);
    EXPECT_EQ(m.lastEnergyChangeTime, last);
    EXPECT_EQ(store.GetString("PartialRecoveryTime"), "marker") << "nothing stored";
    EXPECT_TRUE(engine.log().captured().empty()) << "nothing logged";

    // The buff lets a game start at 0 units and spends nothing, so the count stays at 0 instead of
    // going negative.
    m.hasLuckyBuff = true;
    // No frame runs after this, so StartGame() has to count the time itself before it sets the
    // change time to now; otherwise these 5 s would be lost. 110 + 5 = 115.
    engine.clock().Advance(5);
    EXPECT_TRUE(m.StartGame());
    EXPECT_EQ(m.currentEnergy, 0);
    EXPECT_EQ(m.lastEnergyChangeTime, Now());
    EXPECT_FLOAT_EQ(m.partialRecoveryTime, 115) << "the 5 s before the start count";
    EXPECT_EQ(store.GetString("PartialRecoveryTime"), "115");
    EXPECT_EQ(store.GetString("LastEnergyChangeTime"), DateTimeBinary::ToPlainText(Now()));
    EXPECT_NE(store.GetString("LastEnergyChangeTime"), storedTime);
    EXPECT_TRUE(engine.log().Contains("游戏开始！剩余能量: 0，幸运Buff状态: True"));
}

TEST_F(EnergyManagerTest, StartGameAtFullCountsDownFromTheLeftover) {
    Stored(19, 200, 220);  // 420 s: one unit, 120 s left over
    EnergyManager& m = Make();
    ASSERT_EQ(m.currentEnergy, 20);
    EXPECT_TRUE(m.StartGame());
    EXPECT_EQ(m.energyText->text, "19/20");
    // The 120 s left over at the full meter count for the next unit once one is spent: 300 - 120 =
    // 180 s.
    EXPECT_EQ(m.countdownText->text, "03:00");
    EXPECT_EQ(store.GetInt("CurrentEnergy"), 19);
    EXPECT_TRUE(engine.log().Contains("游戏开始！剩余能量: 19，幸运Buff状态: False"));
}

TEST_F(EnergyManagerTest, SetLuckyStateSavesAndRefreshes) {
    EnergyManager& m = Make();
    // With the store empty, the values read below must have been written by SetLuckyState(). The
    // default of -1 would reveal a missing count.
    store.DeleteAll();
    m.SetLuckyState(true);
    EXPECT_TRUE(m.hasLuckyBuff);
    EXPECT_EQ(store.GetInt("CurrentEnergy", -1), 20);
    EXPECT_EQ(store.GetString("PartialRecoveryTime"), "0");
}

TEST_F(EnergyManagerTest, UnreadableStoredTextsCountAsAbsent) {
    store.SetInt("CurrentEnergy", 10);
    // A calendar date is not the packed number the meter stores, and "1,5" has a comma where a
    // point is expected. The time then falls back to now and the part to 0, so a whole unit's time
    // is left to wait.
    store.SetString("LastEnergyChangeTime", "12/23/2026 10:00:00 AM");
    store.SetString("PartialRecoveryTime", "1,5");
    EnergyManager& m = Make();
    EXPECT_EQ(m.currentEnergy, 10) << "no refill from a time that did not read";
    EXPECT_FLOAT_EQ(m.partialRecoveryTime, 0);
    EXPECT_EQ(m.lastEnergyChangeTime, Now());
    EXPECT_EQ(m.countdownText->text, "05:00");
}

TEST_F(EnergyManagerTest, BackgroundSavesAndForegroundRefills) {
    Stored(10, 0, 0);
    EnergyManager& m = Make();
    engine.NotifyAppPause(true);
    EXPECT_EQ(store.GetInt("CurrentEnergy"), 10);
    // No frames run in the background, so the return alone has to account for the time: 650 s are
    // two units and 50 s, with 250 s or 04:10 to go.
    engine.clock().Advance(650);
    engine.NotifyAppPause(false);
    EXPECT_EQ(m.currentEnergy, 12);
    EXPECT_NEAR(m.partialRecoveryTime, 50, 1e-3);
    EXPECT_EQ(m.countdownText->text, "04:10");
    // Changed without any save, so the stored 11 can only come from the quit notice.
    m.currentEnergy = 11;
    engine.NotifyAppQuit();
    EXPECT_EQ(store.GetInt("CurrentEnergy"), 11);
}

// Spend units, close the game, move the clock, open it again: the refill comes from the file.
TEST(EnergyManagerFileTest, OfflineRefillFromTheFileAlone) {
    const fs::path dir =
        fs::temp_directory_path() / ("devour-energy-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would start the meter from old values.
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The block ends this engine before the next one opens, so only the saved file links the
        // two.
        Engine first;
        first.log().SetEcho(false);
        first.clock().Pin(kStart);
        first.Use<PreferenceStore>().SetFolder(dir.string());
        auto& m = first.scene().CreateObject("StartPanel").AddComponent<EnergyManager>();
        // All five starts happen at the pinned time, so the meter drops from 20 to 15 with nothing
        // counted yet.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(m.StartGame());
        EXPECT_EQ(m.energyString(), "15/20");
        // The frame counts these 40 s, and the quit saves them along with the new change time.
        first.clock().Advance(40);
        first.Frame(1.0f);
        first.NotifyAppQuit();
    }
    {
        Engine second;
        second.log().SetEcho(false);
        second.clock().Pin(kStart);
        // The offset is added to the pinned time, so this engine begins 1000 s after the first one
        // did.
        second.clock().SetOffsetSeconds(1000);  // as --clock-offset 1000 would
        second.Use<PreferenceStore>().SetFolder(dir.string());
        auto& m = second.scene().CreateObject("StartPanel").AddComponent<EnergyManager>();
        // 1000 s of wall time since the last spend, the 40 s counted before quitting among
        // them: three units.
        EXPECT_EQ(m.energyString(), "18/20");
        // 40 s from the file and the 960 s since the saved change time make 1000: three units use
        // 900, and the 100 left leave 200 s to wait.
        EXPECT_NEAR(m.partialRecoveryTime, 100, 1e-3);
        EXPECT_EQ(m.countdownString(), "03:20");
    }
    fs::remove_all(dir);
}

// Values a store could hold from a clock that ran backwards, or from a damaged file: they read
// as nothing counted yet, and the meter goes on refilling at one unit per 300 s.
TEST_F(EnergyManagerTest, StoredPartialTimesOutsideOneUnitReadAsNothing) {
    // The valid range runs from 0 up to but not including 300, so "300" itself is refused. NaN
    // needs care in such a check, since it compares false with both limits and slips through a
    // test that only asks whether the value is too small or too large.
    for (const char* partial :
         {"-9.2E+11", "-1.8E+09", "-0.5", "300", "1E+30", "NaN", "-Infinity"}) {
        SCOPED_TRACE(partial);
        Engine e;
        e.log().SetEcho(false);
        e.clock().Pin(kStart);
        PreferenceStore& prefs = e.Use<PreferenceStore>();
        prefs.SetInt("CurrentEnergy", 18);
        prefs.SetString("LastEnergyChangeTime", DateTimeBinary::ToPlainText(e.clock().Now()));
        prefs.SetString("PartialRecoveryTime", partial);
        auto& m = e.scene().CreateObject("StartPanel").AddComponent<EnergyManager>();
        EXPECT_FLOAT_EQ(m.partialRecoveryTime, 0);
        EXPECT_EQ(m.countdownString(), "05:00");
        // Starting from 0, 300 steps must give one unit and no more, which shows that nothing of
        // the bad value remains in use.
        for (int i = 0; i < 300; ++i) {
            e.clock().Advance(1);
            e.Frame(1.0f);
        }
        EXPECT_EQ(m.energyString(), "19/20");
    }
}

// The clock jumps back (a year, to 1970) or forward a little while the meter counts: what was
// counted stays, the countdown never shows more than one unit's time, and the next unit comes
// after 300 s of wall time from the jump, neither earlier nor later.
TEST_F(EnergyManagerTest, OneUnitPerFiveMinutesWhateverTheClockDid) {
    // Negative: the seconds from kStart back to 1970, to be used as a jump.
    const double to1970 =
        DateTime::FromCivil(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc).SecondsSince(kStart);
    const struct Case {
        const char* what;
        double jump;
    } cases[] = {
        {"back a year", -3.2e7}, {"back to 1970", to1970}, {"back a second", -1}, {"none", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        e.log().SetEcho(false);
        e.clock().Pin(kStart);
        PreferenceStore& prefs = e.Use<PreferenceStore>();
        prefs.SetInt("CurrentEnergy", 18);
        auto& m = e.scene().CreateObject("StartPanel").AddComponent<EnergyManager>();
        const auto second = [&] {
            e.clock().Advance(1);
            e.Frame(1.0f);
        };
        for (int i = 0; i < 100; ++i) second();
        ASSERT_EQ(m.countdownString(), "03:20");
        // No frame runs at the jump itself. The next second() moves the clock by one and then
        // finds a time not later than the last change, so that second counts for nothing and only
        // resets the change time.
        e.clock().Advance(c.jump);
        for (int i = 0; i < 199; ++i) {
            second();
            // Comparing as text works because minutes and seconds have two digits each, so the
            // order of the texts is the order of the times.
            ASSERT_LE(m.countdownString(), std::string("05:00"));
        }
        EXPECT_EQ(m.energyString(), "18/20") << "one second short of the unit";
        // After a jump back, 198 of the 199 seconds count: 100 + 198 = 298, two short of the unit.
        // Without a jump it is 299.
        EXPECT_EQ(m.countdownString(), c.jump < 0 ? "00:02" : "00:01");
        second();
        if (c.jump < 0) second();  // the second the jump took
        EXPECT_EQ(m.energyString(), "19/20");
        EXPECT_EQ(m.countdownString(), "05:00");
    }
}

// Thirty relaunches within 31 s count the 31 s once and earn nothing.
TEST(EnergyManagerFileTest, RelaunchesEarnNothing) {
    const fs::path dir =
        fs::temp_directory_path() / ("devour-relaunch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each launch opens one second after the one before, up to 30 s after the spend.
    for (int launch = 0; launch <= 30; ++launch) {
        Engine e;
        e.log().SetEcho(false);
        e.clock().Pin(kStart);
        e.clock().SetOffsetSeconds(launch);
        e.Use<PreferenceStore>().SetFolder(dir.string());
        auto& m = e.scene().CreateObject("StartPanel").AddComponent<EnergyManager>();
        if (launch == 0) {
            ASSERT_TRUE(m.StartGame());
        }
        EXPECT_EQ(m.energyString(), "19/20") << "launch " << launch;
        // Every quit has to save the part together with the time it was counted up to. If the time
        // stayed at the spend, launch 3 would add 1 + 2 + 3 = 6 s instead of 3.
        EXPECT_NEAR(m.partialRecoveryTime, launch, 1e-3) << "launch " << launch;
        e.NotifyAppQuit();
    }
    fs::remove_all(dir);
}

}  // namespace
