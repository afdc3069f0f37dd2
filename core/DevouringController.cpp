#include "core/DevouringController.h"

#include <charconv>
#include <cmath>

#include "core/AppleControl.h"
#include "core/EnemyControl.h"
#include "core/GameManager.h"
#include "core/MatchHud.h"
#include "core/MatchPanels.h"
#include "core/MatchServices.h"
#include "core/MatchTuning.h"
#include "core/MusicNames.h"
#include "core/PlayerControl.h"
#include "effects/TransformZSorting.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Label.h"

namespace devour {

DevouringController* DevouringController::instance_ = nullptr;

namespace {

constexpr float kVolume = 0.3f;
constexpr float kPumpkinSeconds = 15;

int ParseInt(std::string_view text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace

DevouringController::~DevouringController() {
    if (instance_ == this) instance_ = nullptr;
}

void DevouringController::OnCreated() {
    instance_ = this;
    childScratch_.reserve(512);
    countdownScratch_.reserve(16);
}

bool DevouringController::IsFinished() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->State == GameState::Finish;
}

int DevouringController::PlayerLevel() const {
    const int l = player ? player->level : 1;
    return l < 1 ? 1 : (l > 12 ? 12 : l);
}

int DevouringController::ReadAppleCounter() const {
    return gamePanel && gamePanel->appleLabel ? ParseInt(gamePanel->appleLabel->text) : 0;
}

bool DevouringController::isCountdownRunning() const {
    return countdownRoutine_ && engine().routines().IsRunning(countdownRoutine_);
}
bool DevouringController::isChongchaoTimerRunning() const {
    return chongchaoRoutine_ && engine().routines().IsRunning(chongchaoRoutine_);
}
bool DevouringController::isTroubleTimerRunning() const {
    return troubleRoutine_ && engine().routines().IsRunning(troubleRoutine_);
}

// ================================================================ lifecycle

void DevouringController::Reset() {
    gamePanel = MatchHud::Of(engine());
    if (gamePanel) {
        for (ObjectRef o : {gamePanel->bossCome, gamePanel->clearEffect, gamePanel->bossComeEffect,
                            gamePanel->ask})
            if (o) o->SetActive(false);
    }
    if (player) player->InitPlayer(*this);
    isPumpkingMode = false;
    if (player) player->HideCombo();
    GameOverSet();
}

void DevouringController::InitGame() {
    spawnCount = 0;
    spawnTag = chongchaoTag = troubleTag = isChongchao = false;
    UpdateHeightList();
    InitSpawn();
    StartChongchao();
    StartTroublemaker();
}

void DevouringController::ShowResult(bool isWin) {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->State == GameState::Finish) return;
    if (isWin)
        gm->GameWin();
    else
        gm->GameOver();
    engine().log().Info(Format("Match finished: {0}, experience {1}", isWin ? "win" : "loss",
                               player ? player->experience : 0));
    engine().Use<MatchPanels>().ShowResultPanel(isWin);
}

void DevouringController::Reborn() {
    if (GameManager* gm = GameManager::Instance()) gm->State = GameState::Playing;
    if (player) player->Reborn();
    Log& log = engine().log();
    if (chongchaoTag) {
        log.Info("继续冲超计时器");
        StartChongchao();
        chongchaoTag = false;
    }
    if (troubleTag) {
        log.Info("继续捣蛋鬼111111111111");
        StartTroublemaker();
        troubleTag = false;
    }
    if (spawnTag) {
        log.Info("继续普通生成");
        InitSpawn();
        spawnTag = false;
    }
}

void DevouringController::GameOverSet() {
    CancelInvoke();
    StopAllRoutines();
    chongchaoRoutine_ = troubleRoutine_ = countdownRoutine_ = RoutineHandle{};
    DestroyEnemiesAndApples();
}

void DevouringController::ClearResource() {
    CancelInvoke();
    if (player) player->HideCombo();
    StopAllRoutines();
    chongchaoRoutine_ = troubleRoutine_ = countdownRoutine_ = RoutineHandle{};
    DestroyEnemiesAndApples();
    if (player) player->ClearPlayer();
}

void DevouringController::DestroyEnemiesAndApples() {
    for (int i = 0; i < object().childCount(); ++i) {
        SceneObject* c = object().GetChild(i);
        if (c->GetComponent<EnemyControl>() || c->GetComponent<AppleControl>()) c->Destroy();
    }
}

void DevouringController::Clear() {
    Invoke("ClearEnemies", 0.5f, [this] { ClearEnemies(); });
}

void DevouringController::ClearEnemies() {
    if (!player) return;
    childScratch_.clear();
    for (int i = 0; i < object().childCount(); ++i)
        if (object().GetChild(i)->GetComponent<EnemyControl>())
            childScratch_.push_back(object().GetChild(i));
    for (const ObjectRef& ref : childScratch_) {
        if (!ref || !player) continue;
        if (auto* enemy = ref->GetComponent<EnemyControl>()) player->Eat(*enemy, true);
    }
}

// ================================================================ spawning

void DevouringController::UpdateHeightList() {
    heightList.clear();
    height = static_cast<float>(engine().Use<Screen>().height()) * 0.95f;
    for (int k = 0; k < heightMaxPointsCount; ++k)
        heightList.push_back(
            height * static_cast<float>(k) / static_cast<float>(heightMaxPointsCount) + 50);
    heightList1.clear();
    for (int k = 0; k < heightMaxPointsCount1; ++k)
        heightList1.push_back(
            height * static_cast<float>(k) / static_cast<float>(heightMaxPointsCount1) + 80);
}

void DevouringController::InitSpawn() {
    const float r = engine().random().Value();
    int enemies = 1;
    bool apple = false;
    if (r < 0.3f) {
        enemies = 1;
    } else if (r < 0.6f) {
        enemies = 2;
        apple = true;
    } else if (r < 0.85f) {
        enemies = 3;
        apple = true;
    } else {
        enemies = 4;
        apple = true;
    }
    for (int i = 0; i < enemies; ++i) SpawnItem(ItemType::Enemy, isPumpkingMode);
    if (apple) SpawnItem(ItemType::Apple, false);
    if (IsFinished()) {
        spawnTag = true;
        return;
    }
    Invoke("InitSpawn", GetSpawnInterval(), [this] { InitSpawn(); });
}

float DevouringController::GetSpawnInterval() const {
    return engine().Use<MatchTuning>().SpawnInterval(PlayerLevel()) - 0.5f;
}

bool DevouringController::SpawnPoint(float screenY, bool spawnFromLeft, Vector3& position) const {
    Camera* cam = Camera::Main(engine());
    if (!cam) {
        engine().log().Warning(
            "DevouringController: no main camera to place spawns: tag one \"MainCamera\"");
        return false;
    }
    const float sx =
        spawnFromLeft ? -300.0f : static_cast<float>(engine().Use<Screen>().width()) + 300;
    const Vector3 w = cam->ScreenToWorldPoint({sx, screenY, 0});
    position = {w.x, w.y, w.y};
    return true;
}

void DevouringController::SpawnItem(ItemType targetType, bool isPumpking) {
    if (heightList.empty()) UpdateHeightList();
    Random& rnd = engine().random();
    int i = rnd.RangeInt(0, heightMaxPointsCount);
    if (i == lastSpawnIndex) i = rnd.RangeInt(0, heightMaxPointsCount);
    lastSpawnIndex = i;
    const bool spawnFromLeft = rnd.Value() > 0.5f;
    Vector3 position;
    if (!SpawnPoint(heightList[static_cast<size_t>(i)], spawnFromLeft, position)) return;
    if (targetType == ItemType::Apple)
        SpawnAppleAt(position, spawnFromLeft);
    else
        SpawnEnemyAt(position, SwitchUpType(rnd.RangeInt(0, 100)), spawnFromLeft, isPumpking);
}

int DevouringController::SwitchUpType(int value) const {
    return engine().Use<MatchTuning>().EnemyType(PlayerLevel(), value);
}

void DevouringController::SpawnEnemyAt(Vector3 position, int enemyType, bool spawnFromLeft,
                                       bool isPumpking) {
    if (enemyType < 0 || static_cast<size_t>(enemyType) >= monstersPrefabs.size() ||
        !monstersPrefabs[static_cast<size_t>(enemyType)]) {
        engine().log().Warning(
            Format("DevouringController: no template for enemy type {0}", enemyType));
        return;
    }
    SceneObject& e = engine().scene().Instantiate(monstersPrefabs[static_cast<size_t>(enemyType)],
                                                  &object(), false);
    e.transform().SetPosition(position);
    e.SetActive(true);
    e.AddComponent<EnemyControl>().Init(enemyType + 1, spawnFromLeft, isPumpking);
    e.AddComponent<TransformZSorting>();
}

void DevouringController::SpawnAppleAt(Vector3 position, bool spawnFromLeft) {
    if (!applePrefab) {
        engine().log().Warning("DevouringController: no apple template");
        return;
    }
    SceneObject& a = engine().scene().Instantiate(applePrefab, &object(), false);
    a.transform().SetPosition(position);
    a.SetActive(true);
    PlayerControl* p = PlayerControl::Instance();
    a.AddComponent<AppleControl>().Init(spawnFromLeft, p ? p->scaleSize : 1.0f);
    a.AddComponent<TransformZSorting>();
}

void DevouringController::StartSpawnSequence() {
    const int l = PlayerLevel();
    float interval = 0.3f;
    int maxCount = 25;
    if (l >= 10) {
        interval = 1.1f;
        maxCount = 15;
    } else if (l >= 6) {
        interval = 0.6f;
        maxCount = 20;
    }
    StartRoutine(SpawnSequence(interval, maxCount));
}

Routine DevouringController::SpawnSequence(float interval, int maxCount) {
    if (IsFinished()) {
        chongchaoTag = true;
        co_return;
    }
    if (spawnCount >= maxCount) {
        spawnCount = 0;
        StartChongchao();
        isChongchao = false;
        co_return;
    }
    SpawnEnemyBatch();
    spawnCount += 1;
    co_await WaitSeconds{interval};
    isChongchao = false;
    StartSpawnSequence();
}

void DevouringController::SpawnEnemyBatch() {
    if (heightList1.empty()) UpdateHeightList();
    Random& rnd = engine().random();
    int i = rnd.RangeInt(0, heightMaxPointsCount1);
    if (i == lastSpawnIndex) i = rnd.RangeInt(0, heightMaxPointsCount1);
    lastSpawnIndex = i;
    const bool spawnFromLeft = rnd.Value() > 0.5f;
    Vector3 position;
    if (!SpawnPoint(heightList1[static_cast<size_t>(i)], spawnFromLeft, position)) return;
    SpawnEnemyAt(position, SwitchUpType(rnd.RangeInt(0, 100)), spawnFromLeft, false);
}

// ================================================================ surge

void DevouringController::StartChongchao() {
    spawnCount = 0;
    const float delay = engine().random().Range(75.0f, 85.0f);
    if (isChongchaoTimerRunning()) StopRoutine(chongchaoRoutine_);
    chongchaoRoutine_ = StartRoutine(ChongchaoSequence(delay));
}

Routine DevouringController::ChongchaoSequence(float delay) {
    co_await WaitSeconds{delay};
    if (isPumpkingMode) co_await WaitSeconds{35};
    if (IsFinished()) {
        chongchaoTag = true;
        co_return;
    }
    MatchServices::PlaySound(engine(), MusicNames::SOUND_BOSS_COME, kVolume);
    if (gamePanel) gamePanel->PlayBossComing();
    MatchServices::Haptic(engine(), MatchServices::kHeavyImpact);
    engine().log().Info("Surge starts");
    isChongchao = true;
    StartSpawnSequence();
    Invoke("StopChongchaoBGM", 15, [this] { StopChongchaoBGM(); });
}

void DevouringController::StopChongchaoBGM() {
    MatchServices::StopBackgroundMusic(engine());
}

// ================================================================ troublemaker

void DevouringController::StartTroublemaker() {
    const float delay = engine().random().Range(45.0f, 50.0f);
    if (isTroubleTimerRunning()) StopRoutine(troubleRoutine_);
    troubleRoutine_ = StartRoutine(TroublemakerSequence(delay));
}

Routine DevouringController::TroublemakerSequence(float delay) {
    co_await WaitSeconds{delay};
    if (isChongchao) co_await WaitSeconds{20};
    if (IsFinished()) {
        troubleTag = true;
        co_return;
    }
    ShowAskPanel();
    engine().log().Info(Format("Troublemaker asks for {0} apples", needAppleNum));
    haveAppleNum = ReadAppleCounter();
    if (gamePanel) countdownText = gamePanel->countdownLabel;
    if (Button* give = gamePanel ? gamePanel->GiveButton() : nullptr)
        give->SetInteractable(haveAppleNum >= needAppleNum);
    StartCountdown(totalTime, [this] { IsIntoTrouble(); });
    MatchServices::PlaySound(engine(), MusicNames::SOUND_TROUBLEMAKER, kVolume);
}

void DevouringController::ShowAskPanel() {
    const std::string demand = Format("{0}", engine().Use<MatchTuning>().Demand(PlayerLevel()));
    Label* label = gamePanel ? gamePanel->AskLabel() : nullptr;
    if (label) {
        label->text = demand;
        needAppleNum = ParseInt(label->text);
    } else {
        needAppleNum = ParseInt(demand);
    }
    if (gamePanel) gamePanel->ShowAskPanel();
}

void DevouringController::StartCountdown(float time, std::function<void()> onComplete) {
    if (IsFinished()) {
        troubleTag = true;
        return;
    }
    StopCountdown();
    currentTime = totalTime = time;
    onCompleteCallback = std::move(onComplete);
    UpdateCountdown();
    countdownRoutine_ = StartRoutine(CountdownRoutine());
}

void DevouringController::StopCountdown() {
    if (countdownRoutine_) StopRoutine(countdownRoutine_);
    countdownRoutine_ = RoutineHandle{};
}

Routine DevouringController::CountdownRoutine() {
    for (;;) {
        if (currentTime <= 0) {
            HandleCountdownComplete();
            co_return;
        }
        co_await NextFrame{};
        currentTime -= engine().time().deltaTime;
        UpdateCountdown();
    }
}

void DevouringController::UpdateCountdown() {
    if (IsFinished()) {
        troubleTag = true;
        return;
    }
    if (countdownText) {
        FormatTo(countdownScratch_, "{0}s", static_cast<int>(std::ceil(currentTime)));
        countdownText->text = countdownScratch_;
    }
    haveAppleNum = ReadAppleCounter();
    if (Button* give = gamePanel ? gamePanel->GiveButton() : nullptr)
        give->SetInteractable(haveAppleNum >= needAppleNum);
}

void DevouringController::HandleCountdownComplete() {
    if (IsFinished()) {
        troubleTag = true;
        return;
    }
    if (countdownText) countdownText->text = "0s";
    countdownRoutine_ = RoutineHandle{};
    if (onCompleteCallback) {
        // The callback may start a new countdown; keep it alive while it runs.
        std::function<void()> call = onCompleteCallback;
        call();
    }
}

void DevouringController::IsIntoTrouble() {
    isInTrouble = true;
    if (gamePanel) gamePanel->HideAskPanel();
    TroublemakerCome();
}

void DevouringController::TroublemakerCome() {
    if (isInTrouble) {
        engine().log().Info("进入捣蛋鬼模式！！！！！！！");
        if (gamePanel) gamePanel->PlayTroublemaker();
        MatchServices::PlaySound(engine(), MusicNames::SOUND_BOSS_COME, kVolume);
        Punish(PlayerLevel());
    } else {
        if (gamePanel && gamePanel->appleLabel)
            gamePanel->appleLabel->text = Format("{0}", haveAppleNum - needAppleNum);
        engine().log().Info("不进入捣蛋鬼模式!!!!!!!!!!!");
    }
    StartTroublemaker();
}

void DevouringController::Punish(int playerLevel) {
    Log& log = engine().log();
    if (playerLevel <= 5) {
        log.Info("惩罚1");
        Ref<MatchHud> hud = gamePanel;
        engine().Use<TweenManager>().DelayedCall(
            3,
            [hud] {
                if (hud) hud->ThrowTomatoes();
            },
            true);
    } else if (playerLevel <= 10) {
        log.Info("惩罚2");
        PumpkingModeOn();
    } else {
        log.Info("惩罚3");
        if (gamePanel) gamePanel->ThrowTomatoes();
        PumpkingModeOn();
    }
}

void DevouringController::PumpkingModeOn() {
    if (gamePanel) gamePanel->PumpkingModeStart();
    isPumpkingMode = true;
    StartRoutine(DelayStopPumpkingMode(kPumpkinSeconds));
}

Routine DevouringController::DelayStopPumpkingMode(float delay) {
    co_await WaitSeconds{delay};
    StopPumpkingMode();
}

void DevouringController::StopPumpkingMode() {
    isPumpkingMode = false;
    if (gamePanel) gamePanel->PumpkingModeStop();
}

}  // namespace devour
