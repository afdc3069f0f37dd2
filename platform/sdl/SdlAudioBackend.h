#pragma once
// Sound through SDL2_mixer: every sound plays on a mixer channel (48 to start, more when all
// are busy) so one-shots overlap; a channel remembers the group that started it, so a group's
// volume and Stop reach its sounds at once. Looped sounds loop on a channel of their own.
//
// Clips are read when first played: loading only reads a file's header for its length, so start-up
// reads no sound data and the game holds only the sounds it has used. The device may be opened
// late (the app opens it after the first frame is drawn); a loop asked for before is started
// then. Open() fails when there is no sound device; the app then runs silent (see SdlApp).
// SDL2_mixer itself (and the codec libraries it brings) is opened with the device, not linked,
// so the game's start does not wait for it, and only once a device is known to open: a machine
// without one never maps its megabytes of code.
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/AudioBackend.h"

struct Mix_Chunk;

namespace devour {

class SdlAudioBackend : public AudioBackend {
  public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the device. False (with the reason in `error`) when there is none.
    bool Open(std::string& error);
    bool isOpen() const { return open_; }
    // Whether Open() was called, whatever it answered.
    bool openTried() const { return tried_; }
    // Whether SDL2_mixer was loaded (a device opened, or was about to).
    bool mixerLoaded() const;

    AudioClipData LoadClip(const std::string& path, const AssetSource& source) override;
    void PlayOnce(int group, int clip, float volumeScale) override;
    void PlayLooped(int group, int clip, float volumeScale) override;
    void Stop(int group) override;
    void SetGroupVolume(int group, float volume) override;
    void SetPaused(bool paused) override;

    int channelCount() const { return static_cast<int>(channels_.size()); }
    // Clips read into memory so far.
    int loadedClipCount() const;
    // Sounds playing now, and one mixer channel's volume (0..128); 0 while the device is shut.
    int playingCount() const;
    int channelVolume(int channel) const;

  private:
    struct Channel {
        int group = -1;
        float scale = 1;
        bool looped = false;
    };
    struct Clip {
        std::string path;
        const AssetSource* source = nullptr;  // outlives the backend (AudioBackend::LoadClip)
        Mix_Chunk* chunk = nullptr;
        bool failed = false;  // unreadable when first played: not tried again
    };
    struct PendingLoop {
        int group = -1;
        int clip = -1;
        float scale = 1;
    };
    int Start(int group, int clip, float volumeScale, bool looped);
    Mix_Chunk* Chunk(int clip);
    float GroupVolume(int group) const;
    void ApplyVolume(int channel);

    struct Mixer;  // SDL2_mixer's functions, opened with the device
    std::unique_ptr<Mixer> mix_;
    bool open_ = false;
    bool tried_ = false;
    std::vector<Clip> clips_;
    std::vector<PendingLoop> pendingLoops_;  // asked for before the device opened
    std::vector<Channel> channels_;
    std::vector<float> groupVolumes_;  // by group id; 1 until set
};

}  // namespace devour
