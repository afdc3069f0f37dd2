#include "services/VibrateHelper.h"

#include <string>

#include "runtime/Log.h"
#include "runtime/host/HostBridge.h"

namespace devour {

HostBridge* VibrateHelper::bridge_ = nullptr;
HostObject VibrateHelper::_vantaPlayer;
HostObject VibrateHelper::_currentActivity;
HostObject VibrateHelper::_vibrator;
HostObject VibrateHelper::_vibrationEffectClass;
int32_t VibrateHelper::_sdkVersion = -1;

void VibrateHelper::Bind(HostBridge* bridge) {
    bridge_ = bridge;
    _vantaPlayer = {};
    _currentActivity = {};
    _vibrator = {};
    _vibrationEffectClass = {};
    _sdkVersion = -1;
}

void VibrateHelper::Haptic(VibrateType type) {
    if (!InitIfNeeded()) return;
    switch (type) {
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
            bridge_->log().Warning("未知震动类型：" + std::to_string(static_cast<int32_t>(type)));
            break;
    }
}

void VibrateHelper::Vibrate() {
    if (InitIfNeeded()) AndroidVibrate(MediumDuration);
}

bool VibrateHelper::InitIfNeeded() {
    if (!bridge_) return false;
    Log& log = bridge_->log();
    if (!bridge_->IsAndroid()) {
        log.Info("非Android平台，不初始化震动功能");
        return false;
    }
    if (_vibrator) return true;
    // What was fetched before a failure stays held, so the next call asks only for the rest.
    HostResult r = HostResult::Done();
    if (!_vantaPlayer) {
        r = bridge_->FindClass(HostBridge::kPlayerClass);
        if (r.ok) _vantaPlayer = r.object;
    }
    if (r.ok && _vantaPlayer && !_currentActivity) {
        r = bridge_->CurrentActivity();
        if (r.ok) _currentActivity = r.object;
    }
    if (r.ok && !_vibrator && _currentActivity) {
        r = bridge_->CallObject(_currentActivity, "getSystemService", {"vibrator"});
        if (r.ok) _vibrator = r.object;
    }
    if (!r.ok) {
        log.Error("初始化震动功能失败：" + r.error + "\n堆栈：" + r.stackTrace);
        return false;
    }
    if (_vibrator) return true;
    log.Error("获取震动服务失败，可能设备不支持或缺少权限");
    return false;
}

int VibrateHelper::AndroidSDKVersion() {
    if (_sdkVersion == -1) {
        HostResult r = bridge_ ? bridge_->AndroidSdkLevel() : HostResult::Failure("no host");
        if (r.ok) {
            _sdkVersion = static_cast<int32_t>(r.intValue);
        } else {
            if (bridge_) bridge_->log().Error("获取SDK版本失败：" + r.error);
            _sdkVersion = 0;
        }
    }
    return _sdkVersion;
}

bool VibrateHelper::HoldEffectClass(HostResult& failure) {
    if (_vibrationEffectClass) return true;
    failure = bridge_->FindClass(kVibrationEffectClass);
    if (!failure.ok) return false;
    _vibrationEffectClass = failure.object;
    if (_vibrationEffectClass) return true;
    failure = HostResult::Failure("class not found: " + std::string(kVibrationEffectClass));
    return false;
}

HostResult VibrateHelper::VibrateWith(HostObject effect) {
    HostResult r = bridge_->CallObject(_vibrator, "vibrate", {effect});
    // One effect per haptic: held on, they would fill the host's table of references.
    bridge_->Release(effect);
    return r;
}

void VibrateHelper::AndroidVibrate(int64_t milliseconds) {
    if (!bridge_ || !_vibrator) return;
    HostResult r = bridge_->CallObject(_vibrator, "vibrate", {milliseconds});
    if (!r.ok) bridge_->log().Error("单次震动失败：" + r.error);
}

void VibrateHelper::AndroidVibrate(int64_t milliseconds, int32_t amplitude) {
    if (!bridge_ || !_vibrator) return;
    HostResult r;
    if (AndroidSDKVersion() <= 25) {
        r = bridge_->CallObject(_vibrator, "vibrate", {milliseconds});
    } else if (HoldEffectClass(r)) {
        r = bridge_->CallStatic(kVibrationEffectClass, "createOneShot", {milliseconds, amplitude});
        if (r.ok) r = VibrateWith(r.object);
    }
    if (!r.ok) bridge_->log().Error("带振幅震动失败：" + r.error);
}

void VibrateHelper::AndroidVibrate(std::span<const int64_t> pattern,
                                   std::span<const int32_t> amplitudes, int32_t repeat) {
    if (!bridge_ || !_vibrator) return;
    HostResult r;
    if (AndroidSDKVersion() <= 25) {
        r = bridge_->CallObject(_vibrator, "vibrate", {pattern, repeat});
    } else if (HoldEffectClass(r)) {
        r = bridge_->CallStatic(kVibrationEffectClass, "createWaveform",
                                {pattern, amplitudes, repeat});
        if (r.ok) r = VibrateWith(r.object);
    }
    if (!r.ok) bridge_->log().Error("模式震动失败：" + r.error);
}

}  // namespace devour
