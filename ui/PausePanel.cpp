/*
 * Connects the pause screen's buttons and switches, and either resumes the paused match or ends it
 * and goes to the score screen. Both ways out act only while the game state is Pause, so a late or
 * repeated tap plays the click and changes nothing else. The switch images are drawn from the
 * saved settings each time the screen is enabled.
 */
#include "ui/PausePanel.h"

#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "services/AudioManager.h"
#include "services/DataSaveKeys.h"
#include "services/EventHandler.h"
#include "ui/SoundSwitch.h"
#include "ui/UIManager.h"

namespace devour {

namespace {

void Show(const Ref<Image>& image, bool active) {
    if (image) image->object().SetActive(active);
}

}  // namespace

void PausePanel::OnCreated() {
    Ref<PausePanel> self(this);
    // The helper borrows self by reference and is used only inside this call; each listener keeps
    // its own copy, which it checks before calling the handler.
    auto onClick = [&self](const Ref<Button>& button, void (PausePanel::*handler)()) {
        if (button)
            button->AddClickListener([self, handler] {
                if (self) (self.get()->*handler)();
            });
    };
    onClick(resumeButton, &PausePanel::onResumeClick);
    onClick(homeButton, &PausePanel::onHomeClick);
    auto onToggle = [&self](const Ref<EventHandler>& relay, void (PausePanel::*handler)()) {
        if (relay)
            relay->ActionPointerClick.Add([self, handler](const PointerEventData&) {
                if (self) (self.get()->*handler)();
            });
    };
    onToggle(musicToggle, &PausePanel::OnMusicToggle);
    onToggle(soundToggle, &PausePanel::OnSoundToggle);
}

void PausePanel::OnEnabled() {
    RefreshImages();
}

void PausePanel::RefreshImages() {
    // Read again at each show, so a change made elsewhere while this screen was hidden appears
    // here.
    const bool music = DataSaveKeys::IsMusicEnabled();
    const bool sound = DataSaveKeys::IsSoundEnabled();
    Show(musicImageOn, music);
    Show(musicImageOff, !music);
    Show(soundImageOn, sound);
    Show(soundImageOff, !sound);
}

void PausePanel::PlayClick() {
    SoundSwitch::Click();
}

void PausePanel::onResumeClick() {
    PlayClick();
    GameManager* game = GameManager::Instance();
    if (game && game->State == GameState::Pause) game->ResumeGame(true);
}

void PausePanel::onHomeClick() {
    PlayClick();
    GameManager* game = GameManager::Instance();
    if (!game || game->State != GameState::Pause) return;
    // The match leaves the paused state first; giving up, the score screen and the clearing follow
    // on running time.
    game->ResumeGame(true);  // time runs again and this screen goes
    DevouringController* director = DevouringController::Instance();
    if (director) director->GiveUp();
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBGaudio();
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideGamePanel();
        ui->ShowScorePanel();
    }
    // The arena is cleared last, after GiveUp has run and the score screen has been asked for. The
    // director is optional throughout: without one the screens still change.
    if (director) director->ClearResource();
}

void PausePanel::OnMusicToggle() {
    // An image that is not set is passed as null, so the object is not taken from an empty
    // reference.
    SoundSwitch::Flip(SoundSwitch::Music, musicImageOn ? &musicImageOn->object() : nullptr,
                      musicImageOff ? &musicImageOff->object() : nullptr, 1);
}

void PausePanel::OnSoundToggle() {
    SoundSwitch::Flip(SoundSwitch::Sound, soundImageOn ? &soundImageOn->object() : nullptr,
                      soundImageOff ? &soundImageOff->object() : nullptr, 1);
}

}  // namespace devour
