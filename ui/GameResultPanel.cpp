/*
 * Presents the end of a match and leads the player out of it. The match core reaches it through a
 * callback that opens the panel and passes the outcome to SetGameWin, which picks the win or lose
 * part, plays its sound and fills in the scores. From there a tap leaves for the score screen,
 * with or without clearing the arena, or asks for a video that revives the player. The buttons act
 * while the game state is Finish, and the revive tests that state again when its reward arrives.
 */
#include "ui/GameResultPanel.h"

#include <algorithm>

#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "core/MatchPanels.h"
#include "core/MusicNames.h"
#include "core/PlayerControl.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenSequence.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "services/AudioManager.h"
#include "services/EventHandler.h"
#include "ui/GamePanel.h"
#include "ui/ScorePanel.h"
#include "ui/ScreenRequests.h"
#include "ui/UIManager.h"

namespace devour {

// Connects the match core to this panel. The callback answers false when the manager is gone or
// the panel cannot be shown, and true once it is shown, even if it carries no GameResultPanel to
// receive the outcome.
void GameResultPanel::ServeMatchResults(UIManager& ui) {
    Ref<UIManager> manager(&ui);
    ui.engine().Use<MatchPanels>().showResult = [manager](bool isWin) {
        if (!manager) return false;
        Transform* panel = manager->ShowResultPanel();
        if (!panel) return false;
        if (auto* result = panel->object().GetComponent<GameResultPanel>())
            result->SetGameWin(isWin);
        return true;
    };
}

void GameResultPanel::OnCreated() {
    Ref<GameResultPanel> self(this);
    // Relays missing from the template are skipped. The member pointer is called through a Ref, so
    // a click that comes after the panel is gone does nothing.
    auto subscribe = [&self](const Ref<EventHandler>& relay,
                             void (GameResultPanel::*handler)(const PointerEventData&)) {
        if (!relay) return;
        relay->ActionPointerClick.Add([self, handler](const PointerEventData& data) {
            if (self) (self.get()->*handler)(data);
        });
    };
    subscribe(backHandler, &GameResultPanel::onBackClick);
    subscribe(continueHandler, &GameResultPanel::onContinueClick);
    subscribe(reviveHandler, &GameResultPanel::onReviveClick);
    subscribe(giveupHandler, &GameResultPanel::onGiveupClick);
    if (BG) BG->color = Color(0, 0, 0, 0);
}

void GameResultPanel::OnEnabled() {
    if (BG) engine().Use<TweenManager>().Fade(*BG, 0.5f, 0.25f);
    engine().Use<ScreenRequests>().Interstitial();
}

void GameResultPanel::SetGameWin(bool win) {
    gameWin = win;
    if (winPanel) winPanel->object().SetActive(win);
    if (losePanel) losePanel->object().SetActive(!win);
    if (AudioManager* audio = AudioManager::Instance()) {
        // The music stops before the outcome's sound starts, so the two do not overlap.
        audio->StopBGaudio();
        audio->PlayAudioEffect(win ? MusicNames::SOUND_GAME_WIN : MusicNames::SOUND_GAME_LOSE,
                               0.3f);
    }
    ShowScores();
    Ref<GameResultPanel> self(this);
    Invoke("StartResultAnimations", 0.5f, [self] {
        if (self) self->StartResultAnimations();
    });
}

void GameResultPanel::ShowScores() {
    // The score is the player's experience; the HUD's label may still be counting up to it.
    int score = 0;
    if (const PlayerControl* player = PlayerControl::Instance())
        score = player->experience;
    else if (const GamePanel* hud = GamePanel::Instance(); hud && hud->scoreLabel)
        score = ScorePanel::ParseScore(hud->scoreLabel->text);
    const int best = ScorePanel::LoadHighestScore();
    if (matchScoreLabel) matchScoreLabel->text = std::to_string(score);
    // Equalling the best does not count as a new one. With a best of 500, a score of 620 brings up
    // the banner and shows 620 as best, while a score of 500 leaves the banner hidden.
    const bool newBest = score > best;
    // A match that beat the best is the best now, though the score screen stores it.
    if (bestScoreLabel) bestScoreLabel->text = std::to_string(std::max(best, score));
    if (!newBestBanner) return;
    auto& tweens = engine().Use<TweenManager>();
    // The sequence below takes the banner's transform as its target, so this kill finds one left
    // from an earlier result, even if it is still waiting. Otherwise its sound and growth could
    // run into this result.
    tweens.KillByTarget(newBestBanner->transform());
    newBestBanner->SetActive(newBest);
    if (!newBest) return;
    // After the outcome's own sound has begun.
    newBestBanner->transform().SetLocalScale(Vector3::Zero());
    tweens.Sequence()
        .AppendInterval(0.6f)
        .AppendCallback([] {
            if (AudioManager* audio = AudioManager::Instance())
                audio->PlayAudioEffect(MusicNames::SOUND_NEW_BEST, 0.3f);
        })
        .Append(tweens.Scale(newBestBanner->transform(), 1.0f, 0.4f).SetEase(Ease::OutBack))
        .SetTarget(newBestBanner->transform());
}

void GameResultPanel::StartResultAnimations() {
    engine().log().Info("开始结算页面数字动画 - 需要在预制体中设置具体的Text组件引用");
}

bool GameResultPanel::Finished() const {
    GameManager* game = GameManager::Instance();
    return game && game->State == GameState::Finish;
}

void GameResultPanel::PlayClick() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayAudioEffect(MusicNames::SOUND_BUTTON_CLICK, 0.3f);
}

// Swaps the panels first and clears the arena after that, so the score screen is requested before
// the match's resources go. Clearing does not depend on the UI manager being there.
void GameResultPanel::LeaveToScore(bool clearArena) {
    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->HideResultPanel();
        ui->HideGamePanel();
        ui->ShowScorePanel();
    }
    if (clearArena)
        if (DevouringController* director = DevouringController::Instance())
            director->ClearResource();
}

// Leaves and clears the arena; giving up takes the same path. Outside the Finish state the tap
// makes its click and nothing more.
void GameResultPanel::onBackClick(const PointerEventData&) {
    PlayClick();
    if (!Finished()) return;
    LeaveToScore(true);
}

void GameResultPanel::onGiveupClick(const PointerEventData& data) {
    onBackClick(data);
}

// Differs from onBackClick in one point: the arena's resources stay in place.
void GameResultPanel::onContinueClick(const PointerEventData&) {
    PlayClick();
    if (!Finished()) return;
    LeaveToScore(false);
}

// The state is checked before the video is asked for, so no video is spent when there is nothing
// to revive, and once more when the reward comes. The click is heard with the reward, not at the
// tap. The director revives the player before the panel is hidden.
void GameResultPanel::onReviveClick(const PointerEventData&) {
    if (!Finished()) return;
    Ref<GameResultPanel> self(this);
    engine().Use<ScreenRequests>().RewardedVideo([self] {
        if (!self) return;
        self->PlayClick();
        // A reward that arrives after the player left for the score screen revives nothing:
        // the arena may already be gone.
        if (!self->Finished() || !self->isActiveAndEnabled()) return;
        if (DevouringController* director = DevouringController::Instance()) director->Reborn();
        if (UIManager* ui = UIManager::Instance()) ui->HideResultPanel();
    });
}

// The label is held by a Ref and tested at each step, since it can go away while the number runs.
// With no label at the start no tween is made and onComplete is not called, so a caller must not
// wait for it. The suffix is added after formatting, so braces in it are not read as placeholders.
void GameResultPanel::AnimateNumber(Ref<Label> label, float startValue, float endValue,
                                    float duration, std::string formatString, std::string suffix,
                                    std::function<void()> onComplete) {
    if (!label) return;
    auto& tweens = engine().Use<TweenManager>();
    TweenHandle tween = tweens.Value(
        startValue, endValue, duration,
        [label, format = std::move(formatString), suffix = std::move(suffix)](float value) {
            if (!label) return;
            label->text = Format(format, value);
            label->text += suffix;
        });
    tween.SetEase(Ease::OutQuad).SetTarget(label);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

// The ends travel as float, which holds whole numbers exactly up to 16777216.
void GameResultPanel::AnimateInteger(Ref<Label> label, int startValue, int endValue, float duration,
                                     std::string suffix, std::function<void()> onComplete) {
    AnimateNumber(label, static_cast<float>(startValue), static_cast<float>(endValue), duration,
                  "{0}", std::move(suffix), std::move(onComplete));
}

void GameResultPanel::AnimateFloat(Ref<Label> label, float startValue, float endValue,
                                   float duration, std::string formatString, std::string suffix,
                                   std::function<void()> onComplete) {
    AnimateNumber(label, startValue, endValue, duration, std::move(formatString), std::move(suffix),
                  std::move(onComplete));
}

}  // namespace devour
