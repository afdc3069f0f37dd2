#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace devour {

namespace {
constexpr int kInitialChannels = 48;
constexpr int kMaxChannels = 256;
}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : clips_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)));
    groupVolumes_.reserve(32);
    return true;
}

AudioClipData SdlAudioBackend::LoadClip(const std::string& path) {
    if (!open_) {
        // Silent: clips still load (their lengths matter to the game), nothing plays.
        SDL_AudioSpec wav;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) return {};
        const int frameBytes = wav.channels * static_cast<int>(SDL_AUDIO_BITSIZE(wav.format) / 8);
        const float seconds =
            frameBytes > 0 && wav.freq > 0
                ? static_cast<float>(length) / static_cast<float>(frameBytes * wav.freq)
                : 0.0f;
        SDL_FreeWAV(buffer);
        clips_.push_back(nullptr);
        return {static_cast<int>(clips_.size()) - 1, seconds};
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return {};
    int freq = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&freq, &format, &channels);
    const int bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    const float seconds =
        bytesPerFrame > 0 && freq > 0
            ? static_cast<float>(chunk->alen) / static_cast<float>(bytesPerFrame * freq)
            : 0.0f;
    clips_.push_back(chunk);
    return {static_cast<int>(clips_.size()) - 1, seconds};
}

float SdlAudioBackend::GroupVolume(int group) const {
    if (group < 0 || group >= static_cast<int>(groupVolumes_.size())) return 1.0f;
    return groupVolumes_[static_cast<size_t>(group)];
}

void SdlAudioBackend::ApplyVolume(int channel) {
    const Channel& c = channels_[static_cast<size_t>(channel)];
    const float v = GroupVolume(c.group) * c.scale;
    const float clamped = v < 0 ? 0 : v > 1 ? 1 : v;
    Mix_Volume(channel, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
}

int SdlAudioBackend::Start(int group, int clip, float volumeScale, bool looped) {
    if (!open_ || clip < 0 || clip >= static_cast<int>(clips_.size())) return -1;
    Mix_Chunk* chunk = clips_[static_cast<size_t>(clip)];
    if (!chunk) return -1;
    // A free channel, its volume set before the sound starts.
    int ch = -1;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
        if (!Mix_Playing(i)) {
            ch = i;
            break;
        }
    if (ch < 0 && static_cast<int>(channels_.size()) < kMaxChannels) {
        // Every channel busy: grow rather than cut a sound off.
        const int before = static_cast<int>(channels_.size());
        channels_.resize(static_cast<size_t>(Mix_AllocateChannels(before * 2)));
        ch = before < static_cast<int>(channels_.size()) ? before : -1;
    }
    if (ch < 0) return -1;
    channels_[static_cast<size_t>(ch)] = {group, volumeScale, looped};
    ApplyVolume(ch);
    return Mix_PlayChannel(ch, chunk, looped ? -1 : 0);
}

void SdlAudioBackend::PlayOnce(int group, int clip, float volumeScale) {
    Start(group, clip, volumeScale, false);
}

void SdlAudioBackend::PlayLooped(int group, int clip, float volumeScale) {
    if (!open_) return;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        Channel& c = channels_[static_cast<size_t>(i)];
        if (c.group == group && c.looped) {
            Mix_HaltChannel(i);
            c = {};
        }
    }
    Start(group, clip, volumeScale, true);
}

void SdlAudioBackend::Stop(int group) {
    if (!open_) return;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
        if (channels_[static_cast<size_t>(i)].group == group) {
            Mix_HaltChannel(i);
            channels_[static_cast<size_t>(i)] = {};
        }
}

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
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace devour
