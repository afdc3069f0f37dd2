/*
 * Plays the game's music and sound effects through two audio sources found on its own object. On
 * creation it claims the engine's slot, indexes the clips by name and assigns the sources; on the
 * first frame it applies the saved settings. Later calls look clips up by name and do nothing if
 * the clip or source is absent.
 */
#include "services/AudioManager.h"

#include "runtime/Engine.h"
#include "runtime/audio/AudioSystem.h"
#include "services/DataSaveKeys.h"
#include "services/DataSaveManager.h"

namespace devour {

namespace {
constexpr std::string_view kClipFolder = "AudioClip";
constexpr float kRepeatGuardSeconds = 0.02f;
}  // namespace

AudioManager* AudioManager::Instance() {
    return Engine::CurrentInstance<AudioManager>();
}

AudioManager::~AudioManager() {
    engine().slots().Release(this);
}

void AudioManager::OnCreated() {
    // One manager per engine: a later one destroys its object and returns before loading clips or
    // touching sources, leaving the first in charge.
    if (AudioManager* instance = engine().slots().Get<AudioManager*>();
        instance && instance != this) {
        object().Destroy();
        engine().log().Warning("AudioManager instance already exists, destroying duplicate.");
        return;
    }
    engine().slots().Get<AudioManager*>() = this;
    _soundDictionary.clear();
    const std::vector<const AudioClip*> clips = engine().Use<AudioSystem>().LoadFolder(kClipFolder);
    engine().log().Info("AudioManager loaded " + std::to_string(clips.size()) + " audio clips");

    // The order of the components decides their roles: the first source is music, the second
    // effects. With fewer than two the error is logged and creation goes on, so the other methods
    // check their source before use.
    audioSources.clear();
    for (int i = 0; i < object().componentCount(); ++i)
        if (auto* source = ComponentCast<AudioSource>(object().GetComponentAt(i)))
            audioSources.emplace_back(source);
    if (audioSources.size() >= 1) bgAudioSource = audioSources[0];
    if (audioSources.size() >= 2) audioSourceEffect = audioSources[1];
    if (audioSources.size() < 2)
        engine().log().Error(
            "AudioManager needs two audio sources on its object (music, effects); "
            "found " +
            std::to_string(audioSources.size()));

    // The map holds pointers, not copies, so the clips must outlive it. If two clips share a name,
    // the later one wins.
    for (const AudioClip* clip : clips) _soundDictionary[clip->name()] = clip;
}

void AudioManager::OnFirstFrame() {
    InitAudio();
}

void AudioManager::InitAudio() {
    // An absent setting leaves the volume the scene gave the source.
    if (DataSaveManager::HasKey(DataSaveKeys::MUSIC_ENABLED) && bgAudioSource)
        bgAudioSource->SetVolume(DataSaveManager::GetBool(DataSaveKeys::MUSIC_ENABLED, false) ? 1
                                                                                              : 0);
    if (DataSaveManager::HasKey(DataSaveKeys::SOUND_ENABLED) && audioSourceEffect)
        audioSourceEffect->SetVolume(
            DataSaveManager::GetBool(DataSaveKeys::SOUND_ENABLED, false) ? 1 : 0);
}

const AudioClip* AudioManager::FindClip(std::string_view name) const {
    auto it = _soundDictionary.find(name);
    return it == _soundDictionary.end() ? nullptr : it->second;
}

void AudioManager::PlayAudioEffect(std::string_view audioEffectName, float volume) {
    if (!DataSaveKeys::IsSoundEnabled()) return;
    const float t = static_cast<float>(engine().time().time);
    // Drops the same effect repeated within 0.02 s. After a play at 1.000 a repeat at 1.015 is
    // dropped and one at 1.030 plays, because a dropped call does not move the stored time. Only
    // the last name is kept, so A, B, A in quick succession all pass.
    if (audioEffectName == lastEffectName && t - lastPlayTime < kRepeatGuardSeconds) return;
    lastPlayTime = t;
    lastEffectName.assign(audioEffectName);
    const AudioClip* clip = FindClip(audioEffectName);
    if (!clip || !audioSourceEffect) return;
    audioSourceEffect->SetVolume(volume);
    audioSourceEffect->PlayOneShot(clip);
}

void AudioManager::StopBGaudio() {
    if (bgAudioSource) bgAudioSource->Stop();
}

void AudioManager::PlayBGaudio(std::string_view audioName, bool isLoop, float volume) {
    const AudioClip* clip = FindClip(audioName);
    if (!clip || !bgAudioSource) return;
    // The volume is set before the early return below, so asking again for the running tune still
    // updates its loudness. With music off the clip plays at volume 0.
    AudioSource& music = *bgAudioSource;
    // The music setting keeps its word: a source it silenced stays silent.
    music.SetVolume(DataSaveKeys::IsMusicEnabled() ? volume : 0);
    // Showing the home screen again must not restart the tune that is already looping.
    if (isLoop && music.isPlaying() && music.clip == clip) return;
    music.clip = clip;
    music.loop = isLoop;
    music.Play();
}

}  // namespace devour
