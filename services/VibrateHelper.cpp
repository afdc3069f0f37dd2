/*
 * Turns a kind of vibration into calls on the Android vibrator service, made by name through the
 * bound HostBridge. Haptic and Vibrate first pass through InitIfNeeded, which fetches the player
 * class, the activity and the service in that order; the AndroidVibrate overloads then choose by
 * SDK level between a plain call and a VibrationEffect. Host failures come back as HostResult
 * values and end as log lines, so game code sees no error. Everything works on one State per
 * engine, which Bind has to fill first.
 */
#include "services/VibrateHelper.h"

#include <string>

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/host/HostBridge.h"

namespace devour {

VibrateHelper::State& VibrateHelper::state() {
    return Engine::RequireCurrent("VibrateHelper").slots().Get<State>();
}

void VibrateHelper::Bind(HostBridge* bridge) {
    State& s = state();
    // The reset also puts _sdkVersion back to -1, so the level is read again. It must come before
    // bridge_ is set, since it nulls that too.
    s = State();  // binding another bridge forgets what the last one fetched
    s.bridge_ = bridge;
}

void VibrateHelper::Haptic(VibrateType type) {
    State& s = state();
    if (!InitIfNeeded()) return;
    switch (type) {
        // The pattern {0, 20} with amplitudes {0, 40} waits 0 ms, then vibrates 20 ms at strength
        // 40; -1 means it does not repeat.
        case VibrateType::Selection:
        case VibrateType::Success:
            AndroidVibrate(SuccessPattern, SuccessPatternAmplitude, -1);
            break;
        case VibrateType::Warning:
            AndroidVibrate(WarningPattern, WarningPatternAmplitude, -1);
            break;
        case VibrateType::Failure:
            AndroidVibrate(FailurePattern, FailurePatternAmplitude, -1);
            break;
        case VibrateType::LightImpact:
        case VibrateType::LightMoveImpact:
            AndroidVibrate(LightDuration, LightAmplitude);
            break;
        case VibrateType::MediumImpact:
            AndroidVibrate(MediumDuration, MediumAmplitude);
            break;
        case VibrateType::HeavyImpact:
            AndroidVibrate(HeavyDuration, HeavyAmplitude);
            break;
        default:
            // Every named kind is handled above, so an unknown one only has its number.
            s.bridge_->log().Warning("未知震动类型：" + std::to_string(static_cast<int32_t>(type)));
            break;
    }
}

void VibrateHelper::Vibrate() {
    // Without an amplitude no VibrationEffect is needed, so this takes the plain call at every SDK
    // level.
    if (InitIfNeeded()) AndroidVibrate(MediumDuration);
}

bool VibrateHelper::InitIfNeeded() {
    State& s = state();
    if (!s.bridge_) return false;
    Log& log = s.bridge_->log();
    if (!s.bridge_->IsAndroid()) {
        log.Info("非Android平台，不初始化震动功能");
        return false;
    }
    if (s._vibrator) return true;
    // What was fetched before a failure stays held, so the next call asks only for the rest.
    HostResult r = HostResult::Done();
    // A step whose handle is already held leaves r ok, and a failed step stops the later ones, so
    // its error is the one logged below. If the activity fails, the class stays held and the next
    // call starts at the activity.
    if (!s._vantaPlayer) {
        r = s.bridge_->FindClass(HostBridge::kPlayerClass);
        if (r.ok) s._vantaPlayer = r.object;
    }
    if (r.ok && s._vantaPlayer && !s._currentActivity) {
        r = s.bridge_->CurrentActivity();
        if (r.ok) s._currentActivity = r.object;
    }
    if (r.ok && !s._vibrator && s._currentActivity) {
        r = s.bridge_->CallObject(s._currentActivity, "getSystemService", {"vibrator"});
        if (r.ok) s._vibrator = r.object;
    }
    if (!r.ok) {
        log.Error("初始化震动功能失败：" + r.error + "\n堆栈：" + r.stackTrace);
        return false;
    }
    // No call failed, but one may have answered ok with an empty handle, which leaves the vibrator
    // unset.
    if (s._vibrator) return true;
    log.Error("获取震动服务失败，可能设备不支持或缺少权限");
    return false;
}

int VibrateHelper::AndroidSDKVersion() {
    State& s = state();
    // -1 means not read yet. A failed read is kept as 0, so it is logged once and the
    // AndroidVibrate overloads use the legacy calls until the next Bind.
    if (s._sdkVersion == -1) {
        HostResult r = s.bridge_ ? s.bridge_->AndroidSdkLevel() : HostResult::Failure("no host");
        if (r.ok) {
            s._sdkVersion = static_cast<int32_t>(r.intValue);
        } else {
            if (s.bridge_) s.bridge_->log().Error("获取SDK版本失败：" + r.error);
            s._sdkVersion = 0;
        }
    }
    return s._sdkVersion;
}

// On true, failure may be left as it was, so callers overwrite it with the next result. The held
// handle only records that the class exists: CallStatic is given its name.
bool VibrateHelper::HoldEffectClass(HostResult& failure) {
    State& s = state();
    if (s._vibrationEffectClass) return true;
    failure = s.bridge_->FindClass(kVibrationEffectClass);
    if (!failure.ok) return false;
    s._vibrationEffectClass = failure.object;
    if (s._vibrationEffectClass) return true;
    failure = HostResult::Failure("class not found: " + std::string(kVibrationEffectClass));
    return false;
}

HostResult VibrateHelper::VibrateWith(HostObject effect) {
    State& s = state();
    HostResult r = s.bridge_->CallObject(s._vibrator, "vibrate", {effect});
    // One effect per haptic: held on, they would fill the host's table of references.
    s.bridge_->Release(effect);
    return r;
}

void VibrateHelper::AndroidVibrate(int64_t milliseconds) {
    State& s = state();
    // The overloads are public and do not fetch the service themselves: called before a successful
    // InitIfNeeded, they return without a log line.
    if (!s.bridge_ || !s._vibrator) return;
    HostResult r = s.bridge_->CallObject(s._vibrator, "vibrate", {milliseconds});
    if (!r.ok) s.bridge_->log().Error("单次震动失败：" + r.error);
}

void VibrateHelper::AndroidVibrate(int64_t milliseconds, int32_t amplitude) {
    State& s = state();
    if (!s.bridge_ || !s._vibrator) return;
    HostResult r;
    // The legacy call has no amplitude, so LightImpact becomes a plain 20 ms pulse here.
    if (AndroidSDKVersion() <= 25) {
        r = s.bridge_->CallObject(s._vibrator, "vibrate", {milliseconds});
    } else if (HoldEffectClass(r)) {
        r = s.bridge_->CallStatic(kVibrationEffectClass, "createOneShot",
                                  {milliseconds, amplitude});
        if (r.ok) r = VibrateWith(r.object);
    }
    // r holds the first step that failed, be it finding the class, making the effect or vibrating,
    // so one line covers all three.
    if (!r.ok) s.bridge_->log().Error("带振幅震动失败：" + r.error);
}

void VibrateHelper::AndroidVibrate(std::span<const int64_t> pattern,
                                   std::span<const int32_t> amplitudes, int32_t repeat) {
    State& s = state();
    if (!s.bridge_ || !s._vibrator) return;
    HostResult r;
    if (AndroidSDKVersion() <= 25) {
        r = s.bridge_->CallObject(s._vibrator, "vibrate", {pattern, repeat});
    } else if (HoldEffectClass(r)) {
        // createWaveform needs as many amplitudes as pattern entries; the legacy call above
        // ignores them.
        r = s.bridge_->CallStatic(kVibrationEffectClass, "createWaveform",
                                  {pattern, amplitudes, repeat});
        if (r.ok) r = VibrateWith(r.object);
    }
    if (!r.ok) s.bridge_->log().Error("模式震动失败：" + r.error);
}

}  // namespace devour
