// The JNI host in a real JVM: the game scene runs headless with its host calls going through
// JNI to Java stand-ins of the activity and Android's classes (tests/jni/java), and the game's
// own DevourPlayer carrying messages back.
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "host/ADManager.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "platform/jni/JniHost.h"
#include "runtime/Engine.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/host/HostBridge.h"
#include "scene/GameScene.h"
#include "services/VibrateHelper.h"

using namespace devour;

namespace {

// The bridge is given the class name with dots. FindClass in the code below takes the same name
// with slashes.
constexpr std::string_view kActivity = "com.game.common.VantaMainActivity";

// One JVM for the process (a JVM cannot be made twice); every test runs in its own process.
JavaVM* Jvm() {
    // A static set by a lambda runs its body once, at the first call, and later calls return the
    // same pointer.
    static JavaVM* vm = [] {
        // Static as well, because the option below holds a bare pointer into this string.
        static std::string classPath = std::string("-Djava.class.path=") + DEVOUR_JAVA_CLASSES;
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 2;
        args.options = options;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return made;
        return made;
    }();
    return vm;
}

class JniHostTest : public ::testing::Test {
  protected:
    // The order matters: the natives are registered and the current activity is set before the
    // host becomes the bridge's backend, so the first call from the game already finds an
    // activity.
    void SetUp() override {
        ASSERT_NE(Jvm(), nullptr) << "the JVM did not start";
        // The thread that created the JVM is attached to it, so GetEnv finds an environment
        // without a separate attach.
        Jvm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        ASSERT_TRUE(JniHost::Register(env));
        // The activity the game runs in: DevourPlayer.setCurrentActivity(new VantaMainActivity()).
        jclass activityClass = env->FindClass("com/game/common/VantaMainActivity");
        jobject activity =
            env->NewObject(activityClass, env->GetMethodID(activityClass, "<init>", "()V"));
        jclass player = env->FindClass("com/devour/runtime/DevourPlayer");
        env->CallStaticVoidMethod(
            player, env->GetStaticMethodID(player, "setCurrentActivity", "(Ljava/lang/Object;)V"),
            activity);
        // A Java exception does not stop native code. It stays pending until someone looks, so it
        // is checked here before further JNI calls are made.
        ASSERT_FALSE(env->ExceptionCheck());
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        auto backend = std::make_unique<JniHost>(Jvm());
        host = backend.get();
        bridge().SetBackend(std::move(backend));
        VibrateHelper::Bind(&bridge());
    }
    // VibrateHelper holds a pointer to the bridge outside the fixture. It is unbound before the
    // engine, which owns the bridge, is destroyed with the test.
    void TearDown() override { VibrateHelper::Bind(nullptr); }

    HostBridge& bridge() { return engine.Use<HostBridge>(); }
    std::string TakeCalls() { return bridge().CallStatic(kActivity, "takeCalls").text; }
    void SetSdkLevel(int level) {
        jclass version = env->FindClass("android/os/Build$VERSION");
        env->SetStaticIntField(version, env->GetStaticFieldID(version, "SDK_INT", "I"), level);
        VibrateHelper::Bind(nullptr);  // the level is read once per binding
        VibrateHelper::Bind(&bridge());
    }
    // A count the activity's stand-in vibrator keeps.
    int VibratorCount(const char* field) {
        // Reads the named int field from the vibrator object held by the current activity. It
        // returns -1 if there is no activity or the call threw, which no expected count equals.
        jclass player = env->FindClass("com/devour/runtime/DevourPlayer");
        jobject activity = env->CallStaticObjectMethod(
            player, env->GetStaticMethodID(player, "currentActivity", "()Ljava/lang/Object;"));
        if (env->ExceptionCheck() || !activity) return -1;
        jclass activityClass = env->GetObjectClass(activity);
        jobject vibrator = env->GetObjectField(
            activity, env->GetFieldID(activityClass, "vibrator", "Landroid/os/Vibrator;"));
        jclass vibratorClass = env->GetObjectClass(vibrator);
        const int count = env->GetIntField(vibrator, env->GetFieldID(vibratorClass, field, "I"));
        // Local references are normally freed when a native method returns to Java. This thread
        // never does that, so they are deleted by hand to keep repeated calls from piling them up.
        for (jobject local :
             {static_cast<jobject>(player), activity, static_cast<jobject>(activityClass), vibrator,
              static_cast<jobject>(vibratorClass)})
            env->DeleteLocalRef(local);
        return count;
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60);
    }

    JNIEnv* env = nullptr;
    Engine engine;
    JniHost* host = nullptr;
};

TEST_F(JniHostTest, TheGameStartsThroughTheHostAndARewardedVideoIsAnsweredFromAnotherThread) {
    // The headless backend lets the whole game scene run without an audio device.
    engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
    ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home"}));
    // Sixty frames of 1/60 s make one second of game time, in which the bridge has to ask the host
    // for its ad type.
    RunFrames(60);
    const std::string startUp = TakeCalls();
    EXPECT_NE(startUp.find("getGGtype"), std::string::npos) << startUp;

    bool rewarded = false;
    ASSERT_NE(ADManager::_instance(), nullptr);
    ADManager::_instance()->showVideo([&rewarded] { rewarded = true; }, [] {});
    EXPECT_NE(TakeCalls().find("showVideo"), std::string::npos);
    // The stand-in's video ends on a Java thread of its own after 20 ms.
    for (int i = 0; i < 300 && !rewarded; ++i) {
        // Real time has to pass for the Java thread, and a frame has to run for its message to
        // reach the game. With 300 rounds of at least 5 ms, the test waits 1.5 s or more before it
        // gives up.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        RunFrames(1);
    }
    EXPECT_TRUE(rewarded);
    bool sawComplete = false;
    for (const LogLine& line : engine.log().captured())
        sawComplete |= line.text == "==onVideoComplete==";
    EXPECT_TRUE(sawComplete);
}

TEST_F(JniHostTest, ToastsAndMessagesCarryChineseAndEmojiIntact) {
    // The emoji lie outside the 16-bit range. Standard UTF-8 writes each in four bytes, but JNI's
    // modified UTF-8 uses six, so passing the bytes on unconverted would garble them.
    const std::string text = "能量不足，看视频领取 🎁😀";
    ASSERT_TRUE(bridge().CallStatic(kActivity, "androidToast", {std::string_view(text)}).ok);
    EXPECT_EQ(bridge().CallStatic(kActivity, "lastToast").text, text);

    jclass activity = env->FindClass("com/game/common/VantaMainActivity");
    const std::u16string utf16 = u"奖励 🎁";
    // NewString takes UTF-16 units and their count, here 5: two characters, a space and the pair
    // that makes up the emoji. The plain ASCII names below can use NewStringUTF, because both
    // encodings agree on them.
    jstring argument = env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                                      static_cast<jsize>(utf16.size()));
    env->CallStaticVoidMethod(
        activity,
        env->GetStaticMethodID(activity, "sendFromThread",
                               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
        env->NewStringUTF("Nobody"), env->NewStringUTF("onReward"), argument);
    ASSERT_FALSE(env->ExceptionCheck());
    // No frame runs after the Java call, so the message is still in the queue and can be counted.
    ASSERT_EQ(bridge().pendingMessages(), 1u);

    // A call that cannot be made comes back as a result with ok false and an error naming the
    // method, and the test goes on using the bridge afterwards.
    const HostResult missing = bridge().CallStatic(kActivity, "noSuchMethod");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("noSuchMethod"), std::string::npos);
    const HostResult wrongArguments =
        bridge().CallStatic(kActivity, "sendFromThread", {std::string_view("a")});
    EXPECT_FALSE(wrongArguments.ok) << "no overload takes one text";
}

TEST_F(JniHostTest, HapticsUseTheLegacyCallsUpToSdk25AndEffectsFrom26WithoutPilingUpReferences) {
    SetSdkLevel(25);
    // On level 25 a light impact is a single plain vibration and a success is a pattern, so each
    // of the two counters goes up by one.
    VibrateHelper::Haptic(VibrateType::LightImpact);
    VibrateHelper::Haptic(VibrateType::Success);
    EXPECT_EQ(VibratorCount("plain"), 1);
    EXPECT_EQ(VibratorCount("pattern"), 1);
    EXPECT_EQ(VibratorCount("effect"), 0);

    SetSdkLevel(26);
    VibrateHelper::Haptic(VibrateType::LightImpact);
    VibrateHelper::Haptic(VibrateType::Failure);
    // From level 26 both kinds go through effects, giving 2, while the plain count stays at the 1
    // left from level 25.
    EXPECT_EQ(VibratorCount("effect"), 2);
    EXPECT_EQ(VibratorCount("plain"), 1);

    // Counted after a few haptics have already run, so references the host keeps from first use
    // are in both numbers and only growth per call would show.
    const size_t before = host->globalReferences();
    for (int i = 0; i < 10000; ++i)
        VibrateHelper::Haptic(i % 2 ? VibrateType::MediumImpact : VibrateType::Warning);
    const size_t after = host->globalReferences();
    // The 2 effects from before plus the 10000 of the loop. Odd rounds play a medium impact and
    // even ones a warning, 5000 of each.
    EXPECT_EQ(VibratorCount("effect"), 10002);
    EXPECT_EQ(after, before);
    std::printf("JNI global references held by the host: %zu before and %zu after 10000 haptics\n",
                before, after);
    // This puts the number into the test report as well as on the console.
    RecordProperty("global_references_after_10000_haptics", static_cast<int>(after));
    // A haptic that failed might still leave the counts looking right, so the captured log is
    // searched for the Chinese word for failure.
    for (const LogLine& line : engine.log().captured())
        EXPECT_EQ(line.text.find("失败"), std::string::npos) << line.text;
}

}  // namespace
