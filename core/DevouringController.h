#pragma once
// The match director: resets the player and the arena when the HUD opens, starts the spawn loop
// and the timed events when the guide is tapped, ends the match with a win or a loss, resumes it
// after a revive and tears the arena down when the player leaves.
//
// Every timed loop tests the game state at its next step; finding Finish it ends and sets its
// resume flag (spawnTag, chongchaoTag, troubleTag), which Reborn uses to restart exactly the
// loops that stopped themselves. Enemies, apples and the player are children of its object.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Routine.h"
#include "runtime/Scene.h"
#include "runtime/Vector3.h"

namespace devour {

class PlayerControl;
class MatchHud;
class EnemyControl;
class Label;

class DevouringController : public Component {
  public:
    enum class ItemType { Enemy = 0, Apple = 1 };

    static DevouringController* Instance() { return instance_; }
    ~DevouringController() override;

    // --- set with the scene ---
    Ref<PlayerControl> player;
    std::vector<Template> monstersPrefabs;
    Template applePrefab;

    // --- lifecycle ---
    Ref<MatchHud> gamePanel;
    bool spawnTag = false;
    bool chongchaoTag = false;
    bool troubleTag = false;
    bool isChongchao = false;
    bool isPumpkingMode = false;
    int spawnCount = 0;

    void Reset();
    void InitGame();
    void ShowResult(bool isWin);
    void Reborn();
    void Clear();
    void ClearEnemies();
    void ClearResource();
    void GameOverSet();

    // --- spawning ---
    float height = 0;
    int heightMaxPointsCount = 20;
    int heightMaxPointsCount1 = 7;
    std::vector<float> heightList;
    std::vector<float> heightList1;
    int lastSpawnIndex = 0;

    void UpdateHeightList();
    void InitSpawn();
    float GetSpawnInterval() const;
    void SpawnItem(ItemType targetType, bool isPumpking);
    int SwitchUpType(int value) const;
    void SpawnEnemyAt(Vector3 position, int enemyType, bool spawnFromLeft, bool isPumpking);
    void SpawnAppleAt(Vector3 position, bool spawnFromLeft);
    void StartSpawnSequence();
    void SpawnEnemyBatch();

    // --- timed events ---
    int needAppleNum = 10;
    int haveAppleNum = 0;
    bool isInTrouble = false;
    Ref<Label> countdownText;
    float totalTime = 15;
    float currentTime = 0;
    std::function<void()> onCompleteCallback;

    void StartChongchao();
    void StopChongchaoBGM();
    void StartTroublemaker();
    void ShowAskPanel();
    void StartCountdown(float time, std::function<void()> onComplete);
    void StopCountdown();
    float GetRemainingTime() const { return currentTime; }
    void IsIntoTrouble();
    void TroublemakerCome();
    void StopPumpkingMode();
    void GenaratePumpkingMonster() { isPumpkingMode = true; }

    // Read-outs for the HUD and tests.
    bool isCountdownRunning() const;
    bool isChongchaoTimerRunning() const;
    bool isTroubleTimerRunning() const;

  protected:
    void OnCreated() override;

  private:
    Routine ChongchaoSequence(float delay);
    Routine SpawnSequence(float interval, int maxCount);
    Routine TroublemakerSequence(float delay);
    Routine CountdownRoutine();
    Routine DelayStopPumpkingMode(float delay);
    void UpdateCountdown();
    void HandleCountdownComplete();
    void DestroyEnemiesAndApples();
    void Punish(int playerLevel);
    void PumpkingModeOn();
    bool IsFinished() const;
    int PlayerLevel() const;
    int ReadAppleCounter() const;
    bool SpawnPoint(float screenY, bool spawnFromLeft, Vector3& position) const;

    static DevouringController* instance_;
    RoutineHandle chongchaoRoutine_;
    RoutineHandle troubleRoutine_;
    RoutineHandle countdownRoutine_;
    std::string countdownScratch_;
    std::vector<ObjectRef> childScratch_;
};

}  // namespace devour
