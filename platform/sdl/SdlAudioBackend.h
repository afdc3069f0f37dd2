#pragma once
// Sound through SDL2_mixer: every sound plays on a mixer channel (48 to start, more when all
// are busy) so one-shots overlap; a channel remembers the group that started it, so a group's
// volume and Stop reach its sounds at once. Looped sounds loop on a channel of their own.
//
// Open() fails when there is no sound device; the app then runs silent (see SdlApp).
#include <string>
#include <vector>

#include "runtime/audio/AudioBackend.h"

struct Mix_Chunk;

namespace devour {

class SdlAudioBackend : public AudioBackend {
  public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the device. False (with the reason in `error`) when there is none.
    bool Open(std::string& error);

    AudioClipData LoadClip(const std::string& path) override;
    void PlayOnce(int group, int clip, float volumeScale) override;
    void PlayLooped(int group, int clip, float volumeScale) override;
    void Stop(int group) override;
    void SetGroupVolume(int group, float volume) override;
    void SetPaused(bool paused) override;

    int channelCount() const { return static_cast<int>(channels_.size()); }

  private:
    struct Channel {
        int group = -1;
        float scale = 1;
        bool looped = false;
    };
    int Start(int group, int clip, float volumeScale, bool looped);
    float GroupVolume(int group) const;
    void ApplyVolume(int channel);

    bool open_ = false;
    std::vector<Mix_Chunk*> clips_;
    std::vector<Channel> channels_;
    std::vector<float> groupVolumes_;  // by group id; 1 until set
};

}  // namespace devour
