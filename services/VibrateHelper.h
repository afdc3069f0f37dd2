#pragma once
// Vibrates the phone for game events through the host bridge: the activity's "vibrator"
// service, with the legacy vibrate calls up to SDK level 25 and VibrationEffect objects from
// 26 on. Off a phone it does nothing but log. It does not read the vibration setting: callers
// test DataSaveKeys::IsVibrationEnabled() first.
//
//   VibrateHelper::Bind(&engine.Use<HostBridge>());   // once per engine, at start-up
//   if (DataSaveKeys::IsVibrationEnabled()) VibrateHelper::Haptic(VibrateType::LightImpact);
//
// The host handles and the SDK level are fetched on the first vibration and kept; binding
// another bridge forgets them. Unbound, every call does nothing. The binding and the handles
// belong to the engine the calling code runs in (Engine::Current), so each engine has its own.
#include <array>
#include <cstdint>
#include <span>

#include "runtime/host/HostValue.h"
#include "services/VibrateType.h"

namespace devour {

class HostBridge;

class VibrateHelper {
  public:
    static constexpr int64_t LightDuration = 20;
    static constexpr int64_t MediumDuration = 80;
    static constexpr int64_t HeavyDuration = 300;
    static constexpr int32_t LightAmplitude = 40;
    static constexpr int32_t MediumAmplitude = 80;
    static constexpr int32_t HeavyAmplitude = 255;
    static constexpr std::array<int64_t, 2> SuccessPattern{0, LightDuration};
    static constexpr std::array<int32_t, 2> SuccessPatternAmplitude{0, LightAmplitude};
    static constexpr std::array<int64_t, 2> WarningPattern{0, MediumDuration};
    static constexpr std::array<int32_t, 2> WarningPatternAmplitude{0, MediumAmplitude};
    static constexpr std::array<int64_t, 2> FailurePattern{0, HeavyDuration};
    static constexpr std::array<int32_t, 2> FailurePatternAmplitude{0, HeavyAmplitude};
    static constexpr const char* kVibrationEffectClass = "android.os.VibrationEffect";

    static void Bind(HostBridge* bridge);

    static void Haptic(VibrateType type);
    // One plain pulse of MediumDuration.
    static void Vibrate();
    // Whether a vibrator is available (fetches what is still missing).
    static bool InitIfNeeded();
    // The SDK level, read once; 0 when it cannot be read.
    static int AndroidSDKVersion();
    static void AndroidVibrate(int64_t milliseconds);
    static void AndroidVibrate(int64_t milliseconds, int32_t amplitude);
    static void AndroidVibrate(std::span<const int64_t> pattern,
                               std::span<const int32_t> amplitudes, int32_t repeat);

  private:
    static bool HoldEffectClass(HostResult& failure);
    // Vibrates with a VibrationEffect just made, then lets go of it.
    static HostResult VibrateWith(HostObject effect);

    // What the helper holds, one per engine: the bound bridge and what it fetched through it.
    struct State {
        HostBridge* bridge_ = nullptr;
        HostObject _vantaPlayer;  // the runtime's player class, which finds the activity
        HostObject _currentActivity;
        HostObject _vibrator;
        HostObject _vibrationEffectClass;
        int32_t _sdkVersion = -1;
    };
    static State& state();
};

}  // namespace devour
