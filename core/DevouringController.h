#pragma once
// The match director: resets the player and the arena when the HUD opens, starts the spawn loop
// and the timed events when the guide is tapped, ends the match with a win or a loss, resumes it
// after a revive and tears the arena down when the player leaves.
//
// Every timed loop tests the game state at its next step; finding Finish it ends and sets its
// resume flag (spawnTag, chongchaoTag, troubleTag), which Reborn uses to restart exactly the
// loops that stopped themselves. The loops are one table (loops_): a new timed event is a row
// there and its routine. Enemies, apples and the player are children of its object.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "content/Ladder.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Routine.h"
#include "runtime/Scene.h"
#include "runtime/Vector3.h"

namespace devour {

class PlayerControl;
class MatchHud;
class EnemyControl;
class AppleControl;
class Label;

class DevouringController : public Component {
  public:
    // What an unpaid demand costs a player of this level.
    enum class Punishment { Tomatoes, Pumpkins, Both };
    static Punishment PunishmentFor(int playerLevel);

    enum class ItemType { Enemy = 0, Apple = 1 };

    // Seconds between spawn batches by player level (index = level - 1), from the ladder.
    static constexpr std::array<float, content::kPlayerLevels> SpawnTimeList =
        content::SpawnTimes();
    // Gailv (chance): the enemy-level chance table, one ladder row per player level; see
    // SwitchUpType.
    static constexpr std::array<std::array<int, content::kPlayerLevels>, content::kPlayerLevels>
        Gailv = content::EnemyLevelChances();

    static DevouringController* Instance();  // the one of the engine this code runs in
    ~DevouringController() override;

    // --- set with the scene ---
    Ref<PlayerControl> player;
    std::vector<Template> monstersPrefabs;
    Template applePrefab;

    // --- lifecycle ---
    Ref<MatchHud> gamePanel;
    // Resume flags (Tag) of the spawn loop, the surge (Chongchao) and the troublemaker.
    bool spawnTag = false;
    bool chongchaoTag = false;
    bool troubleTag = false;
    bool isChongchao = false;     // a surge's stream of enemies is running
    bool isPumpkingMode = false;  // Pumpking: the pumpkin mode, new enemies come as pumpkins
    int spawnCount = 0;

    void Reset();
    void InitGame();
    void ShowResult(bool isWin);
    // Ends a match that has not finished as a loss, without the result screen (the player left
    // it from the pause screen); the screens that follow are the caller's.
    void GiveUp();
    void Reborn();
    void Clear();
    void ClearEnemies();
    void ClearResource();
    void GameOverSet();

    // --- the arena's enemies and apples ---
    // Handles to the enemies and apples among this object's children, in their order there, so
    // a look over the arena asks no child for its components. Each joins when it wakes under
    // this object; one destroyed (or its object destroyed), or moved elsewhere, is left out
    // from then on. The lists are kept in place: copy one before eating or spawning over it.
    void Join(EnemyControl& enemy);
    void Join(AppleControl& apple);
    const std::vector<Ref<EnemyControl>>& enemies();
    const std::vector<Ref<AppleControl>>& apples();

    // --- spawning ---
    // Lane heights, in reference-canvas pixels (1080x1920) whatever the window's size.
    float height = 0;
    int heightMaxPointsCount = 20;
    int heightMaxPointsCount1 = 7;  // the surge's own, coarser lanes (the names with 1)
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

    // Chongchao: the surge, a stream of enemies after a boss warning.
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
    // Generate (so spelt): turns the pumpkin mode on.
    void GenaratePumpkingMonster() { isPumpkingMode = true; }

    // Read-outs for the HUD and tests.
    bool isCountdownRunning() const { return IsLoopRunning(kCountdownLoop); }
    bool isSurgeTimerRunning() const { return IsLoopRunning(kSurgeLoop); }
    bool isTroubleTimerRunning() const { return IsLoopRunning(kTroubleLoop); }
    // Number of apples demanded by a demand opened at this player level.
    static const char* DemandText(int playerLevel);

  protected:
    void OnCreated() override;

  private:
    // A timed loop of the match: the resume flag its steps set when they find the match
    // finished, the call with which a revive restarts it (none when another loop's restart
    // covers it) and the log line of that restart, and its pending routine, if it runs as one.
    struct TimedLoop {
        bool DevouringController::*resumeFlag;
        void (DevouringController::*restart)();
        const char* resumeLog;
        RoutineHandle routine;
    };
    enum LoopId : size_t { kSurgeLoop, kTroubleLoop, kSpawnLoop, kCountdownLoop, kLoopCount };

    // True (and the loop's resume flag set) when the match is finished: the step must end.
    bool StopIfFinished(LoopId loop);
    // Starts the loop's routine, stopping the one still pending.
    void StartLoop(LoopId loop, Routine routine);
    void StopLoop(LoopId loop);
    bool IsLoopRunning(LoopId loop) const;
    // After every routine was stopped at once.
    void ForgetLoopRoutines();

    Routine ChongchaoSequence(float delay);
    Routine SpawnSequence(float interval, int maxCount);
    Routine TroublemakerSequence(float delay);
    Routine CountdownRoutine();
    Routine DelayStopPumpkingMode(float delay);
    void UpdateCountdown();
    void HandleCountdownComplete();
    void DestroyEnemiesAndApples();
    void Punish(int playerLevel);
    // The enemies and apples stop where they are (behind the result screen) or walk on.
    void FreezeArena(bool frozen);
    bool arenaFrozen_ = false;
    void PumpkinModeOn();
    bool IsFinished() const;
    // Finish with a win or a loss, logged with `how` appended; false when already finished.
    bool EndMatch(bool isWin, const char* how);
    int PlayerLevel() const;
    int ReadAppleCounter() const;
    // Where a spawn enters at lane height `canvasY`, 300 canvas pixels beyond the view's side.
    bool SpawnPoint(float canvasY, bool spawnFromLeft, Vector3& position) const;

    // A revive restarts the stopped loops in this order.
    std::array<TimedLoop, kLoopCount> loops_{{
        {&DevouringController::chongchaoTag,
         &DevouringController::StartChongchao,
         "继续冲超计时器",
         {}},
        {&DevouringController::troubleTag,
         &DevouringController::StartTroublemaker,
         "继续捣蛋鬼111111111111",
         {}},
        {&DevouringController::spawnTag, &DevouringController::InitSpawn, "继续普通生成", {}},
        // The countdown belongs to the troublemaker's demand: its restart brings a new one.
        {&DevouringController::troubleTag, nullptr, nullptr, {}},
    }};
    std::string countdownScratch_;
    std::vector<Ref<EnemyControl>> enemies_;
    std::vector<Ref<AppleControl>> apples_;
    // The scene's structure version when each list was last pruned (see enemies()).
    static constexpr uint64_t kNotPruned = ~uint64_t{0};
    uint64_t enemiesPrunedAt_ = kNotPruned, applesPrunedAt_ = kNotPruned;
    std::vector<Ref<EnemyControl>> enemyScratch_;
};

}  // namespace devour
