#pragma once
// The sound backend without a sound device: reads WAV headers for the clips' lengths and
// records the latest plays, stops and volume changes, so tests and the automatic player can
// read what would have been heard.
//
//   auto backend = std::make_unique<HeadlessAudioBackend>();
//   HeadlessAudioBackend* heard = backend.get();
//   engine.Use<AudioSystem>().SetBackend(std::move(backend));
//   ... heard->events(), heard->CountPlays("button_click"), heard->groupVolume(0)
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/audio/AudioBackend.h"

namespace devour {

struct AudioEvent {
    enum class Kind { PlayOnce, PlayLooped, Stop, SetVolume, Pause, Resume };
    Kind kind;
    int group = -1;
    int clip = -1;          // plays only
    float volume = 0;       // plays: the volume scale; SetVolume: the group's new volume
    float groupVolume = 0;  // plays: the group's volume when the sound started
};

class HeadlessAudioBackend : public AudioBackend {
  public:
    // The events kept: the latest of them. An hour of headless play records millions, so the
    // older half goes when the room is full, and recording never allocates after the start.
    static constexpr size_t kKeptEvents = 8192;
    HeadlessAudioBackend() { events_.reserve(kKeptEvents); }
    AudioClipData LoadClip(const std::string& path, const AssetSource& source) override;
    void PlayOnce(int group, int clip, float volumeScale) override;
    void PlayLooped(int group, int clip, float volumeScale) override;
    void Stop(int group) override;
    void SetGroupVolume(int group, float volume) override;
    void SetPaused(bool paused) override;

    // The latest events (at most kKeptEvents), oldest first.
    const std::vector<AudioEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Name of a loaded clip (file name without extension); empty for an unknown id.
    std::string ClipName(int clip) const;
    // Plays (once or looped) of the clip with this name among the events kept since the last
    // ClearEvents.
    int CountPlays(std::string_view clipName) const;
    float groupVolume(int group) const;
    // The looped clip a group plays now, or -1.
    int loopingClip(int group) const;

    // Length in seconds of a 16-bit PCM WAV file's sound data; negative when it is no WAV.
    static double WavSeconds(std::span<const unsigned char> wav);

  private:
    void Record(AudioEvent::Kind kind, int group, int clip, float volume);
    std::vector<std::string> clipNames_;
    std::vector<AudioEvent> events_;
    std::map<int, float> volumes_;
    std::map<int, int> looping_;
};

}  // namespace devour
