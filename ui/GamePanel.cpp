#include "ui/GamePanel.h"

#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "core/MatchServices.h"
#include "core/MusicNames.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "ui/BossWarning.h"
#include "ui/TomatoThrower.h"
#include "ui/TroublemakerWarning.h"

namespace devour {

GamePanel* GamePanel::instance_ = nullptr;

GamePanel::~GamePanel() {
    if (instance_ == this) instance_ = nullptr;
}

void GamePanel::OnCreated() {
    instance_ = this;
    if (GuideButton) {
        Ref<GamePanel> self(this);
        GuideButton->AddClickListener([self] {
            if (self) self->onClickGuide();
        });
    }
    if (Button* give = GiveButton()) {
        Ref<GamePanel> self(this);
        give->AddClickListener([self] {
            if (self) self->onClickGiveApple();
        });
    }
}

void GamePanel::OnEnabled() {
    Reset();
    if (DevouringController* director = DevouringController::Instance()) director->Reset();
}

void GamePanel::Reset() {
    engine().Use<TweenManager>().KillAll();
    if (ask) ask->SetActive(false);
    if (appleLabel) appleLabel->text = "0";
    if (combo) combo->SetActive(false);
    if (tryCountdownLabel) tryCountdownLabel->object().SetActive(false);
    if (pumpkingImg) pumpkingImg->SetActive(false);
    if (clearImage) clearImage->SetActive(false);
    if (TryImage) TryImage->SetActive(false);
    if (hurtBg) hurtBg->color = Color(1, 1, 1, 0);
    if (GuideButton) GuideButton->object().SetActive(true);
    IsGuideShowing = true;
    isShowing = false;
}

void GamePanel::onClickGuide() {
    if (GuideButton) GuideButton->object().SetActive(false);
    IsGuideShowing = false;
    if (DevouringController* director = DevouringController::Instance()) director->InitGame();
    if (clearImage) clearImage->SetActive(true);
    if (TryImage) TryImage->SetActive(true);
    ShowTryFade();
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
    tweens.KillByTarget(*hurtBg);
    hurtBg->color = Color(1, 1, 1, 0);
    Ref<Image> bg = hurtBg;
    auto get = [bg] { return bg ? bg->color.a : 0.0f; };
    auto set = [bg](float a) {
        if (bg) bg->color.a = a;
    };
    tweens.To(get, set, 1, 0.35f)
        .SetEase(Ease::OutQuad)
        .SetTarget(*hurtBg)
        .OnComplete([bg, get, set] {
            if (!bg) return;
            auto& tw = bg->engine().Use<TweenManager>();
            tw.To(get, set, 0, 0.35f).SetEase(Ease::InQuad).SetTarget(*bg);
        });
}

void GamePanel::ShowTryFade() {
    auto& tweens = engine().Use<TweenManager>();
    for (const ObjectRef& holder : {clearImage, TryImage}) {
        if (!holder) continue;
        SceneObject* bgObj = holder->Find("BG");
        Image* img = bgObj ? bgObj->GetComponent<Image>() : nullptr;
        if (!img) continue;
        img->color = Color::White();
        Ref<Image> ref(img);
        auto get = [ref] { return ref ? ref->color.a : 0.0f; };
        auto set = [ref](float a) {
            if (ref) ref->color.a = a;
        };
        tweens.Sequence()
            .Append(tweens.To(get, set, 0, 0.5f))
            .Append(tweens.To(get, set, 1, 0.5f))
            .SetLoops(-1);
    }
}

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

void GamePanel::PlayTroublemaker() {
    if (troublemakerWarming)
        if (auto* warning = troublemakerWarming->object().GetComponent<TroublemakerWarning>()) {
            warning->PlayTroublemaker();
            return;
        }
    if (TweenSequence running = warmingSequence_; running.IsActive()) running.Kill();
    if (!troublemakerWarming) return;
    Ref<Image> w = troublemakerWarming;
    w->color.a = 1;
    auto get = [w] { return w ? w->color.a : 0.0f; };
    auto set = [w](float a) {
        if (w) w->color.a = a;
    };
    auto& tweens = engine().Use<TweenManager>();
    warmingSequence_ = tweens.Sequence();
    for (float a : {0.7f, 1.0f, 0.7f, 1.0f, 0.0f})
        warmingSequence_.Append(tweens.To(get, set, a, 0.6f));
    warmingSequence_.OnKill([set] { set(0); });
}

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

void GamePanel::ShowAskPanel() {
    if (isShowing || !ask) return;
    isShowing = true;
    // Kill a copy: the kill callback resets the member while the kill is still running.
    if (TweenHandle running = currentTweener_; running.IsActive()) running.Kill();
    ask->SetActive(true);
    ask->transform().SetLocalScale(Vector3::Zero());
    Ref<GamePanel> self(this);
    currentTweener_ = engine()
                          .Use<TweenManager>()
                          .Scale(ask->transform(), 1.0f, 0.5f)
                          .SetEase(Ease::OutElastic)
                          .OnKill([self] {
                              if (!self) return;
                              if (self->isShowing && self->ask)
                                  self->ask->transform().SetLocalScale(Vector3::One());
                              self->currentTweener_ = TweenHandle();
                          });
}

void GamePanel::HideAskPanel() {
    if (!isShowing || !ask) return;
    isShowing = false;
    // Kill a copy: the kill callback resets the member while the kill is still running.
    if (TweenHandle running = currentTweener_; running.IsActive()) running.Kill();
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

void GamePanel::onClickGiveApple() {
    MatchServices::PlaySound(engine(), MusicNames::SOUND_BUTTON_CLICK, 0.3f);
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->State != GameState::Playing) return;
    DevouringController* director = DevouringController::Instance();
    if (!director) return;
    director->StopCountdown();
    director->isInTrouble = false;
    director->TroublemakerCome();
    HideAskPanel();
}

}  // namespace devour
