#pragma once
// What the runtime needs from a sound device. The audio system (runtime/audio/AudioSystem.h)
// owns one backend: SDL2_mixer on the desktop, a recording one when headless.
//
// Sounds play on channel groups: every AudioSource owns one group, so its volume, mute and
// Stop reach every sound it started. A group's volume is the effective volume of its source
// (0 while muted); a sound plays at the group's volume times its own volume scale, and later
// SetGroupVolume calls apply to sounds still playing, as a source's volume does.
#include <string>

namespace devour {

class AssetSource;

// A loaded clip as the backend knows it. id < 0: loading failed.
struct AudioClipData {
    int id = -1;
    float durationSeconds = 0;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Loads one clip file (16-bit PCM WAV) from `source`, which outlives the backend. A file
    // that cannot be read gives id -1; the backend logs nothing, the caller does.
    virtual AudioClipData LoadClip(const std::string& path, const AssetSource& source) = 0;

    // Plays `clip` once on `group`, overlapping whatever the group plays already.
    virtual void PlayOnce(int group, int clip, float volumeScale) = 0;
    // Plays `clip` looped on `group`, replacing the group's previous looped sound (one-shots of
    // the group keep playing).
    virtual void PlayLooped(int group, int clip, float volumeScale) = 0;
    // Stops every sound of `group`, looped and one-shot.
    virtual void Stop(int group) = 0;
    // Sets the group's volume (0..1) for sounds playing now and later.
    virtual void SetGroupVolume(int group, float volume) = 0;

    // Whole-device pause while the app is in the background. Optional.
    virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace devour
