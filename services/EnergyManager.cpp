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

// The instant cut to its whole second, the form the store keeps.
DateTime WholeSecond(DateTime t) {
    t.ticks -= t.ticks % DateTime::kTicksPerSecond;
    return t;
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
    lastEnergyChangeTime = parsed ? *parsed : WholeSecond(Now());
    // Seconds toward the next unit lie in [0, 300); anything else (a store written while the
    // clock ran backwards held large negative values) would freeze the refill, so it reads as 0.
    const auto partial = NumberText::ParseFloat(prefs.GetString(kPartialKey, "0"));
    partialRecoveryTime =
        partial && *partial >= 0 && *partial < static_cast<float>(recoveryInterval) ? *partial : 0;
    loaded_ = true;
}

void EnergyManager::SaveEnergyData() {
    // The home screen may set the buff before this meter has read the store; saving then would
    // write the defaults over the stored meter.
    if (!loaded_) return;
    PreferenceStore& prefs = store();
    prefs.SetInt(kCurrentEnergyKey, currentEnergy);
    char lastChange[DateTimeBinary::kPlainTextRoom];
    prefs.SetString(kLastChangeKey, DateTimeBinary::ToPlainText(lastEnergyChangeTime, lastChange));
    prefs.SetString(kPartialKey, NumberText::General7(partialRecoveryTime));
    prefs.Save();
}

// The one place wall time is counted. "LastEnergyChangeTime" is the moment up to which the
// seconds in "PartialRecoveryTime" were counted, and every count moves it on by the seconds it
// took in. So a second is counted once, whichever step sees it first (the per-second step, a
// return from the background, a relaunch), and a clock moved back costs nothing and earns
// nothing: counting goes on from the new now.
void EnergyManager::CalculateOfflineRecovery() {
    if (currentEnergy >= maxEnergy) return;
    const DateTime now = Now();
    const double away = std::floor(now.SecondsSince(lastEnergyChangeTime));
    if (!(away >= 0)) {
        lastEnergyChangeTime = WholeSecond(now);
        UpdateUI();
        return;
    }
    // Whole seconds only, so the anchor keeps the whole-second form it is stored in.
    lastEnergyChangeTime = lastEnergyChangeTime.AddSeconds(away);
    const double total = static_cast<double>(partialRecoveryTime) + away;
    const double units = std::floor(total / recoveryInterval);
    if (units >= 1) {
        currentEnergy = static_cast<int>(
            std::min(static_cast<double>(currentEnergy) + units, static_cast<double>(maxEnergy)));
        partialRecoveryTime = static_cast<float>(std::fmod(total, recoveryInterval));
    } else {
        partialRecoveryTime = static_cast<float>(total);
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
    // The seconds that passed on the wall clock, not one per call: the calls keep coming while
    // the home screen is hidden, and stop while the app is in the background.
    CalculateOfflineRecovery();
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
    if (!hasLuckyBuff && currentEnergy <= 0) return false;
    // The seconds up to now count before the meter changes; from a full meter the count starts
    // now.
    const bool wasFull = currentEnergy >= maxEnergy;
    CalculateOfflineRecovery();
    if (!hasLuckyBuff) currentEnergy -= 1;
    if (wasFull || currentEnergy >= maxEnergy) lastEnergyChangeTime = WholeSecond(Now());
    SaveEnergyData();
    UpdateUI();
    engine().log().Info(kStartLog, currentEnergy, hasLuckyBuff);
    return true;
}

void EnergyManager::SetLuckyState(bool lucky) {
    hasLuckyBuff = lucky;
    SaveEnergyData();
    UpdateUI();
}

}  // namespace devour
