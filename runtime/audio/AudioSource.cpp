/*
 * Plays clips on a channel group that is claimed only when the first sound needs it. Backend()
 * takes the group and pushes the stored volume to it at once, so settings made earlier still
 * apply. The backend is looked up on every use; without one, sounds are dropped but volume and
 * mute are remembered.
 */
#include "runtime/audio/AudioSource.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/audio/AudioSystem.h"

namespace devour {

AudioBackend* AudioSource::Backend() {
    AudioSystem& audio = engine().Use<AudioSystem>();
    AudioBackend* backend = audio.backend();
    if (backend && group_ < 0) {
        group_ = audio.NewGroup();
        backend->SetGroupVolume(group_, mute_ ? 0 : volume_);
    }
    return backend;
}

void AudioSource::PushVolume() {
    if (group_ < 0) return;  // nothing played yet: the volume goes with the first sound
    if (AudioBackend* b = Backend()) b->SetGroupVolume(group_, mute_ ? 0 : volume_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushVolume();
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioBackend* b = Backend();
    if (!b) return;
    if (loop) {
        // The scale is 1 because the group already carries the volume; passing volume_ too would
        // turn 0.3 into 0.09.
        b->PlayLooped(group_, clip->backendId(), 1);
        looping_ = true;
    } else {
        b->PlayOnce(group_, clip->backendId(), 1);
    }
}

void AudioSource::Stop() {
    // Cleared before the group check, so isPlaying() is false after every Stop.
    looping_ = false;
    if (group_ < 0) return;
    if (AudioBackend* b = Backend()) b->Stop(group_);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    if (AudioBackend* b = Backend()) b->PlayOnce(group_, oneShot->backendId(), volumeScale);
}

void AudioSource::OnEnabled() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisabled() {
    Stop();
}

}  // namespace devour
