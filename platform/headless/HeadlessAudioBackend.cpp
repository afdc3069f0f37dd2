/*
 * Stands in for a sound device: LoadClip measures a WAV from its header and hands out an index
 * into clipNames_ as the clip's id, and the play, stop, volume and pause calls go through Record
 * into one bounded event list. Each group's current loop and volume are kept apart in maps, so
 * they outlast dropped or cleared events.
 */
#include "platform/headless/HeadlessAudioBackend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "runtime/assets/AssetSource.h"

namespace devour {

namespace {
// Built byte by byte, so neither the machine's byte order nor the alignment of p matters; four
// bytes must be readable.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
}  // namespace

double HeadlessAudioBackend::WavSeconds(std::span<const unsigned char> wav) {
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 ||
        std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        return -1;
    uint32_t byteRate = 0;
    bool haveFormat = false;
    // Chunks start after the 12-byte RIFF header. The checks below keep at from passing
    // wav.size(), so the unsigned subtraction cannot wrap.
    size_t at = 12;
    for (;;) {
        if (wav.size() - at < 8) return -1;
        const unsigned char* head = wav.data() + at;
        const uint32_t size = Le32(head + 4);
        at += 8;
        const size_t available = wav.size() - at;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) return -1;
            const unsigned char* fmt = wav.data() + at;
            const uint16_t format = Le16(fmt);
            const uint16_t channels = Le16(fmt + 2);
            const uint32_t rate = Le32(fmt + 4);
            const uint16_t bits = Le16(fmt + 14);
            // PCM, or the extensible header that wraps it.
            if ((format != 1 && format != 0xFFFE) || channels == 0 || rate == 0 || bits == 0)
                return -1;
            // Bits round up to whole bytes: 44100 Hz, 2 channels and 16 bits give 44100 * 2 * 2 =
            // 176400 bytes a second.
            byteRate = rate * channels * ((bits + 7u) / 8u);
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) return -1;
            // A file cut short holds less sound than its header claims.
            const uint64_t bytes = std::min<uint64_t>(size, available);
            return static_cast<double>(bytes) / byteRate;
        }
        // Chunks are padded to an even length, so a size of 5 skips 6 bytes. The sum is 64-bit, so
        // the largest size cannot wrap to 0.
        const uint64_t skip = uint64_t{size} + (size & 1);
        if (skip > available) return -1;
        at += static_cast<size_t>(skip);
    }
}

AudioClipData HeadlessAudioBackend::LoadClip(const std::string& path, const AssetSource& source) {
    const std::optional<AssetBytes> wav = source.Map(path);
    const double seconds = wav ? WavSeconds(wav->bytes()) : -1;
    // A file that cannot be mapped and a bad header both end here, before a name is added, so
    // failures use up no id.
    if (seconds < 0) return {};
    const size_t slash = path.rfind('/') + 1;  // npos + 1 == 0
    const size_t dot = path.rfind('.');
    // "sounds/click.wav" gives slash 7, dot 12 and the name "click"; a dot before the last slash
    // belongs to a folder and is ignored.
    clipNames_.push_back(path.substr(
        slash, dot == std::string::npos || dot < slash ? std::string::npos : dot - slash));
    return {static_cast<int>(clipNames_.size()) - 1, static_cast<float>(seconds)};
}

void HeadlessAudioBackend::Record(AudioEvent::Kind kind, int group, int clip, float volume) {
    // Dropping half at once spreads the cost of shifting the rest over the next 4096 records.
    if (events_.size() >= kKeptEvents)
        events_.erase(events_.begin(), events_.begin() + kKeptEvents / 2);
    events_.push_back({kind, group, clip, volume, groupVolume(group)});
}

void HeadlessAudioBackend::PlayOnce(int group, int clip, float volumeScale) {
    Record(AudioEvent::Kind::PlayOnce, group, clip, volumeScale);
}

void HeadlessAudioBackend::PlayLooped(int group, int clip, float volumeScale) {
    looping_[group] = clip;
    Record(AudioEvent::Kind::PlayLooped, group, clip, volumeScale);
}

void HeadlessAudioBackend::Stop(int group) {
    // The group's entry stays (as none), so its next loop takes no new map node.
    if (auto it = looping_.find(group); it != looping_.end()) it->second = -1;
    Record(AudioEvent::Kind::Stop, group, -1, 0);
}

void HeadlessAudioBackend::SetGroupVolume(int group, float volume) {
    // Stored before recording, so the event's groupVolume already holds the new value.
    volumes_[group] = volume;
    Record(AudioEvent::Kind::SetVolume, group, -1, volume);
}

void HeadlessAudioBackend::SetPaused(bool paused) {
    Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, -1, -1, 0);
}

std::string HeadlessAudioBackend::ClipName(int clip) const {
    if (clip < 0 || clip >= static_cast<int>(clipNames_.size())) return {};
    return clipNames_[static_cast<size_t>(clip)];
}

// Compares names, not ids, so clips with the same file name from different folders count together.
int HeadlessAudioBackend::CountPlays(std::string_view clipName) const {
    int n = 0;
    for (const AudioEvent& e : events_)
        if ((e.kind == AudioEvent::Kind::PlayOnce || e.kind == AudioEvent::Kind::PlayLooped) &&
            ClipName(e.clip) == clipName)
            ++n;
    return n;
}

float HeadlessAudioBackend::groupVolume(int group) const {
    auto it = volumes_.find(group);
    return it == volumes_.end() ? 1.0f : it->second;
}

int HeadlessAudioBackend::loopingClip(int group) const {
    auto it = looping_.find(group);
    return it == looping_.end() ? -1 : it->second;
}

}  // namespace devour
