#pragma once
// The game's one sound player: background music on the first audio source of its object,
// effects on the second, clips by asset name from the "AudioClip" folder.
//
//   AudioManager::Instance()->PlayAudioEffect(MusicNames::SOUND_BUTTON_CLICK, 0.3f);
//
// The sound setting decides whether effects play; the music and sound settings, when stored,
// set the two sources' volumes before the first frame. The same effect asked for twice within
// 20 ms of game time plays once.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"

namespace devour {

class AudioManager : public Component {
  public:
    ~AudioManager() override;

    static AudioManager* Instance();  // the one of the engine this code runs in

    void PlayAudioEffect(std::string_view audioEffectName, float volume = 0.3f);
    // BGaudio: the background music.
    void StopBGaudio();
    // Plays the named clip on the music source (looped when isLoop), at `volume` while the
    // music setting is on; with the setting off the source stays silent.
    void PlayBGaudio(std::string_view audioName, bool isLoop = true, float volume = 1);

    // The two sources, taken from the object's audio sources at creation. The settings screen
    // sets their volumes directly.
    Ref<AudioSource> bgAudioSource;
    Ref<AudioSource> audioSourceEffect;

    const AudioClip* FindClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(_soundDictionary.size()); }

  protected:
    void OnCreated() override;
    void OnFirstFrame() override;  // InitAudio

  private:
    void InitAudio();

    std::map<std::string, const AudioClip*, std::less<>> _soundDictionary;
    std::vector<Ref<AudioSource>> audioSources;
    float lastPlayTime = 0;
    std::string lastEffectName;
};

}  // namespace devour
