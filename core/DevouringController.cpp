/*
 * Runs a match in the arena: spawns enemies and apples at the sides, sends surges of enemies, and
 * lets a troublemaker demand apples and punish a player who does not pay. Reset clears the arena,
 * then InitGame starts three chains: spawning lives on Invoke, surges and demands on coroutines. A
 * chain that finds the match finished sets its resume flag and ends, and Reborn restarts it.
 * Spawned members join two ordered lists, pruned when the scene's structure changes. The apple
 * count lives in the HUD label's text and is parsed from there when needed.
 */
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

DevouringController* DevouringController::Instance() {
    return Engine::CurrentInstance<DevouringController>();
}

namespace {

constexpr float kVolume = 0.3f;
constexpr float kPumpkinSeconds = 15;

// Reads the number at the start of the text: "12s" gives 12. Empty text, text that starts with
// something else or a number too large for an int leaves v at 0, because from_chars then writes
// nothing.
int ParseInt(std::string_view text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// A spawn is the arena's newest child and goes last; a member that is not (a component added
// to an older child) goes to its place by sibling order.
template <class T>
void JoinInChildOrder(std::vector<Ref<T>>& list, T& member, const SceneObject& arena) {
    const SceneObject& o = member.object();
    // A member that is not a direct child of the arena is left out; Pruned would drop it anyway.
    if (o.parent() != &arena) return;
    if (arena.childCount() > 0 && arena.GetChild(arena.childCount() - 1) == &o) {
        list.emplace_back(member);
        return;
    }
    const int at = o.GetSiblingIndex();
    // The walk stops at the first live member with a higher sibling index and inserts before it:
    // with members at 0, 2 and 5, a newcomer at 3 goes between 2 and 5. Members that are gone or
    // have another parent are stepped over, since their index says nothing about this arena.
    auto it = list.begin();
    while (it != list.end() &&
           !(*it && (*it)->object().parent() == &arena && (*it)->object().GetSiblingIndex() > at))
        ++it;
    list.insert(it, Ref<T>(member));
}

// Drops the members that left: destroyed (their handle reads absent), destroyed on their own
// (lookups no longer find them) or moved under another parent. Order is kept. Each of those
// moves the scene's structure version, so a list pruned at the present version is pruned still.
template <class T>
const std::vector<Ref<T>>& Pruned(std::vector<Ref<T>>& list, uint64_t& prunedAt,
                                  const SceneObject& arena) {
    // However many callers ask in a frame, the scan runs once per structure change or join. The
    // result is the live list, so a caller that changes the arena during its walk needs a copy, as
    // ClearEnemies makes.
    const uint64_t version = arena.scene().structureVersion();
    if (prunedAt == version) return list;
    std::erase_if(list, [&arena](const Ref<T>& r) {
        const T* m = r.get();
        return !m || m->destroyPending() || m->object().parent() != &arena;
    });
    prunedAt = version;
    return list;
}

}  // namespace

DevouringController::~DevouringController() {
    engine().slots().Release(this);
}

void DevouringController::OnCreated() {
    // The engine holds one such pointer, so a controller created later takes the place of an
    // earlier one.
    engine().slots().Get<DevouringController*>() = this;
    // Room for a crowded arena: joining and looking allocate nothing in play.
    enemies_.reserve(512);
    apples_.reserve(128);
    enemyScratch_.reserve(512);
    countdownScratch_.reserve(16);
}

// Without a GameManager the match counts as unfinished and the loops keep running.
bool DevouringController::IsFinished() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->State == GameState::Finish;
}

// Keeps the level within 1 to 12, the levels a player climbs: rung 13, the finish line, is served
// as level 12, and a missing player as level 1.
int DevouringController::PlayerLevel() const {
    const int l = player ? player->level : 1;
    return l < 1 ? 1 : (l > content::kPlayerLevels ? content::kPlayerLevels : l);
}

// AppleControl raises this same text when an eaten apple lands, so the label must hold a plain
// number.
int DevouringController::ReadAppleCounter() const {
    return gamePanel && gamePanel->appleLabel ? ParseInt(gamePanel->appleLabel->text) : 0;
}

// ================================================================ timed loops

bool DevouringController::StopIfFinished(LoopId loop) {
    if (!IsFinished()) return false;
    // The loop's table row names the bool member to set. The caller has to return when this gives
    // true: its chain ends here, and Reborn starts it anew from the flag.
    this->*loops_[loop].resumeFlag = true;
    return true;
}

void DevouringController::StartLoop(LoopId loop, Routine routine) {
    // Keeps at most one tracked routine per loop, so a restart cannot leave two surge delays or
    // two demands running side by side.
    if (IsLoopRunning(loop)) StopRoutine(loops_[loop].routine);
    loops_[loop].routine = StartRoutine(std::move(routine));
}

void DevouringController::StopLoop(LoopId loop) {
    if (loops_[loop].routine) StopRoutine(loops_[loop].routine);
    loops_[loop].routine = RoutineHandle{};
}

bool DevouringController::IsLoopRunning(LoopId loop) const {
    const RoutineHandle h = loops_[loop].routine;
    return h && engine().routines().IsRunning(h);
}

// Goes with StopAllRoutines, after which the stored handles name routines that have been stopped.
void DevouringController::ForgetLoopRoutines() {
    for (TimedLoop& loop : loops_) loop.routine = RoutineHandle{};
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
    arenaFrozen_ = false;
    // GameOverSet below stops the routine that would end pumpkin mode, so the flag is cleared by
    // hand or the next match would begin with it set.
    isPumpkingMode = false;
    if (player) player->HideCombo();
    GameOverSet();
}

void DevouringController::InitGame() {
    spawnCount = 0;
    // A match that ended without a revive leaves flags behind. If they stayed, a Reborn in this
    // match would restart loops that are already running.
    for (const TimedLoop& loop : loops_) this->*loop.resumeFlag = false;
    isChongchao = false;
    // SpawnItem builds the lanes only when the list is empty, so without this call a new match
    // would keep those measured for an earlier HUD layout.
    UpdateHeightList();
    InitSpawn();
    StartChongchao();
    StartTroublemaker();
    // The match's own loop takes over from the home tune at the guide tap.
    MatchServices::PlayBackgroundMusic(engine(), MusicNames::BGM_DEVOUR);
}

// Ends a match once: a second call, or one without a GameManager, returns false and changes
// nothing, which keeps ShowResult from opening its panel twice. The countdown is not stopped here,
// only its box is hidden; it idles while the match is finished so that Reborn can take it up.
bool DevouringController::EndMatch(bool isWin, const char* how) {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->State == GameState::Finish) return false;
    if (isWin)
        gm->GameWin();
    else
        gm->GameOver();
    engine().log().Info("Match finished: {0}, experience {1}{2}", isWin ? "win" : "loss",
                        player ? player->experience : 0, how);
    // An open demand's box must not sit over the screen that follows.
    if (isCountdownRunning() && gamePanel) gamePanel->HideAskPanel();
    FreezeArena(true);
    return true;
}

void DevouringController::ShowResult(bool isWin) {
    if (EndMatch(isWin, "")) engine().Use<MatchPanels>().ShowResultPanel(isWin);
}

void DevouringController::GiveUp() {
    EndMatch(false, ", given up");
}

void DevouringController::FreezeArena(bool frozen) {
    // Kept as a field too, because members spawned after this walk read it in SpawnEnemyAt and
    // SpawnAppleAt.
    arenaFrozen_ = frozen;
    for (const Ref<EnemyControl>& enemy : enemies()) enemy->Freeze(frozen);
    for (const Ref<AppleControl>& apple : apples()) apple->Freeze(frozen);
}

void DevouringController::Reborn() {
    // Comes before the restarts below: loops test IsFinished, and in the Finish state they would
    // only set their flags and end again.
    if (GameManager* gm = GameManager::Instance()) gm->State = GameState::Playing;
    FreezeArena(false);
    if (player) player->Reborn();
    // The result screen silenced the music; the match plays on with its loop.
    MatchServices::PlayBackgroundMusic(engine(), MusicNames::BGM_DEVOUR);
    if (isCountdownRunning() && gamePanel) gamePanel->ShowAskPanel();
    for (const TimedLoop& loop : loops_) {
        // Only loops that ran into the finished match are restarted. One still waiting out its
        // delay has no flag set and goes on by itself; restarting it would draw a fresh delay.
        if (!loop.restart || !(this->*loop.resumeFlag)) continue;
        engine().log().Info(loop.resumeLog);
        (this->*loop.restart)();
        this->*loop.resumeFlag = false;
    }
}

void DevouringController::GameOverSet() {
    // Two kinds of timer have to stop: the spawn chain, Clear and the end of the surge music hang
    // on Invoke, the loops on routines. Either kind left running could act on the next match.
    CancelInvoke();
    StopAllRoutines();
    ForgetLoopRoutines();
    DestroyEnemiesAndApples();
}

void DevouringController::ClearResource() {
    CancelInvoke();
    if (player) player->HideCombo();
    StopAllRoutines();
    ForgetLoopRoutines();
    DestroyEnemiesAndApples();
    if (player) player->ClearPlayer();
}

// In child order, as the destruction queue then ends them (rare: not worth the lists).
void DevouringController::DestroyEnemiesAndApples() {
    // The index walk relies on Destroy only queueing the child. If the child left the list at
    // once, the next one would slide into its place and be skipped.
    for (int i = 0; i < object().childCount(); ++i) {
        SceneObject* c = object().GetChild(i);
        if (c->GetComponent<EnemyControl>() || c->GetComponent<AppleControl>()) c->Destroy();
    }
}

void DevouringController::Clear() {
    // As an Invoke, this is cancelled by a Reset or ClearResource within the half second.
    Invoke("ClearEnemies", 0.5f, [this] { ClearEnemies(); });
}

void DevouringController::ClearEnemies() {
    if (!player) return;
    // A copy: eating changes the arena under the walk.
    const std::vector<Ref<EnemyControl>>& all = enemies();
    enemyScratch_.assign(all.begin(), all.end());
    for (const Ref<EnemyControl>& enemy : enemyScratch_) {
        // An earlier Eat in this walk may have removed this enemy or the player, so both are
        // tested on every step.
        if (!enemy || enemy->destroyPending() || !player) continue;
        player->Eat(*enemy, true);
    }
}

void DevouringController::Join(EnemyControl& enemy) {
    JoinInChildOrder(enemies_, enemy, object());
    // Makes the next enemies() call scan the list again, whatever the structure version says.
    enemiesPrunedAt_ = kNotPruned;
}

void DevouringController::Join(AppleControl& apple) {
    JoinInChildOrder(apples_, apple, object());
    applesPrunedAt_ = kNotPruned;
}

const std::vector<Ref<EnemyControl>>& DevouringController::enemies() {
    return Pruned(enemies_, enemiesPrunedAt_, object());
}

const std::vector<Ref<AppleControl>>& DevouringController::apples() {
    return Pruned(apples_, applesPrunedAt_, object());
}

// ================================================================ spawning

// Lanes and spawn offsets are reference-canvas pixels (1080x1920, laid over the camera's view
// by height), not window pixels: one seed then plays the same match at any window size.
void DevouringController::UpdateHeightList() {
    heightList.clear();
    // The HUD's top bars hide the top of the screen, where the player cannot go: the lanes run
    // over the part they leave free (in canvas pixels, as the lanes are).
    const float covered = gamePanel ? gamePanel->CoveredTopCanvasPixels() : 0;
    // With 120 pixels covered, height is (1920 - 120) * 0.95 = 1710; ten lanes would then lie 171
    // apart, from 50 up to 1589. The second list, used by surges, divides the same height by its
    // own count and starts at 80.
    height = (static_cast<float>(Screen::kDefaultHeight) - covered) * 0.95f;
    for (int k = 0; k < heightMaxPointsCount; ++k)
        heightList.push_back(
            height * static_cast<float>(k) / static_cast<float>(heightMaxPointsCount) + 50);
    heightList1.clear();
    for (int k = 0; k < heightMaxPointsCount1; ++k)
        heightList1.push_back(
            height * static_cast<float>(k) / static_cast<float>(heightMaxPointsCount1) + 80);
}

void DevouringController::InitSpawn() {
    // One roll picks the batch: 30% a single enemy, 30% two enemies and an apple, 25% three and an
    // apple, 15% four and an apple.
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
    // Tested after spawning, so one more batch can appear once the match is over; it arrives
    // frozen. The next batch is then not booked.
    if (StopIfFinished(kSpawnLoop)) return;
    Invoke("InitSpawn", GetSpawnInterval(), [this] { InitSpawn(); });
}

float DevouringController::GetSpawnInterval() const {
    // The level is read for each batch, so a level-up changes the pace from the next one on. A
    // tuned 3.0 seconds gives 2.5 between batches; tuned values must stay above 0.5 to leave a
    // positive delay.
    return engine().Use<MatchTuning>().SpawnInterval(PlayerLevel()) - 0.5f;
}

bool DevouringController::SpawnPoint(float canvasY, bool spawnFromLeft, Vector3& position) const {
    Camera* cam = Camera::Main(engine());
    if (!cam) {
        engine().log().Warning(
            "DevouringController: no main camera to place spawns: tag one \"MainCamera\"");
        return false;
    }
    // The canvas point, centred on the view and scaled by height, as a viewport point.
    constexpr float kCanvasWidth = Screen::kDefaultWidth;
    constexpr float kCanvasHeight = Screen::kDefaultHeight;
    // Spawns start 300 canvas pixels outside the canvas. In a 1080x1920 window the left side gives
    // 0.5 + (-300 - 540) / 1080 = -0.28 and the right side 1.28, while the view spans 0 to 1.
    const float canvasX = spawnFromLeft ? -300.0f : kCanvasWidth + 300;
    const float pixelsPerCanvasPixel = static_cast<float>(cam->pixelHeight()) / kCanvasHeight;
    const float vx = 0.5f + (canvasX - kCanvasWidth / 2) * pixelsPerCanvasPixel /
                                static_cast<float>(cam->pixelWidth());
    const Vector3 w = cam->ViewportToWorldPoint({vx, canvasY / kCanvasHeight, 0});
    // The world height doubles as depth, so spawns on different lanes get different z values.
    position = {w.x, w.y, w.y};
    return true;
}

void DevouringController::SpawnItem(ItemType targetType, bool isPumpking) {
    if (heightList.empty()) UpdateHeightList();
    Random& rnd = engine().random();
    int i = rnd.RangeInt(0, heightMaxPointsCount);
    // A repeat of the last lane is drawn again only once, so repeats are rarer but still possible.
    // Surge spawns share lastSpawnIndex. Adding or reordering draws here changes the match that a
    // given seed plays.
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

// Returns a kind counted from 0, ready to index monstersPrefabs. If the tuning holds the ladder's
// row for level 3 (20, 42, 82, ...), a roll of 50 is below 82 but not below 42, which is index 2.
int DevouringController::SwitchUpType(int value) const {
    return engine().Use<MatchTuning>().EnemyType(PlayerLevel(), value);
}

void DevouringController::SpawnEnemyAt(Vector3 position, int enemyType, bool spawnFromLeft,
                                       bool isPumpking) {
    // A missing template costs this one spawn; the chain that asked for it goes on.
    if (enemyType < 0 || static_cast<size_t>(enemyType) >= monstersPrefabs.size() ||
        !monstersPrefabs[static_cast<size_t>(enemyType)]) {
        engine().log().Warning("DevouringController: no template for enemy type {0}", enemyType);
        return;
    }
    SceneObject& e = engine().scene().Instantiate(monstersPrefabs[static_cast<size_t>(enemyType)],
                                                  &object(), false);
    e.transform().SetPosition(position);
    e.SetActive(true);
    auto& enemy = e.AddComponent<EnemyControl>();
    // Templates count from 0 and enemy levels from 1, so template 2 becomes a level 3 enemy.
    enemy.Init(enemyType + 1, spawnFromLeft, isPumpking);
    // A batch that ends after the match did stands still with the rest.
    if (arenaFrozen_) enemy.Freeze(true);
    e.AddComponent<TransformZSorting>();
}

void DevouringController::SpawnAppleAt(Vector3 position, bool spawnFromLeft) {
    if (!applePrefab) {
        engine().log().Warning("DevouringController: no apple template");
        return;
    }
    // Parent and position are set before the component is added: AppleControl looks for this
    // controller in its parent when created, and Init derives the exit point from the current x.
    SceneObject& a = engine().scene().Instantiate(applePrefab, &object(), false);
    a.transform().SetPosition(position);
    a.SetActive(true);
    PlayerControl* p = PlayerControl::Instance();
    auto& apple = a.AddComponent<AppleControl>();
    apple.Init(spawnFromLeft, p ? p->scaleSize : 1.0f);
    if (arenaFrozen_) apple.Freeze(true);
    a.AddComponent<TransformZSorting>();
}

void DevouringController::StartSpawnSequence() {
    // Levels 1 to 5 get 25 spawns 0.3 seconds apart, levels 6 to 9 get 20 at 0.6, and levels 10
    // and up get 15 at 1.1: roughly 7.5, 12 and 16.5 seconds of surge.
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

// Handles one spawn, waits, then starts a fresh sequence instead of looping, so the level is read
// again each time. A level-up can thus shorten a surge: with 18 spawns done, reaching level 10
// lowers the limit to 15 and the next run ends it. That end also books the next surge.
Routine DevouringController::SpawnSequence(float interval, int maxCount) {
    if (StopIfFinished(kSurgeLoop)) co_return;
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

// Places a single enemy on the surge lanes, without the pumpkin flag even while that mode is on.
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
    // A surge cut short by the end of the match leaves its count behind; from zero, the restarted
    // one has its full length.
    spawnCount = 0;
    const float delay = engine().random().Range(75.0f, 85.0f);
    StartLoop(kSurgeLoop, ChongchaoSequence(delay));
}

Routine DevouringController::ChongchaoSequence(float delay) {
    co_await WaitSeconds{delay};
    // Looked at once, after the delay; the extra 35 seconds outlast the 15 of a pumpkin mode. The
    // finish test follows both waits because the match can end during either.
    if (isPumpkingMode) co_await WaitSeconds{35};
    if (StopIfFinished(kSurgeLoop)) co_return;
    MatchServices::PlaySound(engine(), MusicNames::SOUND_BOSS_COME, kVolume);
    if (gamePanel) gamePanel->PlayBossComing();
    MatchServices::Haptic(engine(), MatchServices::kHeavyImpact);
    engine().log().Info("Surge starts");
    isChongchao = true;
    MatchServices::PlayBackgroundMusic(engine(), MusicNames::BGM_MONSTERS);
    StartSpawnSequence();
    // The music has its own fixed length, so it may outlast the spawns at low levels and stop
    // before them at high ones.
    Invoke("StopChongchaoBGM", 15, [this] { StopChongchaoBGM(); });
}

// The surge's music ends; a match still running goes back to its own loop, a finished one
// stays silent under the result screen.
void DevouringController::StopChongchaoBGM() {
    MatchServices::StopBackgroundMusic(engine());
    if (!IsFinished()) MatchServices::PlayBackgroundMusic(engine(), MusicNames::BGM_DEVOUR);
}

// ================================================================ troublemaker

const char* DevouringController::DemandText(int playerLevel) {
    // The bounds are inclusive: level 3 still pays 10, while level 4 pays 16.
    if (playerLevel <= 3) return "10";
    if (playerLevel <= 6) return "16";
    if (playerLevel <= 9) return "25";
    if (playerLevel <= 11) return "30";
    return "35";
}

void DevouringController::StartTroublemaker() {
    const float delay = engine().random().Range(45.0f, 50.0f);
    StartLoop(kTroubleLoop, TroublemakerSequence(delay));
}

Routine DevouringController::TroublemakerSequence(float delay) {
    co_await WaitSeconds{delay};
    if (isChongchao) co_await WaitSeconds{20};
    if (StopIfFinished(kTroubleLoop)) co_return;
    // Comes first because it sets needAppleNum, which the button state and every countdown update
    // compare against.
    ShowAskPanel();
    engine().log().Info("Troublemaker asks for {0} apples", needAppleNum);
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
        // Read back from the label, so the amount that is checked is the one the player sees.
        needAppleNum = ParseInt(label->text);
    } else {
        needAppleNum = ParseInt(demand);
    }
    if (gamePanel) gamePanel->ShowAskPanel();
}

void DevouringController::StartCountdown(float time, std::function<void()> onComplete) {
    if (StopIfFinished(kCountdownLoop)) return;
    // The old routine ends before the new time and callback are stored, or it would go on counting
    // with them.
    StopCountdown();
    currentTime = totalTime = time;
    onCompleteCallback = std::move(onComplete);
    UpdateCountdown();
    StartLoop(kCountdownLoop, CountdownRoutine());
}

void DevouringController::StopCountdown() {
    StopLoop(kCountdownLoop);
}

Routine DevouringController::CountdownRoutine() {
    for (;;) {
        // Tested before the first wait, so a countdown of zero completes without waiting a frame.
        if (currentTime <= 0) {
            HandleCountdownComplete();
            co_return;
        }
        co_await NextFrame{};
        // Under the result screen the demand stands still; a revive takes it up where it was.
        if (IsFinished()) {
            troubleTag = true;
            continue;
        }
        currentTime -= engine().time().deltaTime;
        UpdateCountdown();
    }
}

void DevouringController::UpdateCountdown() {
    if (StopIfFinished(kCountdownLoop)) return;
    if (countdownText) {
        // Rounded up: 0.3 seconds left still reads "1s", and zero shows only when the time is used
        // up.
        FormatTo(countdownScratch_, "{0}s", static_cast<int>(std::ceil(currentTime)));
        countdownText->text = countdownScratch_;
    }
    // Apples can land while the demand is open, so the count is read again on each update and the
    // button opens as soon as it suffices.
    haveAppleNum = ReadAppleCounter();
    if (Button* give = gamePanel ? gamePanel->GiveButton() : nullptr)
        give->SetInteractable(haveAppleNum >= needAppleNum);
}

void DevouringController::HandleCountdownComplete() {
    if (StopIfFinished(kCountdownLoop)) return;
    if (countdownText) countdownText->text = "0s";
    // This routine is still running when the callback is called. With the handle left in place, a
    // StartCountdown from there would stop the very routine it was called from.
    loops_[kCountdownLoop].routine = RoutineHandle{};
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

// Settles a demand and books the next one either way. Paying writes the rest back to the label: 18
// apples against a demand of 16 leave 2.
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

// Levels 1 to 5 get tomatoes, 6 to 10 pumpkins, and 11 and above both.
DevouringController::Punishment DevouringController::PunishmentFor(int playerLevel) {
    if (playerLevel <= 5) return Punishment::Tomatoes;
    if (playerLevel <= 10) return Punishment::Pumpkins;
    return Punishment::Both;
}

void DevouringController::Punish(int playerLevel) {
    Log& log = engine().log();
    const Punishment punishment = PunishmentFor(playerLevel);
    if (punishment == Punishment::Tomatoes) {
        log.Info("惩罚1");
        // The throw comes 3 seconds later, when the HUD may be gone, so the callback holds its own
        // reference and tests it.
        Ref<MatchHud> hud = gamePanel;
        engine().Use<TweenManager>().DelayedCall(
            3,
            [hud] {
                if (hud) hud->ThrowTomatoes();
            },
            true);
    } else if (punishment == Punishment::Pumpkins) {
        log.Info("惩罚2");
        PumpkinModeOn();
    } else {
        log.Info("惩罚3");
        // Here the tomatoes fly at once, without the delay of the tomato-only case.
        if (gamePanel) gamePanel->ThrowTomatoes();
        PumpkinModeOn();
    }
}

void DevouringController::PumpkinModeOn() {
    if (gamePanel) gamePanel->PumpkingModeStart();
    // InitSpawn passes this flag on to the enemies it spawns while the mode lasts.
    isPumpkingMode = true;
    // Not one of the tracked loops, so it has no resume flag, and stopping all routines ends it
    // before it can clear the mode.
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
