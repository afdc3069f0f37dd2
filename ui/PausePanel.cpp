#include "ui/PausePanel.h"

#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "core/MusicNames.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "services/AudioManager.h"
#include "services/DataSaveKeys.h"
#include "services/EventHandler.h"
#include "ui/UIManager.h"

namespace devour {

namespace {

void Show(const Ref<Image>& image, bool active) {
    if (image) image->object().SetActive(active);
}

}  // namespace

void PausePanel::OnCreated() {
    Ref<PausePanel> self(this);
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
    const bool music = DataSaveKeys::IsMusicEnabled();
    const bool sound = DataSaveKeys::IsSoundEnabled();
    Show(musicImageOn, music);
    Show(musicImageOff, !music);
    Show(soundImageOn, sound);
    Show(soundImageOff, !sound);
}

void PausePanel::PlayClick() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayAudioEffect(MusicNames::SOUND_BUTTON_CLICK, 0.3f);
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
    game->ResumeGame(true);  // time runs again and this screen goes
    DevouringController* director = DevouringController::Instance();
    if (director) director->GiveUp();
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBGaudio();
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideGamePanel();
        ui->ShowScorePanel();
    }
    if (director) director->ClearResource();
}

void PausePanel::OnMusicToggle() {
    const bool now = !DataSaveKeys::IsMusicEnabled();
    Show(musicImageOn, now);
    Show(musicImageOff, !now);
    if (now) PlayClick();
    AudioManager* audio = AudioManager::Instance();
    if (audio && audio->bgAudioSource) audio->bgAudioSource->SetVolume(now ? 1.0f : 0.0f);
    DataSaveKeys::SetMusicEnabled(now);
}

void PausePanel::OnSoundToggle() {
    const bool now = !DataSaveKeys::IsSoundEnabled();
    Show(soundImageOn, now);
    Show(soundImageOff, !now);
    // Asked for while the flag still reads off, so switching sound on is itself silent.
    if (now) PlayClick();
    AudioManager* audio = AudioManager::Instance();
    if (audio && audio->audioSourceEffect) audio->audioSourceEffect->SetVolume(now ? 1.0f : 0.0f);
    DataSaveKeys::SetSoundEnabled(now);
}

}  // namespace devour
