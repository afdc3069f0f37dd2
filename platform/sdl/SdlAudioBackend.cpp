/*
 * Turns the game's group and clip ids into sounds on mixer channels, calling SDL2_mixer through
 * function pointers filled in at run time. LoadClip records a path and its length and hands out an
 * id; the samples are decoded by Chunk when Start first needs them. PlayOnce, PlayLooped and the
 * loops that waited for Open all end in Start, which picks a channel, notes its group and scale,
 * sets its volume and plays. Until Open succeeds the mixer pointers must not be called, so the
 * methods that use them check open_ first or are reached only through ones that do.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "platform/sdl/SharedLibrary.h"
#include "runtime/assets/AssetSource.h"

namespace devour {

namespace {
constexpr int kInitialChannels = 48;
constexpr int kMaxChannels = 256;
// The game's sounds are mono: a mono device holds them at half the memory of a stereo one.
constexpr int kDeviceChannels = 1;

// WAV numbers are little-endian, so the bytes are folded in from the last to the first, whatever
// the machine's own order: 44 AC 00 00 (hex) gives 0xAC44, which is 44100.
uint32_t Le(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

bool ReadBytes(SDL_RWops* in, void* to, size_t n) {
    return SDL_RWread(in, to, 1, n) == n;
}

// The length of a PCM WAV from its header alone. Other encodings are decoded by SDL to learn
// theirs. False when the bytes are not a readable WAV.

bool WavSeconds(std::span<const unsigned char> bytes, float& seconds) {
    const std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> file(
        SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose);
    SDL_RWops* in = file.get();
    unsigned char riff[12];
    if (!in || !ReadBytes(in, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    unsigned char head[8];
    // Walks the chunks, each an 8-byte head (4-byte name, 4-byte size) and its body, until the
    // sample data's size is known. The samples themselves are not read here.
    while (ReadBytes(in, head, sizeof head)) {
        const uint32_t size = Le(head + 4, 4);
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!ReadBytes(in, fmt, sizeof fmt)) return false;
            format = Le(fmt, 2);
            channels = Le(fmt + 2, 2);
            rate = Le(fmt + 4, 4);
            bits = Le(fmt + 14, 2);
            haveFormat = true;
            // Skips what is left of the format chunk beyond the 16 bytes read, plus the pad byte
            // that follows an odd-sized chunk: a size of 18 skips 2, a size of 16 skips nothing.
            SDL_RWseek(in, static_cast<Sint64>(size - 16 + (size & 1)), RW_SEEK_CUR);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) return false;
            const uint32_t frameBytes = channels * (bits / 8);
            constexpr uint32_t kPcm = 1, kExtensible = 0xFFFE;
            if ((format != kPcm && format != kExtensible) || frameBytes == 0 || rate == 0) break;
            // Mono 16-bit sound has 2 bytes a frame, so 88200 bytes at 44100 frames a second last
            // 1 second.
            seconds = static_cast<float>(static_cast<double>(size) / frameBytes / rate);
            return true;
        } else {
            SDL_RWseek(in, static_cast<Sint64>(size + (size & 1)), RW_SEEK_CUR);
        }
    }
    // Not plain PCM (or an odd header): let SDL decode it once.
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The chunk walk has moved the read position, and SDL's loader needs the file from its first
    // byte. The 0 passed to it leaves closing the stream to `file`.
    SDL_RWseek(in, 0, RW_SEEK_SET);
    if (!SDL_LoadWAV_RW(in, 0, &wav, &buffer, &length)) return false;
    // From here `length` and the format describe the decoded samples, not the encoded bytes in the
    // file.
    const int frameBytes = wav.channels * static_cast<int>(SDL_AUDIO_BITSIZE(wav.format) / 8);
    seconds = frameBytes > 0 && wav.freq > 0
                  ? static_cast<float>(length) / static_cast<float>(frameBytes * wav.freq)
                  : 0.0f;
    SDL_FreeWAV(buffer);
    return true;
}

}  // namespace

// The mixer's entry points as pointers. decltype takes each type from SDL_mixer's header without
// calling the function, so the signatures stay checked while nothing has to be linked.
struct SdlAudioBackend::Mixer {
    std::unique_ptr<SharedLibrary> library;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;

    // False, with the reason, when the library or one of its functions is missing.
    bool Load(std::string& error) {
        // The library object is kept even when loading failed, so a later call reports the same
        // result without searching again.
        if (!library) {
            // The Linux soname first, then the plain name Android's build gives the library.
            library = std::make_unique<SharedLibrary>(
                std::initializer_list<const char*>{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
            SharedLibrary& lib = *library;
            lib.Load(OpenAudio, "Mix_OpenAudio");
            lib.Load(CloseAudio, "Mix_CloseAudio");
            lib.Load(AllocateChannels, "Mix_AllocateChannels");
            lib.Load(LoadWAV_RW, "Mix_LoadWAV_RW");
            lib.Load(FreeChunk, "Mix_FreeChunk");
            lib.Load(PlayChannelTimed, "Mix_PlayChannelTimed");
            lib.Load(HaltChannel, "Mix_HaltChannel");
            lib.Load(Playing, "Mix_Playing");
            lib.Load(Volume, "Mix_Volume");
            lib.Load(Pause, "Mix_Pause");
            lib.Load(Resume, "Mix_Resume");
        }
        if (!library->ok()) error = library->error();
        return library->ok();
    }
};

SdlAudioBackend::SdlAudioBackend() : mix_(std::make_unique<Mixer>()) {}

int SdlAudioBackend::playingCount() const {
    return open_ ? mix_->Playing(-1) : 0;
}

int SdlAudioBackend::channelVolume(int channel) const {
    // A volume of -1 asks the mixer for the current value without changing it.
    return open_ ? mix_->Volume(channel, -1) : 0;
}

// Channels stop before their chunks are freed, and chunks are freed before the mixer closes. An
// unopened backend has nothing to undo, since chunks are only decoded once it is open. The
// function pointers stay usable throughout, because mix_ is destroyed after this body.
SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    for (Clip& c : clips_)
        if (c.chunk) mix_->FreeChunk(c.chunk);
    mix_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::mixerLoaded() const {
    return mix_->library != nullptr;
}

// Calling it again once open changes nothing and returns true. Each failure after the audio
// subsystem started shuts that subsystem again and leaves open_ false, so a later call starts from
// the beginning.
bool SdlAudioBackend::Open(std::string& error) {
    if (open_) return true;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // A device in the mixer's format is tried first, with SDL alone.
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = MIX_DEFAULT_FORMAT;
    want.channels = kDeviceChannels;
    want.samples = 1024;
    // Any format the device offers will do, because the probe only answers whether one opens. It
    // is closed again before the mixer opens the device for itself.
    const SDL_AudioDeviceID probe =
        SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (probe == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_CloseAudioDevice(probe);
    if (!mix_->Load(error)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (mix_->OpenAudio(44100, MIX_DEFAULT_FORMAT, kDeviceChannels, 1024) != 0) {
        // SDL2_mixer reports its errors through SDL's own error text.
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Must be set before the waiting loops are started below, as Start refuses while it is false.
    open_ = true;
    // Room for every channel it may grow to, so a burst of sounds in play allocates nothing.
    channels_.reserve(kMaxChannels);
    // Sized by the count the mixer reports, not the count asked for, so that an index in channels_
    // is also a mixer channel number.
    channels_.resize(static_cast<size_t>(mix_->AllocateChannels(kInitialChannels)));
    groupVolumes_.reserve(32);
    std::vector<PendingLoop> pending;
    pending.swap(pendingLoops_);
    for (const PendingLoop& p : pending) Start(p.group, p.clip, p.scale, true);
    return true;
}

// The id is the clip's index in clips_, which only grows, so ids stay valid for the backend's
// life. Loading the same path twice gives two ids, each with its own decoded chunk. A file that is
// missing or not a readable WAV gets no entry and returns a default AudioClipData.
AudioClipData SdlAudioBackend::LoadClip(const std::string& path, const AssetSource& source) {
    const std::optional<AssetBytes> wav = source.Map(path);
    float seconds = 0;
    if (!wav || !WavSeconds(wav->bytes(), seconds)) return {};
    clips_.push_back({path, &source, nullptr, false});
    return {static_cast<int>(clips_.size()) - 1, seconds};
}

int SdlAudioBackend::loadedClipCount() const {
    int n = 0;
    for (const Clip& c : clips_) n += c.chunk != nullptr;
    return n;
}

// Needs a valid clip id and an open mixer, both checked by Start. The decoded chunk is kept until
// the destructor, so later plays of the clip skip the file.
Mix_Chunk* SdlAudioBackend::Chunk(int clip) {
    Clip& c = clips_[static_cast<size_t>(clip)];
    if (!c.chunk && !c.failed) {
        // The mixer decodes into a buffer of its own: the file's bytes are needed only here.
        const std::optional<AssetBytes> wav = c.source->Map(c.path);
        if (wav)
            c.chunk = mix_->LoadWAV_RW(
                SDL_RWFromConstMem(wav->bytes().data(), static_cast<int>(wav->size())), 1);
        c.failed = c.chunk == nullptr;
    }
    return c.chunk;
}

float SdlAudioBackend::GroupVolume(int group) const {
    if (group < 0 || group >= static_cast<int>(groupVolumes_.size())) return 1.0f;
    return groupVolumes_[static_cast<size_t>(group)];
}

// Clamps the product, not its factors, so a scale above 1 can offset a quiet group: 0.5 * 1.5 =
// 0.75 gives 96 of 128, while 1 * 1.5 is held at 128.
void SdlAudioBackend::ApplyVolume(int channel) {
    const Channel& c = channels_[static_cast<size_t>(channel)];
    const float v = GroupVolume(c.group) * c.scale;
    const float clamped = v < 0 ? 0 : v > 1 ? 1 : v;
    mix_->Volume(channel, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
}

// Returns the channel the sound plays on, or -1 when it cannot play. The chunk is fetched before a
// channel is chosen, so an unreadable clip never takes one.
int SdlAudioBackend::Start(int group, int clip, float volumeScale, bool looped) {
    if (!open_ || clip < 0 || clip >= static_cast<int>(clips_.size())) return -1;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return -1;
    // A free channel, its volume set before the sound starts.
    int ch = -1;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
        if (!mix_->Playing(i)) {
            ch = i;
            break;
        }
    if (ch < 0 && static_cast<int>(channels_.size()) < kMaxChannels) {
        // Every channel busy: grow rather than cut a sound off.
        const int before = static_cast<int>(channels_.size());
        channels_.resize(static_cast<size_t>(mix_->AllocateChannels(before * 2)));
        // The old count is the index of the first new channel: with 48 busy the mixer is asked for
        // 96 and the sound goes to channel 48. If the mixer adds none, this sound is dropped.
        ch = before < static_cast<int>(channels_.size()) ? before : -1;
    }
    if (ch < 0) return -1;
    // Written before ApplyVolume, which reads the group and scale from this entry. It also
    // replaces what a finished sound left behind.
    channels_[static_cast<size_t>(ch)] = {group, volumeScale, looped};
    ApplyVolume(ch);
    // Loop count -1 repeats until halted and 0 plays once; the last -1 sets no time limit.
    return mix_->PlayChannelTimed(ch, chunk, looped ? -1 : 0, -1);
}

// Before the device is open a one-shot is simply lost, unlike a loop, which waits for Open.
void SdlAudioBackend::PlayOnce(int group, int clip, float volumeScale) {
    Start(group, clip, volumeScale, false);
}

// A group has one loop at a time: a new one replaces the old, whether that is playing or still
// waiting for the device. The group's one-shots play on.
void SdlAudioBackend::PlayLooped(int group, int clip, float volumeScale) {
    if (!open_) {
        std::erase_if(pendingLoops_, [&](const PendingLoop& p) { return p.group == group; });
        pendingLoops_.push_back({group, clip, volumeScale});
        return;
    }
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        Channel& c = channels_[static_cast<size_t>(i)];
        if (c.group == group && c.looped) {
            mix_->HaltChannel(i);
            c = {};
        }
    }
    Start(group, clip, volumeScale, true);
}

// Ends the group's loops and one-shots alike. While the device is shut it withdraws the waiting
// loop, so Open will not start it.
void SdlAudioBackend::Stop(int group) {
    if (!open_) {
        std::erase_if(pendingLoops_, [&](const PendingLoop& p) { return p.group == group; });
        return;
    }
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
        if (channels_[static_cast<size_t>(i)].group == group) {
            mix_->HaltChannel(i);
            // Clearing the entry detaches the channel from the group, so later volume changes pass
            // it by.
            channels_[static_cast<size_t>(i)] = {};
        }
}

// Remembered even while the device is shut, so loops started by Open get the right volume. Groups
// below a new highest id are filled in at 1: setting group 5 first gives 0 to 4 full volume.
// Negative ids are ignored.
void SdlAudioBackend::SetGroupVolume(int group, float volume) {
    if (group < 0) return;
    if (group >= static_cast<int>(groupVolumes_.size()))
        groupVolumes_.resize(static_cast<size_t>(group) + 1, 1.0f);
    groupVolumes_[static_cast<size_t>(group)] = volume;
    if (!open_) return;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
        if (channels_[static_cast<size_t>(i)].group == group) ApplyVolume(i);
}

void SdlAudioBackend::SetPaused(bool paused) {
    if (!open_) return;
    if (paused)
        mix_->Pause(-1);
    else
        mix_->Resume(-1);
}

}  // namespace devour
