/*
 * These tests check which Android calls a static vibration helper makes, using a host that records
 * calls as text and gives scripted answers. A vibration kind is turned into a duration and
 * strength, or into a pattern, and sent through an effect object from SDK level 26 on and through
 * the older calls below that. The activity, the service and the SDK level are looked up on first
 * use and then kept. Failures are logged and do not reach the caller.
 */
#include "services/VibrateHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosts/NoHost.h"
#include "platform/hosts/RecordingHost.h"
#include "runtime/Engine.h"
#include "runtime/host/HostBridge.h"

namespace devour {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class VibrateHelperTest : public ::testing::Test {
  protected:
    VibrateHelperTest() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        // The raw pointer is taken before ownership moves to the bridge, so tests can script and
        // inspect the host. It is valid for as long as the bridge keeps this backend.
        auto owned = std::make_unique<RecordingHost>();
        host = owned.get();
        bridge.SetBackend(std::move(owned));
        VibrateHelper::Bind(&bridge);
    }

    // Must be called before the first vibration that needs the level, because the helper reads it
    // once and keeps the result.
    void SetSdk(int level) {
        host->Answer("android.os.Build$VERSION.SDK_INT", HostResult::Int(level));
    }
    // The vibration calls alone, without the one-time look-ups.
    std::vector<std::string> Pulses() const {
        std::vector<std::string> out;
        for (const std::string& c : host->calls)
            if (c.starts_with("vibrator.") || c.starts_with("android.os.VibrationEffect."))
                out.push_back(c);
        return out;
    }

    Engine engine;
    // Declared after engine because members are initialised in order and this one calls into the
    // engine.
    HostBridge& bridge = engine.Use<HostBridge>();
    RecordingHost* host = nullptr;
};

// One row of the table: a kind, an SDK level and the exact calls expected, in order.
struct KindCase {
    VibrateType type;
    int sdk;
    std::vector<std::string> calls;
};

class VibrateHelperKinds : public VibrateHelperTest,
                           public ::testing::WithParamInterface<KindCase> {};

TEST_P(VibrateHelperKinds, EachKindMakesItsCallsForTheSdkLevel) {
    SetSdk(GetParam().sdk);
    VibrateHelper::Haptic(GetParam().type);
    EXPECT_THAT(Pulses(), ElementsAreArray(GetParam().calls));
}

const std::string kOneShot = "android.os.VibrationEffect.createOneShot";
const std::string kWave = "android.os.VibrationEffect.createWaveform";
// Levels 26 and up carry a strength, such as createOneShot(80L, 80), while 25 and below send the
// duration alone, so 25 and 26 test both sides of the switch. In a pattern the leading 0 is the
// wait before the pulse and -1 means no repeat. Success expects the same pattern as Selection.
INSTANTIATE_TEST_SUITE_P(
    Table, VibrateHelperKinds,
    ::testing::Values(
        KindCase{
            VibrateType::MediumImpact, 26, {kOneShot + "(80L, 80)", "vibrator.vibrate(effect)"}},
        KindCase{
            VibrateType::LightImpact, 30, {kOneShot + "(20L, 40)", "vibrator.vibrate(effect)"}},
        KindCase{
            VibrateType::LightMoveImpact, 30, {kOneShot + "(20L, 40)", "vibrator.vibrate(effect)"}},
        KindCase{
            VibrateType::HeavyImpact, 34, {kOneShot + "(300L, 255)", "vibrator.vibrate(effect)"}},
        KindCase{VibrateType::Selection,
                 26,
                 {kWave + "({0L, 20L}, {0, 40}, -1)", "vibrator.vibrate(effect)"}},
        KindCase{VibrateType::Success,
                 26,
                 {kWave + "({0L, 20L}, {0, 40}, -1)", "vibrator.vibrate(effect)"}},
        KindCase{VibrateType::Warning,
                 26,
                 {kWave + "({0L, 80L}, {0, 80}, -1)", "vibrator.vibrate(effect)"}},
        KindCase{VibrateType::Failure,
                 26,
                 {kWave + "({0L, 300L}, {0, 255}, -1)", "vibrator.vibrate(effect)"}},
        KindCase{VibrateType::HeavyImpact, 25, {"vibrator.vibrate(300L)"}},
        KindCase{VibrateType::LightImpact, 21, {"vibrator.vibrate(20L)"}},
        KindCase{VibrateType::Success, 25, {"vibrator.vibrate({0L, 20L}, -1)"}},
        KindCase{VibrateType::Failure, 25, {"vibrator.vibrate({0L, 300L}, -1)"}}));

TEST_F(VibrateHelperTest, HandlesAndTheSdkLevelAreFetchedOnceAndKept) {
    // One single pulse and one pattern, so the counts below show that the two paths share what was
    // looked up.
    VibrateHelper::Haptic(VibrateType::LightImpact);
    VibrateHelper::Haptic(VibrateType::Success);
    EXPECT_EQ(host->CountOf("activity.getSystemService(\"vibrator\")"), 1);
    EXPECT_EQ(host->CountOf("android.os.Build$VERSION.SDK_INT"), 1);
    EXPECT_EQ(host->CountOf("class android.os.VibrationEffect"), 1);
    // No level was set here, so this also shows that the recording host's default answer selects
    // the effect path.
    EXPECT_EQ(host->CountOf("vibrator.vibrate(effect)"), 2);
}

TEST_F(VibrateHelperTest, AnUnknownKindIsLoggedByNumberAndDoesNotVibrate) {
    // The cast makes a value with no matching kind. It is logged as a number and must not fall
    // through to some default pulse.
    VibrateHelper::Haptic(static_cast<VibrateType>(9));
    EXPECT_TRUE(engine.log().Contains("未知震动类型：9"));
    EXPECT_THAT(Pulses(), IsEmpty());
}

TEST_F(VibrateHelperTest, AnUnreadableSdkLevelCountsAsZeroForGood) {
    // The failed read is stored as 0, which is below 26, so both calls use the duration-only form.
    // The second would have used an effect if the 30 had been read.
    host->Fail("android.os.Build$VERSION.SDK_INT", "no field");
    VibrateHelper::Haptic(VibrateType::MediumImpact);
    SetSdk(30);  // never asked again
    VibrateHelper::Haptic(VibrateType::HeavyImpact);
    EXPECT_TRUE(engine.log().Contains("获取SDK版本失败：no field"));
    EXPECT_EQ(VibrateHelper::AndroidSDKVersion(), 0);
    EXPECT_THAT(Pulses(), ElementsAre("vibrator.vibrate(80L)", "vibrator.vibrate(300L)"));
}

TEST_F(VibrateHelperTest, WithoutTheServiceEachCallLogsAgainAndNothingVibrates) {
    host->Answer("activity.getSystemService", HostResult::Done());  // null service
    VibrateHelper::Haptic(VibrateType::LightImpact);
    VibrateHelper::Haptic(VibrateType::LightImpact);
    // A missing service is not remembered as a final answer: the second call asks and logs again.
    EXPECT_EQ(engine.log().CountOf("获取震动服务失败，可能设备不支持或缺少权限"), 2);
    EXPECT_THAT(Pulses(), IsEmpty());
}

TEST_F(VibrateHelperTest, AFailedLookUpIsLoggedWithItsTraceAndOnlyTheMissingPartIsRetried) {
    // The second text is the stack trace, which the log line puts on its own line after the error
    // message.
    host->Fail("activity.getSystemService", "SecurityException", "at getSystemService");
    VibrateHelper::Haptic(VibrateType::LightImpact);
    EXPECT_TRUE(
        engine.log().Contains("初始化震动功能失败：SecurityException\n堆栈：at getSystemService"));
    // The look-up now succeeds, so the next call completes the setup and vibrates without asking
    // for the activity again.
    host->AnswerObject("activity.getSystemService", "vibrator");
    VibrateHelper::Haptic(VibrateType::LightImpact);
    EXPECT_EQ(host->CountOf("currentActivity"), 1) << "the activity was kept";
    EXPECT_EQ(host->CountOf("vibrator.vibrate(effect)"), 1);
}

TEST_F(VibrateHelperTest, FailedVibrationsAreLoggedPerPath) {
    // One scripted failure reaches all three paths. MediumImpact uses the strength path, Warning
    // the pattern path and Vibrate the plain pulse, and each has its own log message.
    host->Fail("vibrator.vibrate", "dead object");
    VibrateHelper::Haptic(VibrateType::MediumImpact);
    VibrateHelper::Haptic(VibrateType::Warning);
    VibrateHelper::Vibrate();
    EXPECT_TRUE(engine.log().Contains("带振幅震动失败：dead object"));
    EXPECT_TRUE(engine.log().Contains("模式震动失败：dead object"));
    EXPECT_TRUE(engine.log().Contains("单次震动失败：dead object"));
}

TEST_F(VibrateHelperTest, ThePlainPulseIgnoresTheSdkLevel) {
    SetSdk(33);
    VibrateHelper::Vibrate();
    // Level 33 would select an effect in Haptic, but Vibrate sends the older 80 millisecond call
    // directly.
    EXPECT_THAT(Pulses(), ElementsAre("vibrator.vibrate(80L)"));
}

TEST_F(VibrateHelperTest, OffAndroidEachCallOnlyLogs) {
    host->android = false;
    VibrateHelper::Haptic(VibrateType::HeavyImpact);
    VibrateHelper::Haptic(VibrateType::Selection);
    EXPECT_EQ(engine.log().CountOf("非Android平台，不初始化震动功能"), 2);
    // The full call list is checked and not just the pulses, so even the look-ups must be skipped
    // off Android.
    EXPECT_THAT(host->calls, IsEmpty());
}

TEST_F(VibrateHelperTest, WithNoHostNothingHappens) {
    // This replaces the recording host, so the host pointer must not be used in the rest of the
    // test.
    bridge.SetBackend(std::make_unique<NoHost>());
    VibrateHelper::Haptic(VibrateType::HeavyImpact);
    EXPECT_TRUE(engine.log().Contains("非Android平台，不初始化震动功能"));
    // The setup reports failure through its return value, which tells a caller that no vibration
    // is possible.
    EXPECT_FALSE(VibrateHelper::InitIfNeeded());
}

}  // namespace
}  // namespace devour
