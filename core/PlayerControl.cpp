/*
 * Runs the player's monster: drag steering, contacts, combo, hit points, growth and the camera
 * that follows the growth. OnFrame reads the touch and counts the timers down, while OnPhysicsStep
 * copies the arena's lists and tests boxes against them. A meal adds experience and may lead
 * through LevelUp to UpdatePlayer, which shrinks the old model and lets Rebuild make the next. The
 * isUp flag is set for that whole change and blocks contacts. InitPlayer has to run first, since
 * OnFrame does little without gameCtrl.
 */
#include "core/PlayerControl.h"

#include <algorithm>
#include <cmath>

#include "core/AppleControl.h"
#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/GameManager.h"
#include "core/LevelTag.h"
#include "core/MatchHud.h"
#include "core/MatchServices.h"
#include "core/MonsterData.h"
#include "core/MusicNames.h"
#include "effects/EffectControl.h"
#include "effects/NodeAlpha.h"
#include "effects/TransformZSorting.h"
#include "runtime/Engine.h"
#include "runtime/Text.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "runtime/render/TextMesh.h"
#include "runtime/render/TrailRenderer.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/UIEventSystem.h"

namespace devour {

PlayerControl* PlayerControl::Instance() {
    return Engine::CurrentInstance<PlayerControl>();
}

namespace {

constexpr float kSoundVolume = 0.3f;
constexpr float kContactResetSeconds = 0.5f;

// Box bounds overlap on x and y; touching edges count.
bool Overlaps(const Bounds& a, const Bounds& b) {
    return a.Intersects(b);
}

// Unlike std::clamp, this has a defined result when lo is above hi, which a model too large for
// the screen can cause. With lo 1 and hi -1, a v of 0 gives 1.
float ClampLowFirst(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

PlayerControl::~PlayerControl() {
    engine().slots().Release(this);
}

void PlayerControl::OnCreated() {
    engine().slots().Get<PlayerControl*>() = this;
    // Room kept up front, so the snapshot of each physics step needs no allocation until it
    // outgrows these counts.
    enemyScratch_.reserve(512);
    appleScratch_.reserve(128);
    tryText_.reserve(32);
    if (Camera* cam = Camera::Main(engine())) {
        mainCamera_ = cam;
        // The size before any growth. StartCameraZoom multiplies it by scaleSize, so reading it
        // again after a zoom would compound the growth.
        originOrthoSize_ = cam->orthographicSize;
    }
}

SceneObject* PlayerControl::model() const {
    return object().childCount() > 0 ? object().GetChild(0) : nullptr;
}

NodeAlpha* PlayerControl::ModelAlpha() const {
    SceneObject* m = model();
    return m ? m->GetComponent<NodeAlpha>() : nullptr;
}

// ---------------------------------------------------------------- match set-up and teardown

void PlayerControl::InitPlayer(DevouringController& ctrl) {
    engine().Use<TweenManager>().KillAll();
    // Cleared after the kill, not before: killing an unfinished shrink runs a callback that sets
    // this flag.
    rebuildPending_ = false;
    gamePanel = MatchHud::Of(engine());
    gameCtrl = ctrl;
    transform().SetPosition(Vector3::Zero());
    monsterPrefabs = ctrl.monstersPrefabs;
    // A kept copy of each model, dressed as BuildModel dresses it: a level-up allocates nothing.
    std::vector<Scene::Reservation> models;
    for (const Template& prefab : monsterPrefabs)
        models.push_back({.of = &prefab, .count = 1, .dress = [](SceneObject& model) {
                              model.AddComponent<TransformZSorting>();
                              model.AddComponent<NodeAlpha>();
                          }});
    // The trail a level-up lays (the old one fades out meanwhile).
    models.push_back({.of = &trailRenderPrefab, .count = 2, .dress = nullptr});
    engine().scene().Reserve(models);
    maxCombo = 0;
    killNum = 0;
    experience = 0;
    invincibleTime = 0;
    level = 1;
    hp = kMaxHp;
    if (gamePanel && gamePanel->hurtBg) gamePanel->hurtBg->color = Color(1, 1, 1, 0);
    tryTime = 0;
    isDead = false;
    isMoving = false;
    // Comes last because it reads the level and hit points reset above. A model left from an
    // earlier match is shrunk away first.
    UpdatePlayer(true);
}

void PlayerControl::ClearPlayer() {
    engine().Use<TweenManager>().KillAll();
    rebuildPending_ = false;
    for (int i = 0; i < object().childCount(); ++i) object().GetChild(i)->Destroy();
}

// ---------------------------------------------------------------- growth

void PlayerControl::UpdatePlayer(bool immediate) {
    // Locks out contacts, damage and ordinary meals until the grow-in ends or is killed.
    isUp = true;
    // Rows are level - 1, so at level 3 row 2 holds the experience where the level began and row 3
    // the next goal. At level 12 the next goal is row 12, the finish line.
    currentLevelExp = MonsterData::GetMonsterTargetExp(level - 1);
    nextLevelExp = MonsterData::GetMonsterTargetExp(level);
    monsterName = MonsterData::GetMonsterName(level - 1);
    MatchServices::PublishExp(engine(), immediate, true, Vector3::Zero());
    ShowThreats();
    MatchServices::PlaySound(engine(), MusicNames::GetMonsterSound(level), kSoundVolume);
    MatchServices::PlaySound(engine(), MusicNames::SOUND_LEVEL_UP, kSoundVolume);

    SceneObject* old = model();
    // With nothing to shrink, as at the first build, the new model comes at once.
    if (!old) {
        Rebuild();
        return;
    }
    auto& tweens = engine().Use<TweenManager>();
    TweenSequence seq = tweens.Sequence();
    seq.Append(tweens.Scale(old->transform(), 0.0f, 0.3f));
    if (NodeAlpha* fade = old->GetComponent<NodeAlpha>()) seq.Join(fade->DOFade(0, 0.3f));
    // The kill callback also runs after a normal end, and this flag tells it that the rebuild has
    // already been done.
    shrinkCompleted_ = false;
    Ref<PlayerControl> self(this);
    seq.OnComplete([self] {
        if (!self) return;
        self->shrinkCompleted_ = true;
        self->Rebuild();
    });
    // A kill of every tween (a new match, the tomatoes) must not leave the player without its
    // new model: rebuild at the next frame instead.
    seq.OnKill([self] {
        if (self && !self->shrinkCompleted_) self->rebuildPending_ = true;
    });
    shrink_ = seq;
}

void PlayerControl::Rebuild() {
    rebuildPending_ = false;
    // Clears the level-up effect and other children too, not just the model.
    for (int i = 0; i < object().childCount(); ++i) object().GetChild(i)->Destroy();

    const size_t index = static_cast<size_t>(std::clamp(level, 1, kMaxLevel) - 1);
    if (index >= monsterPrefabs.size() || !monsterPrefabs[index]) {
        engine().log().Warning("PlayerControl: no model template for level {0}", level);
        // No grow-in will follow to release the lock, so it is released here.
        isUp = false;
        return;
    }
    // Without a pooled effect the model is still built; only the level-up flash is missing.
    ObjectRef effect = MatchServices::SpawnEffect(engine());
    SceneObject& m = BuildModel(monsterPrefabs[index]);
    if (effect) PlaceLevelUpEffect(*effect, m);
    StartGrowIn(m);
    // Binds ownTag_ before StartCameraZoom, which gives the tag the zoom of the new level.
    BindModelParts(m);
    if (animator) animator->Play(currentAnimationName(), SkeletonAnimation::kDefaultPlays);
    // Sets scaleSize for the new level, so it has to come before UpdateAppleScale, which hands
    // that value to the apples.
    StartCameraZoom(ObjectRef(m));
    UpdateAppleScale();
    UpdateHpProgress();
}

SceneObject& PlayerControl::BuildModel(const Template& prefab) {
    SceneObject& m = engine().scene().Instantiate(prefab, &object());
    heightRef_ = m.Find("HeightRef");
    m.AddComponent<TransformZSorting>();
    m.AddComponent<NodeAlpha>().SetAlpha(0);
    // model() takes the first child, so the new model must stand ahead of old children still
    // waiting to be destroyed and of the effect.
    m.SetAsFirstSibling();
    m.transform().SetLocalPosition(Vector3::Zero());
    // The full size is the template's scale plus 15 percent: 0.4 becomes 0.46. It is read before
    // the scale is set to zero for the grow-in.
    currentScale_ = m.transform().localScale().x * 1.15f;
    m.transform().SetLocalScale(Vector3::Zero());
    return m;
}

void PlayerControl::PlaceLevelUpEffect(SceneObject& effect, SceneObject& model) {
    effect.SetParent(&object(), false);
    SceneObject* ring = model.Find("Guangquan");
    // The effect is twice the size of the model's glow ring, or scale 2 when the model has none.
    effect.transform().SetLocalScale((ring ? ring->transform().localScale() : Vector3::One()) * 2);
    effect.transform().SetLocalPosition(
        {0, heightRef_ ? heightRef_->transform().localPosition().y : 0, 0});
    if (auto* fx = effect.GetComponent<EffectControl>()) fx->PlayEffect(assets::kEffectUpAnimation);
}

void PlayerControl::StartGrowIn(SceneObject& model) {
    auto& tweens = engine().Use<TweenManager>();
    TweenSequence grow = tweens.Sequence();
    grow.Append(tweens.Scale(model.transform(), currentScale_, 0.3f));
    if (NodeAlpha* fade = model.GetComponent<NodeAlpha>()) grow.Join(fade->DOFade(1, 0.3f));
    Ref<PlayerControl> self(this);
    ObjectRef modelRef(model);
    // Released on completion and on a kill alike: a kill of every tween during the grow-in
    // would otherwise leave the lock set for the rest of the match.
    grow.OnKill([self, modelRef] {
        if (!self) return;
        self->isUp = false;
        if (modelRef) {
            // A kill can stop the tween halfway, so the final scale and alpha are set outright.
            modelRef->transform().SetLocalScale(Vector3::One() * self->currentScale_);
            if (auto* a = modelRef->GetComponent<NodeAlpha>()) a->SetAlpha(1);
        }
    });
}

void PlayerControl::BindModelParts(SceneObject& model) {
    SceneObject* anim = model.Find("Anim");
    animator = anim ? anim->GetComponent<SkeletonAnimation>() : nullptr;
    SceneObject* text = model.Find("LevelText/Canvas/Text");
    levelLabel_ = text ? text->GetComponent<TextMesh>() : nullptr;
    if (SceneObject* shadow = model.Find("shadow")) shadow->SetActive(false);
    if (levelLabel_) levelLabel_->text = Format("LV {0}", level);
    SceneObject* tag = model.Find("LevelText");
    ownTag_ = tag ? tag->GetComponent<LevelTag>() : nullptr;
    if (ownTag_) {
        ownTag_->Show(LevelTag::Look::Own);
        // Uses the scaleSize of the previous build; StartCameraZoom corrects it a moment later.
        ownTag_->SetZoom(LevelTag::ZoomFor(scaleSize));
    }
    if (SceneObject* ring = model.Find("Guangquan")) ring->SetActive(true);
    SceneObject* bar = model.Find("HP_Bar");
    if (bar) bar->SetActive(true);
    hpProgress_ = bar;
}

void PlayerControl::UpdateAppleScale() {
    if (DevouringController* arena = Arena())
        for (const Ref<AppleControl>& apple : arena->apples()) apple->UpdateAppleScale(scaleSize);
}

Bounds PlayerControl::VisibleBounds() const {
    SceneObject* m = model();
    const BoxCollider2D* box = m ? m->GetComponent<BoxCollider2D>() : nullptr;
    const Vector3 at = transform().position();
    // Starts from the model's box, or from an empty box at the player's position when there is
    // none.
    Bounds b = box ? box->Bounds() : Bounds{at, Vector3::Zero()};
    if (ownTag_) {
        // TopY is in the model's units, so currentScale_ turns it into a world distance.
        const float top = at.y + ownTag_->TopY() * currentScale_;
        const float bottom = b.min().y;
        if (top > b.max().y) {
            // Only the top edge moves. With the bottom at 1 and the tag's top at 5, the centre
            // becomes 3 and the half height 2.
            b.center.y = (top + bottom) * 0.5f;
            b.extents.y = (top - bottom) * 0.5f;
        }
    }
    return b;
}

void PlayerControl::ShowThreats() {
    if (ownTag_) ownTag_->SetZoom(LevelTag::ZoomFor(scaleSize));
    // An enemy's look depends on the player's level, so all of them are refreshed whenever it
    // changes.
    if (DevouringController* arena = Arena())
        for (const Ref<EnemyControl>& enemy : arena->enemies()) enemy->ShowThreat(level, scaleSize);
}

void PlayerControl::UpdateHpProgress() {
    if (!hpProgress_) return;
    SceneObject* bg = hpProgress_->Find("Canvas/BG");
    if (!bg) return;
    // With hp 2, children 0 and 1 show and the rest hide.
    for (int i = 0; i < bg->childCount(); ++i) bg->GetChild(i)->SetActive(i < hp);
}

void PlayerControl::LevelUp() {
    // There is no level above this one, so reaching its goal wins the match.
    if (level >= kMaxLevel) {
        if (gameCtrl) gameCtrl->ShowResult(true);
        return;
    }
    level += 1;
    UpdatePlayer(false);
}

void PlayerControl::LevelUp(int targetLevel) {
    if (level >= kMaxLevel) {
        if (gameCtrl) gameCtrl->ShowResult(true);
        return;
    }
    level = std::clamp(targetLevel, 1, kMaxLevel);
    // Experience jumps to the threshold of the new level, so that the next meal counts on from
    // there.
    experience = MonsterData::GetMonsterTargetExp(level - 1);
    UpdatePlayer(false);
}

// ---------------------------------------------------------------- eating

void PlayerControl::PlayEatSounds() {
    MatchServices::PlaySound(engine(), MusicNames::SOUND_TUNSHI, kSoundVolume);
    // The clamp keeps the rung lookup inside the ladder.
    const float volume = content::RungOf(std::clamp(level, 1, kMaxLevel)).attackVolume;
    MatchServices::PlaySound(engine(), MusicNames::GetMonsterAttackSound(level), volume);
}

void PlayerControl::Vibrate(int vibrateType) {
    MatchServices::Haptic(engine(), vibrateType);
}

void PlayerControl::Eat(EnemyControl& enemy, bool isVideo) {
    if (isDead) return;
    // With isVideo set, a meal counts even during a level change, and it makes no eating sounds.
    if (isUp && !isVideo) return;
    killNum += 1;
    Vibrate(MatchServices::kLightImpact);
    experience += enemy.experience;
    if (!isVideo) PlayEatSounds();
    // One meal raises the level by one at most, even if the experience passes several goals. The
    // next accepted meal tests again against the new goal.
    if (experience >= nextLevelExp) LevelUp();
    MatchServices::PublishExp(engine(), false, false, enemy.transform().position());
    // Comes last because the enemy's experience and position are read above and Hurt may remove
    // it.
    enemy.Hurt(true);
}

void PlayerControl::Eat(AppleControl& apple, bool isVideo) {
    if (isUp && !isVideo) return;
    Vibrate(MatchServices::kLightImpact);
    if (!isVideo) PlayEatSounds();
    apple.BeCollected();
}

// ---------------------------------------------------------------- per frame

void PlayerControl::OnFrame() {
    // Runs before the isDead test, so a dead player still gets the model it is owed.
    if (rebuildPending_) Rebuild();
    if (!gameCtrl || isDead) return;
    HandleInput();
    const float dt = engine().time().deltaTime;

    if (gamePanel && gamePanel->comboCountLabel) {
        SceneObject* holder = gamePanel->comboCountLabel->object().parent();
        if (holder && holder->activeInHierarchy()) {
            // Two clocks can end a combo: touchOverTime runs only while the monster idles,
            // comboTime runs regardless. The combo ends with whichever runs out first.
            if (currentAnimationName() == kIdleAnimation) {
                touchOverTime -= dt;
                if (touchOverTime <= 0) HideCombo();
            }
            comboTime -= dt;
            if (comboTime < 0) HideCombo();
        }
    }
    if (invincibleTime > 0) {
        invincibleTime -= dt;
        // This ends the endless flashing that HurtInvisible started.
        if (invincibleTime <= 0) StopHurtInvisible();
    }
    UpdateTryTimer(dt);
}

void PlayerControl::UpdateTryTimer(float dt) {
    if (!gamePanel || !gamePanel->tryLabel || !gamePanel->tryCountdownLabel) return;
    // Zero or less means no trial is running, so TryOver is called just once per trial.
    if (tryTime <= 0) return;
    tryTime -= dt;
    if (tryTime <= 0) {
        TryOver();
        return;
    }
    // Part seconds are dropped: 19.6 left shows as 19.
    FormatTo(tryText_, "00:{0}s", std::floor(tryTime));
    gamePanel->tryCountdownLabel->text = tryText_;
}

// ---------------------------------------------------------------- contact

void PlayerControl::OnPhysicsStep() {
    RunContactChecks();
}

void PlayerControl::RunContactChecks() {
    // One look over the arena serves both checks of the step.
    CollectArena();
    ScanEnemies();
    // Checks the preconditions again: if a meal in ScanEnemies raised the level, isUp is set and
    // the apples wait for a later step.
    ScanApples();
}

void PlayerControl::CheckEnemyContacts() {
    CollectArena();
    ScanEnemies();
}

void PlayerControl::CheckAppleContacts() {
    CollectArena();
    ScanApples();
}

// Snapshot first: eating destroys enemies and parents effects under the same list.
void PlayerControl::CollectArena() {
    // Emptied before the early return, so a step that may not make contacts leaves nothing old to
    // scan.
    enemyScratch_.clear();
    appleScratch_.clear();
    DevouringController* arena = Arena();
    if (!arena || !ContactPreconditions()) return;
    const std::vector<Ref<EnemyControl>>& enemies = arena->enemies();
    // The copy holds Refs, which turn null when their enemy is destroyed; the scan tests each one.
    enemyScratch_.assign(enemies.begin(), enemies.end());
    const std::vector<Ref<AppleControl>>& apples = arena->apples();
    appleScratch_.assign(apples.begin(), apples.end());
}

DevouringController* PlayerControl::Arena() const {
    SceneObject* parent = object().parent();
    return parent ? parent->GetComponent<DevouringController>() : nullptr;
}

bool PlayerControl::ContactPreconditions() const {
    // The childCount test also lets the scans use model() without a null check.
    if (isUp || object().childCount() == 0) return false;
    GameManager* gm = GameManager::Instance();
    return gm && gm->State == GameState::Playing;
}

void PlayerControl::ScanEnemies() {
    if (!ContactPreconditions()) return;
    auto* box = model()->GetComponent<BoxCollider2D>();
    if (!box) return;
    auto& tweens = engine().Use<TweenManager>();
    const Bounds mine = box->Bounds();
    for (const Ref<EnemyControl>& ref : enemyScratch_) {
        EnemyControl* enemy = ref.get();
        // isCheckingEnter marks an enemy whose last touch is still being handled.
        if (!enemy || !enemy->isActiveAndEnabled() || enemy->isCheckingEnter) continue;
        auto* other = enemy->collider();
        if (!other || !Overlaps(mine, other->Bounds())) continue;
        // Without this mark one overlap would count again at each physics step. The delayed calls
        // below clear it after half a second.
        enemy->isCheckingEnter = true;
        // Against a level 3 player, a level 5 enemy hurts, while a level 3 enemy is eaten. A
        // pumpkin changes only the second case: a stronger enemy with a pumpkin both hurts and
        // loses it.
        if (enemy->level > level) {
            Hurt();
            tweens.DelayedCall(
                kContactResetSeconds,
                [ref] {
                    if (ref) ref->isCheckingEnter = false;
                },
                true);
        }
        if (enemy->isPumpking) {
            if (enemy->pumpking) enemy->pumpking->SetActive(false);
            enemy->Hurt(false);
            // The enemy counts as a pumpkin until the mark is cleared, so the touch that pops the
            // head can't also eat it. After that it is an ordinary enemy.
            tweens.DelayedCall(
                kContactResetSeconds,
                [ref] {
                    if (!ref) return;
                    ref->isPumpking = false;
                    ref->isCheckingEnter = false;
                },
                true);
        } else if (enemy->level <= level) {
            Eat(*enemy, false);
            AddCombo();
            // Eat refuses while a level change begun by an earlier enemy in this loop is running.
            // Clearing the mark lets a later touch eat the enemy that was left.
            tweens.DelayedCall(
                kContactResetSeconds,
                [ref] {
                    if (ref) ref->isCheckingEnter = false;
                },
                true);
        }
    }
}

void PlayerControl::ScanApples() {
    if (!ContactPreconditions()) return;
    auto* box = model()->GetComponent<BoxCollider2D>();
    // A model without a box makes no contacts.
    if (!box) return;
    const Bounds mine = box->Bounds();
    for (const Ref<AppleControl>& ref : appleScratch_) {
        AppleControl* apple = ref.get();
        if (!apple || !apple->CanBeEaten()) continue;
        auto* other = apple->collider();
        if (!other || !Overlaps(mine, other->Bounds())) continue;
        Eat(*apple, false);
        AddCombo();
    }
}

// ---------------------------------------------------------------- combo

void PlayerControl::AddCombo() {
    if (isDead) return;
    comboTime += 2;
    touchOverTime = 3;
    // A new combo starts with the full 20 seconds and later meals add 2 up to that cap: 15 left
    // becomes 17, 19 left becomes 20.
    if (comboTime > 20 || comboCounts == 0) comboTime = 20;
    comboCounts += 1;
    if (gamePanel && gamePanel->combo) gamePanel->combo->SetActive(true);
    UpdateCombo();
}

void PlayerControl::UpdateCombo() {
    // Recorded before the HUD test, so the best combo counts in a match without a HUD as well.
    maxCombo = std::max(maxCombo, comboCounts);
    if (!gamePanel) return;
    if (gamePanel->comboCountLabel) gamePanel->comboCountLabel->text = Format("X{0}", comboCounts);
    if (!gamePanel->combo) return;
    auto& tweens = engine().Use<TweenManager>();
    Transform& tr = gamePanel->combo->transform();
    // Swells to 0.42 and settles at 0.35. The id lets Die stop the pop.
    tweens.Sequence()
        .Append(tweens.Scale(tr, 0.42f, 0.1f))
        .Append(tweens.Scale(tr, 0.35f, 0.1f))
        .SetId("UpdateCombo");
}

void PlayerControl::HideCombo() {
    // A count of zero also makes the next AddCombo restart comboTime at 20, whatever was left on
    // it.
    comboCounts = 0;
    if (!gamePanel) return;
    if (gamePanel->comboCountLabel) gamePanel->comboCountLabel->text = "X0";
    if (gamePanel->combo) gamePanel->combo->SetActive(false);
}

// ---------------------------------------------------------------- hurt, death, revive

void PlayerControl::Hurt() {
    // The invincible time keeps several enemies touched together from taking more than one hit
    // point.
    if (isUp || invincibleTime > 0 || isDead) return;
    Vibrate(MatchServices::kMediumImpact);
    HideCombo();
    invincibleTime = 2;
    MatchServices::PlaySound(engine(), MusicNames::SOUND_HURT, kSoundVolume);
    hp -= 1;
    UpdateHpProgress();
    HurtInvisible();
    if (gamePanel) gamePanel->ShowHurt();
    ShakeCamera();
    // Comes last, so that Die can stop the flashing started above.
    if (hp <= 0) Die();
}

void PlayerControl::HurtInvisible() {
    NodeAlpha* fade = ModelAlpha();
    if (!fade) return;
    auto& tweens = engine().Use<TweenManager>();
    // Loops without end; StopHurtInvisible or Die finds it by its id.
    tweens.Sequence()
        .Append(fade->DOFade(0.4f, 0.2f))
        .Append(fade->DOFade(1, 0.2f))
        .SetLoops(-1)
        .SetId("invisible");
}

void PlayerControl::StopHurtInvisible() {
    engine().Use<TweenManager>().KillById("invisible");
    // The kill may leave the model half faded, so full alpha is put back.
    if (NodeAlpha* fade = ModelAlpha()) fade->SetAlpha(1);
}

void PlayerControl::Die() {
    // Only the player's own tweens stop (growth, hurt flashes, combo pop). What the match already
    // owes runs on: enemies' contact resets, apples and stars in flight to the HUD; killing
    // those left enemies untouchable, apples frozen mid-air and earned experience off the bar.
    auto& tweens = engine().Use<TweenManager>();
    tweens.KillById("invisible");
    tweens.KillById("UpdateCombo");
    tweens.KillByTarget(transform());
    for (int i = 0; i < object().childCount(); ++i)
        tweens.KillByTarget(object().GetChild(i)->transform());
    // Has to come before isDead is set, because SwitchAnim ignores a dead player.
    SwitchAnim(kIdleAnimation);
    isDead = true;
    if (gameCtrl) gameCtrl->ShowResult(false);
}

void PlayerControl::Reborn() {
    Vibrate(MatchServices::kLightImpact);
    hp = kMaxHp;
    // A revived player gets 3 seconds instead of the 2 after a hit. OnFrame counts them down once
    // isDead is cleared.
    invincibleTime = 3;
    UpdateHpProgress();
    HurtInvisible();
    isDead = false;
    if (gamePanel) gamePanel->ShowTryFade();
}

// ---------------------------------------------------------------- max-monster trial

void PlayerControl::TryMax() {
    // Experience is left alone, which is how TryOver finds the way back to the earned level.
    level = kMaxLevel;
    tryTime = 20;
    UpdatePlayer(true);
    if (gameCtrl) gameCtrl->UpdateHeightList();
    if (gamePanel && gamePanel->tryCountdownLabel)
        gamePanel->tryCountdownLabel->object().SetActive(true);
}

void PlayerControl::TryOver() {
    if (gamePanel && gamePanel->tryCountdownLabel)
        gamePanel->tryCountdownLabel->object().SetActive(false);
    // Searches from the top for the highest level whose threshold is reached. If the thresholds
    // ran 0, 100, 250, an experience of 120 would give level 2. Meals eaten during the trial
    // count.
    for (int n = kMaxLevel; n >= 1; --n) {
        if (MonsterData::GetMonsterTargetExp(n - 1) <= experience) {
            level = n;
            break;
        }
    }
    // The player may drop many levels at once, so enemies that were food a moment ago can't hurt
    // it for 2 seconds.
    invincibleTime = 2;
    UpdatePlayer(true);
    if (gameCtrl) gameCtrl->UpdateHeightList();
}

// ---------------------------------------------------------------- steering

bool PlayerControl::TouchTakenByScreen(Vector2 position, bool hudCounts) {
    UIEventSystem* ui = engine().FindSystem<UIEventSystem>();
    SceneObject* hit = ui ? ui->RaycastTop(position) : nullptr;
    if (!hit) return false;
    // hudCounts makes the HUD's widgets block a touch as well, which is wanted when a drag begins.
    if (hudCounts || !gamePanel) return true;
    // Dragging across the HUD's own widgets keeps steering.
    return hit != &gamePanel->object() && !hit->IsChildOf(gamePanel->object());
}

void PlayerControl::HandleInput() {
    if (gamePanel && gamePanel->IsGuideShowing) return;
    Input& input = engine().input();
    if (input.touchCount() == 0) return;
    // Only the first touch steers; further fingers are ignored.
    const Touch& touch = input.GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            isTouching_ = false;
            isMoving = false;
            SwitchAnim(kIdleAnimation);
            // Lifting the finger gives the combo 3 seconds before idling ends it.
            touchOverTime = 3;
            break;
        case TouchPhase::Began:
            // A touch on a button or a screen above the arena is theirs, not a drag.
            if (TouchTakenByScreen(touch.position, true)) break;
            isTouching_ = true;
            isMoving = true;
            if (mainCamera_)
                touchStartPos_ =
                    mainCamera_->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
            SwitchAnim(kWalkAnimation);
            break;
        case TouchPhase::Moved: {
            // A drag that began on a button never set isTouching_, so its moves are ignored.
            if (!isTouching_ || !mainCamera_) break;
            // A screen that opened under the finger (the wheel, the result) takes the drag.
            if (TouchTakenByScreen(touch.position, false)) {
                isTouching_ = false;
                isMoving = false;
                SwitchAnim(kIdleAnimation);
                break;
            }
            const Vector3 p =
                mainCamera_->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
            // The monster moves by as much as the finger did since the last move, not to the
            // finger: a drag from 1.0 to 1.3 shifts it by 0.3.
            const float dx = p.x - touchStartPos_.x;
            const float dy = p.y - touchStartPos_.y;
            const float facing = dx * moveSpeed * engine().time().deltaTime;
            // Only the sign matters, and a product of zero keeps the present side.
            if (facing != 0) SetDirection(facing < 0);
            const Vector3 pos = transform().position();
            const float nx = ClampLowFirst(pos.x + dx, screenLeftEdge_, screenRightEdge_);
            const float ny = ClampLowFirst(pos.y + dy, screenBottomEdge_, screenTopEdge_);
            // z repeats y, so depth follows the height on screen.
            transform().SetPosition({nx, ny, ny});
            // Taken even when an edge held the monster back, so dragging the other way moves it at
            // once.
            touchStartPos_ = p;
            isMoving = true;
            break;
        }
        case TouchPhase::Stationary:
            break;
    }
}

void PlayerControl::SetDirection(bool facingRight) {
    if (!animator) return;
    Transform& tr = animator->transform();
    const Vector3 s = tr.localScale();
    // Building the sign from the absolute value keeps repeated calls from flipping it back. A drag
    // to the left passes true and gives a negative x scale.
    tr.SetLocalScale({facingRight ? -std::fabs(s.x) : std::fabs(s.x), s.y, s.z});
}

void PlayerControl::SwitchAnim(const std::string& animName) {
    if (!animator || isDead) return;
    // Moves come in many frames; playing the same animation again would restart it.
    if (animator->lastAnimationName() == animName) return;
    animator->Play(animName, SkeletonAnimation::kDefaultPlays);
}

// ---------------------------------------------------------------- camera and trail

void PlayerControl::StartCameraZoom(ObjectRef modelRef) {
    // Level 1 gives 1.125 and level 12 gives 2.5. ShowThreats reads the value, so it is set first.
    scaleSize = static_cast<float>(level) * 0.125f + 1;
    ShowThreats();
    if (!mainCamera_) {
        // Headless scenes without a camera still need lanes and bounds.
        if (gameCtrl) gameCtrl->UpdateHeightList();
        return;
    }
    auto& tweens = engine().Use<TweenManager>();
    Ref<Camera> cam = mainCamera_;
    Ref<PlayerControl> self(this);
    tweens
        .To([cam] { return cam ? cam->orthographicSize : 0.0f; },
            [cam](float v) {
                if (cam) cam->orthographicSize = v;
            },
            originOrthoSize_ * scaleSize, 0.2f)
        .SetTarget(*mainCamera_)
        .OnComplete([self, modelRef] {
            if (!self) return;
            if (self->gameCtrl) self->gameCtrl->UpdateHeightList();
            // The edges depend on the camera's size, so they are worked out when the zoom has
            // ended.
            self->CalculateScreenBounds();
            // The reference is empty if this model was destroyed during the zoom.
            if (modelRef) self->AddTrail(*modelRef);
        });
}

void PlayerControl::CalculateScreenBounds() {
    if (!mainCamera_) return;
    auto& screen = engine().Use<Screen>();
    // The top right corner in world units. The other edges mirror it, which holds only for a
    // camera centred on the origin.
    const Vector3 corner = mainCamera_->ScreenToWorldPoint(
        {static_cast<float>(screen.width()), static_cast<float>(screen.height()), 0});
    const float a = corner.x;
    const float b = corner.y;
    // A margin of 0.6 times the scaled reference height: height 2 at scale 0.5 gives 0.6. With a
    // corner at 5, 9 the x range is -4.4 to 4.4, the top 7.8 and the bottom -9.
    const float c =
        (heightRef_ ? heightRef_->transform().localPosition().y : 0) * currentScale_ * 0.6f;
    screenLeftEdge_ = c - a;
    screenRightEdge_ = a - c;
    screenTopEdge_ = b - 2 * c;
    screenBottomEdge_ = -b;
    // The HUD's bars cover the top of the screen: the tag (and the hearts and the head below it)
    // stays under them.
    const float covered = gamePanel ? gamePanel->CoveredTopPixels() : 0;
    if (covered > 0 && ownTag_) {
        const float freeTop =
            mainCamera_->ScreenToWorldPoint({0, static_cast<float>(screen.height()) - covered, 0})
                .y;
        // The tag reaches TopY times the scale above the player, so the player stops that far
        // below the bars. With freeTop 8, TopY 3 and scale 0.5 the limit is 6.5.
        screenTopEdge_ = std::min(screenTopEdge_, freeTop - ownTag_->TopY() * currentScale_);
        // Keeps the range from turning upside down when the tag is taller than the free space.
        screenTopEdge_ = std::max(screenTopEdge_, screenBottomEdge_);
    }
    engine().log().Info("Update Camera: {0}, {1}", a, b);
}

void PlayerControl::ShakeCamera() {
    if (!mainCamera_) return;
    auto& tweens = engine().Use<TweenManager>();
    Transform& cam = mainCamera_->transform();
    // Stops an earlier shake. The zoom is bound to the Camera, not to its transform, and runs on.
    tweens.KillByTarget(cam);
    const Vector3 p = cam.position();
    cam.SetPosition({0, 0, p.z});
    static constexpr Vector2 kSteps[7] = {{-0.09f, -0.03f}, {0, 0}, {0.09f, -0.03f}, {0, 0},
                                          {-0.09f, 0.03f},  {0, 0}, {0.09f, 0.03f}};
    TweenSequence seq = tweens.Sequence();
    // Seven steps and the return below take 0.05 seconds each, 0.4 in all; z stays as it was.
    for (const Vector2& s : kSteps) seq.Append(tweens.Move(cam, {s.x, s.y, p.z}, 0.05f));
    seq.Append(tweens.Move(cam, p, 0.05f));
    // Names the transform as target, so the KillByTarget above can find this shake next time.
    seq.SetTarget(cam);
}

void PlayerControl::AddTrail(SceneObject& parent) {
    if (!trailRenderPrefab) return;
    SceneObject& trail = engine().scene().Instantiate(trailRenderPrefab, &parent);
    // The trail widens with the level: scale 1.25 at level 1, 5 at level 4.
    trail.transform().SetLocalScale(Vector3::One() * (static_cast<float>(level) * 1.25f));
    trail.transform().SetLocalPosition(
        {0, heightRef_ ? heightRef_->transform().localPosition().y : 0, 0});
    trailRenderer = trail.GetComponentInChildren<TrailRenderer>();
    if (trailRenderer)
        engine().log().Info("TrailRender: {0} (TrailRenderer)", trail.name());
    else
        engine().log().Info("TrailRender: null");
    if (trailRenderer) trailRenderer->emitting = true;
}

}  // namespace devour
