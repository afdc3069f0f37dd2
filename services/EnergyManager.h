#pragma once
// The energy meter of the home screen: a match costs one unit (nothing while the lucky buff is
// on), and units refill one per 300 seconds below the maximum, also while the game is closed
// or in the background, worked out from the stored time of the last change.
//
// Stored plainly in the preference store: "CurrentEnergy" (int slot), "LastEnergyChangeTime"
// (local "yyyy-MM-ddTHH:mm:ss") and "PartialRecoveryTime" (general 7-digit float text), both
// texts culture-independent. A stored text that does not read counts as absent. The stored
// time is the moment up to which the partial seconds were counted, so each second of wall time
// counts once however often the game was hidden, backgrounded or relaunched.
// Its clock is the engine's wall clock, so --clock-offset moves it.
#include <string>

#include "runtime/Component.h"
#include "runtime/DateTime.h"
#include "runtime/Ref.h"
#include "runtime/ui/Label.h"

namespace devour {

class PreferenceStore;

class EnergyManager : public Component {
  public:
    static constexpr int recoveryInterval = 300;  // seconds per unit

    int maxEnergy = 20;
    int currentEnergy = 20;
    bool hasLuckyBuff = false;
    Ref<Label> energyText;     // "18/20"
    Ref<Label> countdownText;  // "04:59", empty at the maximum
    DateTime lastEnergyChangeTime;
    float partialRecoveryTime = 0;
    bool isCounting = false;

    // Pays for a match; false (nothing changed) when there is no unit and no buff.
    bool StartGame();
    void SetLuckyState(bool lucky);

    // The labels' texts, kept whether or not labels are bound.
    const std::string& energyString() const { return energyString_; }
    const std::string& countdownString() const { return countdownString_; }

    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

    // Steps, public for the home screen's tests.
    void LoadEnergyData();
    void SaveEnergyData();
    void CalculateOfflineRecovery();
    void UpdateEnergyRecovery();
    void UpdateUI();

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void StartEnergyRecovery();
    void SetCountdown(const char* text);
    PreferenceStore& store();
    DateTime Now();

    bool loaded_ = false;  // the store has been read
    std::string energyString_;
    std::string countdownString_;
};

}  // namespace devour
