/*
 * Flip derives the new state from the stored flag, updates the images, clicks if the switch went
 * on, sets the volume and stores the flag last.
 */
#include "ui/SoundSwitch.h"

#include "core/MusicNames.h"
#include "runtime/SceneObject.h"
#include "runtime/audio/AudioSource.h"
#include "services/AudioManager.h"
#include "services/DataSaveKeys.h"

namespace devour {

// Any kind other than Music is handled as Sound, here and in the methods below.
bool SoundSwitch::IsOn(Kind kind) {
    return kind == Music ? DataSaveKeys::IsMusicEnabled() : DataSaveKeys::IsSoundEnabled();
}

bool SoundSwitch::Flip(Kind kind, SceneObject* onImage, SceneObject* offImage, float volume) {
    const bool now = !IsOn(kind);
    if (onImage) onImage->SetActive(now);
    if (offImage) offImage->SetActive(!now);
    if (now) Click();
    SetVolume(kind, now, volume);
    if (kind == Music)
        DataSaveKeys::SetMusicEnabled(now);
    else
        DataSaveKeys::SetSoundEnabled(now);
    return now;
}

// Leaves the stored flag alone, so a caller can also use it to reapply a stored state. The caller
// supplies the volume each time, since switching off overwrites the source's with 0.
void SoundSwitch::SetVolume(Kind kind, bool on, float volume) {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    AudioSource* source =
        kind == Music ? audio->bgAudioSource.get() : audio->audioSourceEffect.get();
    if (source) source->SetVolume(on ? volume : 0);
}

void SoundSwitch::Click() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayAudioEffect(MusicNames::SOUND_BUTTON_CLICK, 0.3f);
}

}  // namespace devour
