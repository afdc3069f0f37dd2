/*
 * Drives the in-game display from match events and button taps. Creation registers the panel,
 * hooks the buttons and subscribes to experience updates; showing it resets the widgets and then
 * the director. An experience update moves score and rank at once, while the bar waits for a star
 * to fly to it and for a short pulse, unless the update is immediate or a level-up. Score, rank
 * and the demand box each keep the handle of their running tween, so a new change replaces the old
 * one and carries on from what is shown. The reward callbacks check the panel and the match state
 * again when they run.
 */
#include "ui/GamePanel.h"

#include <algorithm>
#include <string>

#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "core/MatchServices.h"
#include "core/MonsterData.h"
#include "core/MusicNames.h"
#include "core/PlayerControl.h"
#include "effects/StarEffect.h"
#include "host/VideoManager.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenSequence.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "services/EventListener.h"
#include "services/EventType.h"
#include "services/Localization.h"
#include "ui/BossWarning.h"
#include "ui/LuckyDrawPanel.h"
#include "ui/MeteorStrike.h"
#include "ui/TomatoThrower.h"
#include "ui/TroublemakerWarning.h"
#include "ui/UIManager.h"
#include "ui/UIPanelType.h"

namespace devour {

namespace {

constexpr float kClickVolume = 0.3f;

// What the demand box warns of, by the punishment an unpaid demand brings.
std::string_view AskHint(DevouringController::Punishment punishment) {
    switch (punishment) {
        case DevouringController::Punishment::Tomatoes:
            return Localization::Text("hud.ask_tomatoes");
        case DevouringController::Punishment::Pumpkins:
            return Localization::Text("hud.ask_pumpkins");
        case DevouringController::Punishment::Both:
            return Localization::Text("hud.ask_both");
    }
    // Reached for a value outside the three cases; the hint is then empty.
    return {};
}

// The stricter of the two state checks, for taps that act at once: a paused match does not count.
bool IsPlaying() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->State == GameState::Playing;
}

// A rewarded video pauses the match while it plays: its reward still belongs to the match.
bool MatchGoesOn() {
    GameManager* gm = GameManager::Instance();
    return gm && (gm->State == GameState::Playing || gm->State == GameState::Pause);
}

}  // namespace

GamePanel* GamePanel::Instance() {
    return Engine::CurrentInstance<GamePanel>();
}

GamePanel::~GamePanel() {
    engine().slots().Release(this);
}

void GamePanel::OnCreated() {
    engine().slots().Get<GamePanel*>() = this;
    RegisterAsMatchHud();
    if (GuideButton)
        engine().log().Info("GuideButton - {0} (Button)", GuideButton->object().name());
    Ref<GamePanel> self(this);
    if (GuideButton)
        GuideButton->AddClickListener([self] {
            if (self) self->onClickGuide();
        });
    if (clearImage)
        if (auto* button = clearImage->GetComponent<Button>())
            button->AddClickListener([self] {
                if (self) self->onClickClear();
            });
    if (TryImage)
        if (auto* button = TryImage->GetComponent<Button>())
            button->AddClickListener([self] {
                if (self) self->onClickTry();
            });
    if (Button* give = GiveButton())
        give->AddClickListener([self] {
            if (self) self->onClickGiveApple();
        });
    // The random extra keeps the rank above zero for a player who has just gathered GetTotalExp().
    // With a total of 9850 and a draw of 150 the divisor is 10000, so 9850 experience leaves a
    // rank of 0.015, shown as 1.50%.
    totalExp = MonsterData::GetTotalExp() +
               static_cast<float>(engine().random().RangeIntInclusive(119, 198));
    EventListener::On(EventType::OnUpdateExp, *this, &GamePanel::onUpdateExp);
    engine().Use<TweenManager>().SetCapacity(kTweenCapacity, kSequenceCapacity);
}

// Reset() kills the tweens of the whole manager, not just those of the HUD, so showing this panel
// in the middle of a match would stop the match's own motion as well.
void GamePanel::OnEnabled() {
    Reset();
    if (DevouringController* director = DevouringController::Instance()) director->Reset();
}

float GamePanel::CoveredTopPixels() const {
    const RectTransform* box = exp ? exp->GetComponent<RectTransform>() : nullptr;
    if (!box) return 0;
    float lowest = box->GetWorldCorners()[0].y;
    // Takes the minimum over the corners instead of relying on their order. With y counted upwards
    // from the bottom, a screen 1920 high and a lowest corner at 1700 give 220 covered pixels; the
    // clamp below keeps a box that is partly or wholly off screen within 0 to the height.
    for (const Vector3& corner : box->GetWorldCorners()) lowest = std::min(lowest, corner.y);
    const float height = static_cast<float>(engine().Use<Screen>().height());
    return std::clamp(height - lowest, 0.0f, height);
}

float GamePanel::CoveredTopCanvasPixels() const {
    const RectTransform* box = exp ? exp->GetComponent<RectTransform>() : nullptr;
    // The box hangs from the top edge at its own size on the reference canvas.
    if (!box || box->anchorMin().y < 1) return 0;
    // anchoredPosition().y is the pivot's offset from the top edge, negative when below it, and
    // the box reaches a further height times pivot below the pivot. At y -40, height 160 and pivot
    // 0.5 that is 40 + 80 = 120.
    return std::max(0.0f, -box->anchoredPosition().y + box->sizeDelta().y * box->pivot().y);
}

// The index counts from 0 while player levels count from 1: realUpdateExp passes level - 1, so
// level 1 shows monster 0 as current and monster 1 as next.
void GamePanel::ShowMonster(int index) {
    if (iconCurrent) iconCurrent->SetSprite(MonsterData::GetMonsterIconPath(index));
    if (iconNext) iconNext->SetSprite(MonsterData::GetMonsterIconPath(index + 1));
    if (monsterNameLabel) monsterNameLabel->text.assign(Localization::MonsterName(index));
}

void GamePanel::Reset() {
    // Tweens go first, so that none still running can write over the values set below. The demand
    // box's kill callback also reads isShowing and changes the box's scale, which is why the box
    // is hidden after this and the flag cleared later.
    engine().Use<TweenManager>().KillAll();
    if (expBar) expBar->fillAmount = 0;
    if (ask) ask->SetActive(false);
    ShowMonster(0);
    if (score) score->object().SetActive(false);
    if (scoreLabel) scoreLabel->text = "0";
    if (appleLabel) appleLabel->text = "0";
    if (rankLabel) rankLabel->text = "100%";
    if (combo) combo->SetActive(false);
    if (tryCountdownLabel) tryCountdownLabel->object().SetActive(false);
    if (clearImage) clearImage->SetActive(false);
    if (TryImage) TryImage->SetActive(false);
    if (percentLabel) percentLabel->object().SetActive(false);
    if (pumpkingImg) pumpkingImg->SetActive(false);
    if (GuideButton) GuideButton->object().SetActive(true);
    if (hurtBg) hurtBg->color = Color(1, 1, 1, 0);
    // The score and rank tweens start from these two fields, so they have to agree with the "0"
    // and "100%" put in the labels above; otherwise the first update would jump before it counts.
    currentScore = 0;
    currentRank = 100;
    IsGuideShowing = true;
    isShowing = false;
    Invoke("FingerMove", 0.1f, [this] { FingerMove(); });
}

void GamePanel::FingerMove() {
    if (!GuideButton) return;
    SceneObject* finger = GuideButton->object().Find("Finger");
    if (!finger) return;
    Transform& t = finger->transform();
    // A pulse killed halfway leaves the finger smaller than full size. Starting from 1 gives even
    // rounds of one second, 1 to 0.9 and back. The loop count of -1 never ends, so the id "finger"
    // is what lets onClickGuide stop it.
    t.SetLocalScale(Vector3::One());
    auto& tweens = engine().Use<TweenManager>();
    Log* log = &engine().log();  // the engine outlives every tween it runs
    tweens.Sequence()
        .Append(tweens.Scale(t, 0.9f, 0.5f))
        .Append(tweens.Scale(t, 1.0f, 0.5f))
        .SetLoops(-1)
        .SetId("finger")
        .OnStart([log] { log->Info("Animation Started"); });
}

// Starts the match before showing the match widgets, then opens the wheel last, over a match that
// is already set up. The finger's pulse is stopped by its id because no handle to it is kept.
void GamePanel::onClickGuide() {
    if (GuideButton) GuideButton->object().SetActive(false);
    IsGuideShowing = false;
    if (DevouringController* director = DevouringController::Instance()) director->InitGame();
    if (score) score->object().SetActive(true);
    if (clearImage) clearImage->SetActive(true);
    if (TryImage) TryImage->SetActive(true);
    if (percentLabel) {
        percentLabel->object().SetActive(true);
        percentLabel->text = "0%";
    }
    ShowTryFade();
    engine().Use<TweenManager>().KillById("finger");
    // The wheel pauses the match behind it one real second later, if it is still open then.
    if (UIManager* ui = UIManager::Instance())
        if (Transform* wheel = ui->ShowUIPanel(UIPanelType::LuckyDrawPanel, true))
            if (auto* draw = wheel->object().GetComponent<LuckyDrawPanel>())
                draw->PauseMatchAfter(1.0f);
}

Label* GamePanel::AskLabel() const {
    return ask ? ask->GetComponentInChildren<Label>(true) : nullptr;
}

Button* GamePanel::GiveButton() const {
    return ask ? ask->GetComponentInChildren<Button>(true) : nullptr;
}

void GamePanel::ShowHurt() {
    if (!hurtBg) return;
    auto& tweens = engine().Use<TweenManager>();
    // A second hit restarts the flash. The old tween has to die before the alpha is set to 0, or
    // it would go on writing its own alpha. Both halves, 0.35 s in and 0.35 s out, act on the same
    // image, so this kill finds whichever one is running.
    tweens.KillByTarget(*hurtBg);
    hurtBg->color = Color(1, 1, 1, 0);
    Ref<Image> bg = hurtBg;
    tweens.Fade(*hurtBg, 1, 0.35f).SetEase(Ease::OutQuad).OnComplete([bg] {
        if (bg) bg->engine().Use<TweenManager>().Fade(*bg, 0, 0.35f).SetEase(Ease::InQuad);
    });
}

void GamePanel::ShowTryFade() {
    auto& tweens = engine().Use<TweenManager>();
    for (const ObjectRef& holder : {clearImage, TryImage}) {
        if (!holder) continue;
        SceneObject* bgObj = holder->Find("BG");
        Image* img = bgObj ? bgObj->GetComponent<Image>() : nullptr;
        if (!img) continue;
        // A revive restarts the pulse; the one still running must not pulse twice.
        tweens.KillByTarget(*img);
        // The killed pulse may have left the image half transparent; the new one starts opaque,
        // fades out for half a second and back in for half a second.
        img->color = Color::White();
        tweens.Sequence()
            .Append(tweens.Fade(*img, 0, 0.5f))
            .Append(tweens.Fade(*img, 1, 0.5f))
            .SetLoops(-1);
    }
}

// Counts on from the number shown, not from the previous target. If a count from 100 to 200 is
// replaced at 160 by a target of 260, it runs from 160 to 260 without a jump. The old tween is
// killed first, since two setters would fight over currentScore and the label.
void GamePanel::UpdateScore(int targetScore, float duration) {
    if (TweenHandle running = scoreTween_; running.IsActive()) running.Kill();
    Ref<GamePanel> self(this);
    scoreTween_ = engine()
                      .Use<TweenManager>()
                      .To([self] { return self ? self->currentScore : 0; },
                          [self](int v) {
                              if (!self) return;
                              self->currentScore = v;
                              if (self->scoreLabel) FormatTo(self->scoreLabel->text, "{0}", v);
                          },
                          targetScore, duration)
                      .SetEase(Ease::OutQuad);
}

// Works like UpdateScore, but in percent from 0 to 100, not in the 0 to 1 scale of the `rank`
// field; the caller multiplies by 100. The label shows two decimals, such as 75.00%.
void GamePanel::UpdateRank(float targetRank, float duration) {
    if (TweenHandle running = rankTween_; running.IsActive()) running.Kill();
    Ref<GamePanel> self(this);
    rankTween_ = engine()
                     .Use<TweenManager>()
                     .To([self] { return self ? self->currentRank : 0.0f; },
                         [self](float v) {
                             if (!self) return;
                             self->currentRank = v;
                             if (self->rankLabel)
                                 FormatTo(self->rankLabel->text, "{0}%",
                                          FixedDecimals{static_cast<double>(v), 2});
                         },
                         targetRank, duration)
                     .SetEase(Ease::OutQuad);
}

void GamePanel::onUpdateExp(bool immediate, bool levelUp, Vector3 position) {
    PlayerControl* player = PlayerControl::Instance();
    // The director's player takes precedence over the global instance when both exist;
    // realUpdateExp makes the same choice, so that score, rank and bar describe the same player.
    if (DevouringController* director = DevouringController::Instance())
        if (director->player) player = director->player.get();
    if (!player) return;
    const int experience = player->experience;
    UpdateScore(experience, 0.5f);
    // The rank falls as experience grows: 2500 of a totalExp of 10000 gives 0.75, shown as 75%.
    // Below 0.0001, which is 0.01%, the label is fixed at that value, and the running tween has to
    // be killed so that it cannot write over it.
    rank = 1.0f - static_cast<float>(experience) / totalExp;
    if (rank < 0.0001f) {
        // Beyond the last rung the rank stays at its floor, never negative.
        if (TweenHandle running = rankTween_; running.IsActive()) running.Kill();
        currentRank = 0.01f;
        if (rankLabel) rankLabel->text = "0.01%";
    } else {
        UpdateRank(rank * 100.0f, 0.5f);
    }
    engine().log().Info(
        "PlayerControl.Instance.experience:{0}MonsterData.GetMonsterTargetExp(11):{1}", experience,
        MonsterData::GetMonsterTargetExp(11));
    // These updates skip the star and the pulse. A level-up also has to change the monster icons
    // and name, which the delayed path does not do, as ExpArrived passes false.
    if (immediate || levelUp) {
        realUpdateExp(levelUp);
        return;
    }
    // The star aims at the end of the fill as it is shown now, before this meal is added. That
    // point is in screen pixels and the effect takes world positions, hence the conversion;
    // without a main camera the pixel position is used as it is.
    Vector3 target = GetExpBarFillPosition();
    if (Camera* cam = Camera::Main(engine())) target = cam->ScreenToWorldPoint(target);
    StarEffect* star = object().GetComponentInChildren<StarEffect>(true);
    // (Not a level-up here.) The callback holds only the panel's handle, so it fits inside its
    // std::function without a heap block.
    Ref<GamePanel> self(this);
    StarEffect::CompletionCallBack arrived = [self] {
        if (self) self->ExpArrived();
    };
    // Without a star effect the arrival runs at once, so the bar still gets its update.
    if (star)
        star->PlayStarEffect(position, target, std::move(arrived));
    else
        arrived();
}

// Carries no amount with it: after the 0.3 s pulse realUpdateExp reads the player afresh. When
// several stars are on their way, a late one therefore shows the newest experience and cannot set
// the bar back. Without an experience box there is nothing to pulse, and the bar moves directly.
void GamePanel::ExpArrived() {
    MatchServices::PlaySound(engine(), MusicNames::SOUND_EXP, kClickVolume);
    if (!exp) {
        realUpdateExp(false);
        return;
    }
    auto& tweens = engine().Use<TweenManager>();
    Transform& box = exp->transform();
    Ref<GamePanel> self(this);
    tweens.Sequence()
        .Append(tweens.Scale(box, 1.2f, 0.15f))
        .Append(tweens.Scale(box, 1.0f, 0.15f))
        .OnComplete([self] {
            if (self) self->realUpdateExp(false);
        });
}

void GamePanel::realUpdateExp(bool levelUp) {
    PlayerControl* player = PlayerControl::Instance();
    if (DevouringController* director = DevouringController::Instance())
        if (director->player) player = director->player.get();
    if (!player) return;
    const float span = static_cast<float>(player->nextLevelExp - player->currentLevelExp);
    // The fraction counts within the current level: with a level from 100 to 300 and 150
    // experience it is 50 / 200 = 0.25. A span of zero would divide by zero and shows a full bar
    // instead; the clamp below covers experience outside the level's range.
    float fraction =
        span != 0 ? static_cast<float>(player->experience - player->currentLevelExp) / span : 1.0f;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (levelUp) ShowMonster(player->level - 1);
    if (expBar) engine().Use<TweenManager>().Fill(*expBar, fraction, 0.1f);
    // The cast drops decimals, so 0.999 reads 99% and 100% appears at a full bar and not before.
    if (percentLabel) FormatTo(percentLabel->text, "{0}%", static_cast<int>(fraction * 100.0f));
}

// Goes from corner 0 towards corner 3 by the fill shown at this moment, which may still be on its
// way to a newer value. At a fill of 0.25 the point lies a quarter of the way along.
Vector3 GamePanel::GetExpBarFillPosition() const {
    if (!expBar) return Vector3::Zero();
    auto* rect = expBar->object().GetComponent<RectTransform>();
    if (!rect) return expBar->transform().position();
    const auto corners = rect->GetWorldCorners();
    const float t = std::clamp(expBar->fillAmount, 0.0f, 1.0f);
    return corners[0] + (corners[3] - corners[0]) * t;
}

// All effects wait for the video's callback. The state is tested there and not at the tap, because
// the match can end in between; in that case the click sound plays but nothing is cleared. The
// meteor is started before the director clears the arena.
void GamePanel::onClickClear() {
    Ref<GamePanel> self(this);
    VideoManager::Instance().ShowVideo([self] {
        if (!self) return;
        MatchServices::PlaySound(self->engine(), MusicNames::SOUND_BUTTON_CLICK, kClickVolume);
        if (!MatchGoesOn()) return;
        MatchServices::PlaySound(self->engine(), MusicNames::SOUND_YUNSHI, kClickVolume);
        self->PlayYunshi();
        if (DevouringController* director = DevouringController::Instance()) director->Clear();
    });
}

// Follows the same path as onClickClear: panel check, click sound, then the match state. The
// countdown label is made visible before TryMax() starts the trial.
void GamePanel::onClickTry() {
    Ref<GamePanel> self(this);
    VideoManager::Instance().ShowVideo([self] {
        if (!self) return;
        MatchServices::PlaySound(self->engine(), MusicNames::SOUND_BUTTON_CLICK, kClickVolume);
        if (!MatchGoesOn()) return;
        self->engine().log().Info("GamePanel: trying the top monster");
        if (self->tryCountdownLabel) self->tryCountdownLabel->object().SetActive(true);
        if (PlayerControl* player = PlayerControl::Instance()) player->TryMax();
    });
}

// The banner's own component handles the show if there is one. Otherwise the panel turns on banner
// and effect itself and hides both after the same delay of 3, with no animation to end the effect
// sooner.
void GamePanel::PlayBossComing() {
    if (bossCome)
        if (auto* banner = bossCome->GetComponent<BossWarning>()) {
            banner->PlayBossComing();
            return;
        }
    if (bossCome) bossCome->SetActive(true);
    if (bossComeEffect) bossComeEffect->SetActive(true);
    Invoke("HideBossComing", 3, [this] {
        if (bossCome) bossCome->SetActive(false);
        if (bossComeEffect) bossComeEffect->SetActive(false);
    });
}

void GamePanel::PlayYunshi() {
    if (!clearEffect) return;
    if (auto* meteor = clearEffect->GetComponent<MeteorStrike>())
        meteor->PlayYunshi();
    else
        clearEffect->SetActive(true);
}

void GamePanel::PlayTroublemaker() {
    if (troublemakerWarming)
        if (auto* warning = troublemakerWarming->object().GetComponent<TroublemakerWarning>())
            warning->PlayTroublemaker();
}

void GamePanel::StopTroublemakerWarning() {
    if (troublemakerWarming)
        if (auto* warning = troublemakerWarming->object().GetComponent<TroublemakerWarning>())
            warning->StopTroublemakerWarning();
}

// The count goes up before the thrower is looked up, so tomatoThrows() tells how often a throw was
// asked for, even where no thrower is attached.
void GamePanel::ThrowTomatoes() {
    // Only the tomatoes restart: killing every tween of the game here would also stop the
    // player's grow-in, the camera zoom and the contact resets, which the match relies on.
    tomatoThrows_ += 1;
    if (trouble)
        if (auto* thrower = trouble->GetComponent<TomatoThrower>()) thrower->ThrowTomatoes();
}

void GamePanel::PumpkingModeStart() {
    if (pumpkingImg) pumpkingImg->SetActive(true);
}

void GamePanel::PumpkingModeStop() {
    if (pumpkingImg) pumpkingImg->SetActive(false);
}

void GamePanel::KillCurrentTween() {
    // Kill a copy: the kill callback resets the member while the kill is still running.
    if (TweenHandle running = currentTweener_; running.IsActive()) running.Kill();
}

void GamePanel::ShowAskPanel() {
    if (isShowing || !ask) return;
    isShowing = true;
    if (askHint) {
        // Without a player the hint is the one for level 1.
        const PlayerControl* player = PlayerControl::Instance();
        askHint->text.assign(
            AskHint(DevouringController::PunishmentFor(player ? player->level : 1)));
    }
    // Has to come before the box is activated: if the box is still shrinking, the kill callback of
    // HideAskPanel sets its scale to 0 and switches it off, which would undo the lines below.
    KillCurrentTween();
    ask->SetActive(true);
    ask->transform().SetLocalScale(Vector3::Zero());
    Ref<GamePanel> self(this);
    currentTweener_ = engine()
                          .Use<TweenManager>()
                          .Scale(ask->transform(), 1.0f, 0.5f)
                          .SetEase(Ease::OutElastic)
                          .OnKill([self] {
                              if (!self) return;
                              // A grow tween cut short would leave the box at an odd size, so it
                              // snaps to full size, but not when HideAskPanel caused the kill:
                              // that has already cleared isShowing.
                              if (self->isShowing && self->ask)
                                  self->ask->transform().SetLocalScale(Vector3::One());
                              self->currentTweener_ = TweenHandle();
                          });
}

void GamePanel::HideAskPanel() {
    if (!isShowing || !ask) return;
    // Cleared before the kill, so that the grow tween's callback does not snap the box to full
    // size; the shrink then starts from the size it has reached. The box is switched off in the
    // shrink's kill callback, which keeps it visible until that tween ends or is replaced.
    isShowing = false;
    KillCurrentTween();
    Ref<GamePanel> self(this);
    currentTweener_ = engine()
                          .Use<TweenManager>()
                          .Scale(ask->transform(), 0.0f, 0.5f)
                          .SetEase(Ease::InQuad)
                          .OnKill([self] {
                              if (!self || !self->ask) return;
                              self->ask->transform().SetLocalScale(Vector3::Zero());
                              self->ask->SetActive(false);
                              self->currentTweener_ = TweenHandle();
                          });
}

// The tap clicks in any state but acts in a running match alone. The countdown is stopped first,
// so it cannot run out on a demand that has just been met, and the box closes last.
void GamePanel::onClickGiveApple() {
    MatchServices::PlaySound(engine(), MusicNames::SOUND_BUTTON_CLICK, kClickVolume);
    if (!IsPlaying()) return;
    DevouringController* director = DevouringController::Instance();
    if (!director) return;
    director->StopCountdown();
    director->isInTrouble = false;
    director->TroublemakerCome();
    HideAskPanel();
}

}  // namespace devour
