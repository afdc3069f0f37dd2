#include "services/EnergyManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/DateTimeBinary.h"
#include "runtime/Engine.h"
#include "runtime/NumberText.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Text.h"

namespace devour {

namespace {
constexpr const char* kCurrentEnergyKey = "CurrentEnergy";
constexpr const char* kLastChangeKey = "LastEnergyChangeTime";
constexpr const char* kPartialKey = "PartialRecoveryTime";
constexpr const char* kStartLog = "游戏开始！剩余能量: {0}，幸运Buff状态: {1}";

// Two digits at least, the sign in front ("05", "-05"), as a time span's components print.
void AppendD2(char*& out, long long v) {
    if (v < 0) *out++ = '-';
    out += std::snprintf(out, 24, "%02lld", std::llabs(v));
}
}  // namespace

PreferenceStore& EnergyManager::store() {
    return engine().Use<PreferenceStore>();
}

DateTime EnergyManager::Now() {
    return engine().clock().Now();
}

void EnergyManager::OnCreated() {
    LoadEnergyData();
    UpdateUI();
}

void EnergyManager::OnEnabled() {
    CalculateOfflineRecovery();
    StartEnergyRecovery();
}

void EnergyManager::OnDisabled() {
    SaveEnergyData();
}

void EnergyManager::OnAppPause(bool paused) {
    if (paused)
        SaveEnergyData();
    else
        CalculateOfflineRecovery();
}

void EnergyManager::OnAppQuit() {
    SaveEnergyData();
}

void EnergyManager::LoadEnergyData() {
    PreferenceStore& prefs = store();
    currentEnergy = prefs.GetInt(kCurrentEnergyKey, maxEnergy);
    // Unreadable texts count as absent: the change is now and nothing is counted yet.
    const std::string last = prefs.GetString(kLastChangeKey, "");
    const auto parsed = last.empty() ? std::nullopt : DateTimeBinary::FromPlainText(last);
    lastEnergyChangeTime = parsed ? *parsed : Now();
    const auto partial = NumberText::ParseFloat(prefs.GetString(kPartialKey, "0"));
    partialRecoveryTime = partial && std::isfinite(*partial) ? *partial : 0;
}

void EnergyManager::SaveEnergyData() {
    PreferenceStore& prefs = store();
    prefs.SetInt(kCurrentEnergyKey, currentEnergy);
    prefs.SetString(kLastChangeKey, DateTimeBinary::ToPlainText(lastEnergyChangeTime));
    prefs.SetString(kPartialKey, NumberText::General7(partialRecoveryTime));
    prefs.Save();
}

void EnergyManager::CalculateOfflineRecovery() {
    if (currentEnergy >= maxEnergy) return;
    const DateTime now = Now();
    const float elapsed = static_cast<float>(now.SecondsSince(lastEnergyChangeTime));
    const float total = partialRecoveryTime + elapsed;
    // Clamped before the conversion: years away would not fit an int, and never give more
    // than a full meter anyway.
    const float units = std::clamp(std::trunc(total / recoveryInterval), -1.0f,
                                   static_cast<float>(std::max(maxEnergy, 1)));
    if (units >= 1) {
        currentEnergy = std::min(currentEnergy + static_cast<int>(units), maxEnergy);
        partialRecoveryTime = std::fmod(total, static_cast<float>(recoveryInterval));
        lastEnergyChangeTime = now;
    } else {
        partialRecoveryTime = total;
    }
    UpdateUI();
}

void EnergyManager::StartEnergyRecovery() {
    if (isCounting) return;
    isCounting = true;
    InvokeRepeating("UpdateEnergyRecovery", 1, 1, [this] { UpdateEnergyRecovery(); });
}

void EnergyManager::UpdateEnergyRecovery() {
    if (currentEnergy >= maxEnergy) {
        SetCountdown("");
        return;
    }
    partialRecoveryTime += 1;
    if (partialRecoveryTime >= recoveryInterval) {
        partialRecoveryTime = 0;
        currentEnergy = std::min(currentEnergy + 1, maxEnergy);
        lastEnergyChangeTime = Now();
    }
    UpdateUI();
}

void EnergyManager::UpdateUI() {
    FormatTo(energyString_, "{0}/{1}", currentEnergy, maxEnergy);
    if (energyText) energyText->text = energyString_;
    if (currentEnergy >= maxEnergy) {
        SetCountdown("");
        return;
    }
    // The wait as a time span rounded to the millisecond; minutes and seconds components.
    const float remaining = static_cast<float>(recoveryInterval) - partialRecoveryTime;
    const long long ms = std::llround(static_cast<double>(remaining) * 1000.0);
    const long long minutes = ms / 60'000 % 60;
    const long long seconds = ms / 1000 % 60;
    char buffer[32];
    char* out = buffer;
    AppendD2(out, minutes);
    *out++ = ':';
    AppendD2(out, seconds);
    SetCountdown(buffer);
}

void EnergyManager::SetCountdown(const char* text) {
    countdownString_ = text;
    if (countdownText) countdownText->text = countdownString_;
}

bool EnergyManager::StartGame() {
    if (!hasLuckyBuff) {
        if (currentEnergy <= 0) return false;
        currentEnergy -= 1;
    }
    lastEnergyChangeTime = Now();
    SaveEnergyData();
    UpdateUI();
    engine().log().Info(Format(kStartLog, currentEnergy, hasLuckyBuff));
    return true;
}

void EnergyManager::SetLuckyState(bool lucky) {
    hasLuckyBuff = lucky;
    SaveEnergyData();
    UpdateUI();
}

}  // namespace devour
