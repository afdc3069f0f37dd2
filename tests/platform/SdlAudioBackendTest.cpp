// Sound through SDL2_mixer on SDL's dummy audio driver: overlapping one-shots get channels of
// their own, volumes reach playing sounds at once, Stop ends a group's sounds.
#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/TestWav.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/SdlAudioBackend.h"
#include "runtime/assets/FolderAssetSource.h"

using namespace devour;

namespace {

// Four seconds of a quiet 440 Hz-ish square wave, 16-bit mono 44.1 kHz: long enough that no
// one-shot ends while a test on a busy machine still counts it.
// Named after the test and the process: tests run side by side, and clips are read only when
// first played, so a shared file removed by one test would vanish under another.
std::filesystem::path TestFile(const char* extension) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() /
           ("devour_audio_" + std::string(test ? test->name() : "test") + "_" +
            std::to_string(::getpid()) + extension);
}

std::filesystem::path WriteWav() {
    const auto path = TestFile(".wav");
    const uint32_t samples = 4 * 44100;
    std::vector<int16_t> data(samples);
    for (uint32_t i = 0; i < samples; ++i) data[i] = (i / 50) % 2 ? 2000 : -2000;
    test::WriteTestWav(path, {.dataBytes = samples * 2, .samples = std::move(data)});
    return path;
}

TEST(SdlAudioBackend, OneShotsOverlapAndGroupsControlTheirSounds) {
    const FolderAssetSource files;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto wav = WriteWav();
    SdlAudioBackend audio;
    std::string error;
    ASSERT_TRUE(audio.Open(error)) << error;
    const AudioClipData clip = audio.LoadClip(wav.string(), files);
    ASSERT_GE(clip.id, 0);
    EXPECT_NEAR(clip.durationSeconds, 4.0f, 0.01f);
    EXPECT_LT(audio.LoadClip("/nonexistent.wav", files).id, 0);

    const int effects = 1, music = 0;
    audio.SetGroupVolume(effects, 0.5f);
    for (int i = 0; i < 60; ++i) audio.PlayOnce(effects, clip.id, 1.0f);  // more than 48
    audio.PlayLooped(music, clip.id, 1.0f);
    EXPECT_EQ(audio.playingCount(), 61);
    EXPECT_GE(audio.channelCount(), 61);
    EXPECT_EQ(audio.channelVolume(0), 128 / 2);  // the first one-shot, half volume

    audio.SetGroupVolume(effects, 0.0f);  // applies to the sounds already playing
    EXPECT_EQ(audio.channelVolume(0), 0);
    audio.PlayLooped(music, clip.id, 0.3f);  // replaces the group's loop
    EXPECT_EQ(audio.playingCount(), 61);
    audio.Stop(effects);
    EXPECT_EQ(audio.playingCount(), 1);
    audio.Stop(music);
    EXPECT_EQ(audio.playingCount(), 0);
    std::filesystem::remove(wav);
}

TEST(SdlAudioBackend, ClipsAreReadWhenFirstPlayedAndEarlyLoopsStartWhenTheDeviceOpens) {
    const FolderAssetSource files;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto wav = WriteWav();
    const auto notWav = TestFile(".txt");
    std::ofstream(notWav) << "not a sound";
    SdlAudioBackend audio;
    const AudioClipData loop = audio.LoadClip(wav.string(), files);
    const AudioClipData once = audio.LoadClip(wav.string(), files);
    ASSERT_GE(loop.id, 0);
    EXPECT_NEAR(loop.durationSeconds, 4.0f, 0.01f);  // known before the device is open
    EXPECT_LT(audio.LoadClip(notWav.string(), files).id, 0);
    EXPECT_EQ(audio.loadedClipCount(), 0);

    audio.PlayLooped(0, loop.id, 1.0f);  // the music, asked for before the device opened
    audio.PlayLooped(2, loop.id, 1.0f);
    audio.Stop(2);                     // cancelled before it could start
    audio.PlayOnce(1, once.id, 1.0f);  // a one-shot this early is dropped
    std::string error;
    ASSERT_TRUE(audio.Open(error)) << error;
    EXPECT_EQ(audio.playingCount(), 1);
    EXPECT_EQ(audio.loadedClipCount(), 1);
    audio.PlayOnce(1, once.id, 1.0f);
    EXPECT_EQ(audio.playingCount(), 2);
    EXPECT_EQ(audio.loadedClipCount(), 2);
    audio.Stop(0);
    audio.Stop(1);
    std::filesystem::remove(wav);
    std::filesystem::remove(notWav);
}

// Without a device that opens (SDL's disk driver writing into a folder that does not exist) the
// game runs silent and never loads the mixer and its codec libraries.
TEST(SdlAudioBackend, NoDeviceMeansNoMixer) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/devour-sound.raw", 1);
    SdlAudioBackend audio;
    std::string error;
    EXPECT_FALSE(audio.Open(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(audio.isOpen());
    EXPECT_FALSE(audio.mixerLoaded());
    unsetenv("SDL_DISKAUDIOFILE");

    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that opens: the mixer comes with it
    SdlAudioBackend working;
    ASSERT_TRUE(working.Open(error)) << error;
    EXPECT_TRUE(working.mixerLoaded());
}

}  // namespace
