/*
 * Checks how audio sources, the audio system and the headless backend work together, without any
 * real sound. Sources belong to scene objects and play through the engine's AudioSystem, which
 * passes the work to the backend; the backend records each play and stop as an event. Tests then
 * read those events and the state of each group to see what would have been heard. The fixture
 * writes two WAV files before every test and installs the backend before any clip is loaded.
 */
#include <gtest/gtest.h>

#include "tests/support/TestWav.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudioBackend.h"
#include "runtime/Engine.h"
#include "runtime/assets/FolderAssetSource.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/audio/AudioSystem.h"

using namespace devour;
namespace fs = std::filesystem;

namespace {

// A WAV file with the given header fields and `dataBytes` of sound (fewer actually written
// when `writtenBytes` is smaller: a file cut short).
void WriteWav(const fs::path& path, uint16_t channels, uint32_t rate, uint32_t dataBytes,
              uint32_t writtenBytes, bool extraChunk = false) {
    test::WriteTestWav(path, {.channels = channels,
                              .rate = rate,
                              .dataBytes = dataBytes,
                              .writtenBytes = writtenBytes,
                              .extraChunk = extraChunk});
}

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("devour-src-" + std::to_string(::getpid()));
        fs::create_directories(dir / "AudioClip");
        // Samples take 2 bytes, so hit lasts 44100 / (44100 * 2) = 0.5 seconds, and bgm, at 4
        // bytes per stereo frame, lasts 3.
        WriteWav(dir / "AudioClip" / "hit.wav", 1, 44100, 44100, 44100);
        WriteWav(dir / "AudioClip" / "bgm.wav", 2, 44100, 4 * 44100 * 3, 4 * 44100 * 3);
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        auto backend = std::make_unique<HeadlessAudioBackend>();
        // Taken before the move below, which hands ownership to the audio system; the tests only
        // look through this pointer.
        heard = backend.get();
        engine.Use<AudioSystem>().SetBackend(std::move(backend));
        engine.Use<AudioSystem>().SetAssetFolder(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    // Goes through LoadFolder on each call, which returns the clips it already has after the
    // first. Gives null when no clip has that name.
    const AudioClip* Clip(const std::string& name) {
        for (const AudioClip* c : engine.Use<AudioSystem>().LoadFolder("AudioClip"))
            if (c->name() == name) return c;
        return nullptr;
    }

    fs::path dir;
    Engine engine;
    HeadlessAudioBackend* heard = nullptr;
};

TEST_F(AudioSourceTest, WavLengthsFromHeaders) {
    struct Case {
        const char* what;
        uint16_t channels;
        uint32_t rate, dataBytes, written;
        bool extra;
        double seconds;
    };
    // Seconds are the bytes present / (rate * channels * 2): stereo gives 88200 / (44100 * 2 * 2)
    // = 0.5. The cut file announces 88200 bytes but holds 44100, and the length must follow what
    // it holds.
    const Case cases[] = {
        {"mono one second", 1, 44100, 88200, 88200, false, 1.0},
        {"stereo half second", 2, 44100, 88200, 88200, false, 0.5},
        {"other chunk before the data", 1, 22050, 44100, 44100, true, 1.0},
        {"cut short: what is there", 1, 44100, 88200, 44100, false, 0.5},
    };
    for (const Case& c : cases) {
        const fs::path p = dir / "case.wav";
        WriteWav(p, c.channels, c.rate, c.dataBytes, c.written, c.extra);
        const std::optional<AssetBytes> wav = FolderAssetSource().Read(p.string());
        ASSERT_TRUE(wav) << c.what;
        EXPECT_NEAR(HeadlessAudioBackend::WavSeconds(wav->bytes()), c.seconds, 1e-9) << c.what;
    }
    // Starts like a WAV but has no chunks after its 12 bytes. It and a file that does not exist
    // must both give a negative clip id.
    std::ofstream(dir / "bad.wav") << "RIFF....WAVE";
    HeadlessAudioBackend backend;
    EXPECT_LT(backend.LoadClip((dir / "bad.wav").string(), FolderAssetSource()).id, 0);
    EXPECT_LT(backend.LoadClip((dir / "missing.wav").string(), FolderAssetSource()).id, 0);
}

// Hours of headless play record millions of sounds: the log keeps the latest, in order, in the
// room it was given at the start.
TEST(HeadlessAudioBackendTest, KeepsTheLatestEventsInItsFirstRoom) {
    constexpr size_t kKept = HeadlessAudioBackend::kKeptEvents;
    // One below the limit, exactly at it, one above, and far enough past it that old events must
    // be dropped repeatedly.
    for (const size_t plays : {kKept - 1, kKept, kKept + 1, 3 * kKept + 7}) {
        SCOPED_TRACE(plays);
        HeadlessAudioBackend backend;
        // Read before the first play, so the backend has to reserve its room when it is built.
        const size_t room = backend.events().capacity();
        for (size_t i = 0; i < plays; ++i) backend.PlayOnce(0, -1, static_cast<float>(i));
        const std::vector<AudioEvent>& events = backend.events();
        ASSERT_FALSE(events.empty());
        if (plays <= kKept)
            EXPECT_EQ(events.size(), plays) << "nothing dropped while there is room";
        else
            EXPECT_TRUE(events.size() > kKept / 2 && events.size() <= kKept) << events.size();
        EXPECT_EQ(events.capacity(), room) << "recording grew its room";
        // Each play carries its own index as its volume, so a gap or a swap shows up: if 10 plays
        // left 6 events, their volumes would run from 4 to 9.
        for (size_t i = 0; i < events.size(); ++i)  // the last events.size() plays, in order
            ASSERT_FLOAT_EQ(events[i].volume, static_cast<float>(plays - events.size() + i));
    }
}

TEST_F(AudioSourceTest, FolderLoadsOnceInNameOrder) {
    auto& audio = engine.Use<AudioSystem>();
    const auto first = audio.LoadFolder("AudioClip");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->name(), "bgm");
    EXPECT_EQ(first[1]->name(), "hit");
    EXPECT_NEAR(first[0]->length(), 3.0, 1e-6);
    // Compares the clips themselves, so a second load must hand back the same ones and not fresh
    // copies.
    EXPECT_EQ(audio.LoadFolder("AudioClip"), first);
    EXPECT_TRUE(audio.LoadFolder("NoSuchFolder").empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowVolumeAndMute) {
    SceneObject& o = engine.scene().CreateObject("Speaker");
    auto& src = o.AddComponent<AudioSource>();
    src.SetVolume(0.5f);
    src.PlayOneShot(Clip("hit"), 0.4f);
    src.PlayOneShot(Clip("hit"), 1.0f);
    ASSERT_EQ(heard->CountPlays("hit"), 2);
    int plays = 0;
    for (const AudioEvent& e : heard->events()) {
        EXPECT_NE(e.kind, AudioEvent::Kind::Stop) << "a one-shot never cuts another";
        if (e.kind == AudioEvent::Kind::PlayOnce) {
            // The source's volume goes to its group and the one-shot's scale stays on the event:
            // 0.5 and 0.4 are recorded apart, not multiplied to 0.2.
            EXPECT_FLOAT_EQ(e.groupVolume, 0.5f);
            EXPECT_FLOAT_EQ(e.volume, plays++ == 0 ? 0.4f : 1.0f);
        }
    }
    const int group = heard->events().back().group;
    src.SetMute(true);
    EXPECT_FLOAT_EQ(heard->groupVolume(group), 0);
    // Muting silences the group but leaves the source's own volume as it was set.
    EXPECT_FLOAT_EQ(src.volume(), 0.5f);
    src.SetMute(false);
    src.SetVolume(3);
    EXPECT_FLOAT_EQ(heard->groupVolume(group), 1) << "clamped";
}

TEST_F(AudioSourceTest, PlayLoopsStopEndsAndDisabledSourcesAreSilent) {
    SceneObject& o = engine.scene().CreateObject("Music");
    auto& src = o.AddComponent<AudioSource>();
    src.clip = Clip("bgm");
    src.loop = true;
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    // The latest event is this source's play, so its group is the one to ask about the loop; -1
    // there means nothing is looping.
    const int group = heard->events().back().group;
    EXPECT_EQ(heard->ClipName(heard->loopingClip(group)), "bgm");
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(heard->loopingClip(group), -1);

    src.Play();
    src.SetEnabled(false);
    EXPECT_EQ(heard->loopingClip(group), -1) << "disabling stops the source";
    src.PlayOneShot(Clip("hit"));
    src.Play();
    EXPECT_EQ(heard->CountPlays("hit"), 0);
    // The two plays made while enabled; neither call on the disabled source adds an event.
    EXPECT_EQ(heard->CountPlays("bgm"), 2);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    SceneObject& o = engine.scene().CreateObject("Music");
    // Inactive before the component is added, so the clip and flags are in place by the time the
    // source is first enabled.
    o.SetActive(false);
    auto& src = o.AddComponent<AudioSource>();
    src.clip = Clip("bgm");
    src.loop = true;
    src.playOnAwake = true;
    EXPECT_EQ(heard->CountPlays("bgm"), 0);
    o.SetActive(true);
    EXPECT_EQ(heard->CountPlays("bgm"), 1);
}

TEST_F(AudioSourceTest, WithoutABackendNothingLoadsAndNothingBreaks) {
    Engine bare;
    bare.log().SetCapture(true);
    bare.log().SetEcho(false);
    EXPECT_TRUE(bare.Use<AudioSystem>().LoadFolder("AudioClip").empty());
    // The missing backend is reported by exactly one log line.
    EXPECT_EQ(bare.log().captured().size(), 1u);
    auto& src = bare.scene().CreateObject("S").AddComponent<AudioSource>();
    src.SetVolume(0.2f);
    // The clip comes from the fixture's engine, so a real clip, not null, reaches a source that
    // has no backend to play it.
    src.PlayOneShot(Clip("hit"));
    src.Stop();
    EXPECT_FLOAT_EQ(src.volume(), 0.2f);
}

}  // namespace
