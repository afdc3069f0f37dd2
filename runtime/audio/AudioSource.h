#pragma once
// A sound player on a scene object: a volume, a mute switch, a clip that Play starts (looped
// when `loop` is set), and one-shots that overlap whatever it plays already.
//
//   auto& src = obj.AddComponent<AudioSource>();
//   src.SetVolume(0.3f);
//   src.PlayOneShot(clip, 1.0f);     // at volume 0.3 x 1.0
//
// Volume and mute apply at once to every sound the source is playing. Disabling the source
// stops it; a disabled source plays nothing.
#include "runtime/Component.h"
#include "runtime/audio/AudioClip.h"

namespace devour {

class AudioBackend;

class AudioSource : public Component {
  public:
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    const AudioClip* clip = nullptr;  // the clip Play starts
    bool loop = false;
    bool playOnAwake = false;  // Play when the source is enabled

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
    // Whether a looped clip started by Play is running.
    bool isPlaying() const { return looping_; }

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    AudioBackend* Backend();
    void PushVolume();

    float volume_ = 1;
    bool mute_ = false;
    bool looping_ = false;
    int group_ = -1;
};

}  // namespace devour
