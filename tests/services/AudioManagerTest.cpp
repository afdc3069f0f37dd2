/*
 * Drives the audio player through a real engine whose backend records play events, so the tests
 * can check what would be heard without a sound device. The fixture installs the backend, the
 * asset folder and the settings store before a player exists; Make() then builds the player and
 * runs its first frame. From there a test sends requests, moves game time with Frame() and
 * compares recorded events, source volumes and log lines. The clip folder is shared by the suite,
 * while the engine is new for each test.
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
#include "runtime/PreferenceStore.h"
#include "runtime/audio/AudioSystem.h"
#include "services/AudioManager.h"
#include "services/DataSaveKeys.h"
#include "services/DataSaveManager.h"

using namespace devour;
namespace fs = std::filesystem;

namespace {

using test::WriteSilentWav;

// Asset folder shared by the tests of this file.
class AudioAssets {
  public:
    // The process id in the folder name keeps test processes running at the same time apart.
    // broken.wav has the right extension but no wave data, and notes.txt is no wave file by name
    // either, so neither may add to the clip count.
    AudioAssets() {
        root = fs::temp_directory_path() / ("devour-audio-" + std::to_string(::getpid()));
        fs::create_directories(root / "AudioClip");
        WriteSilentWav(root / "AudioClip" / "button_click.wav", 0.1);
        WriteSilentWav(root / "AudioClip" / "eat.wav", 0.25);
        WriteSilentWav(root / "AudioClip" / "home_bgm.wav", 1.5);
        std::ofstream(root / "AudioClip" / "broken.wav") << "not a wave file";
        std::ofstream(root / "AudioClip" / "notes.txt") << "ignored";
    }
    ~AudioAssets() { fs::remove_all(root); }
    fs::path root;
};

class AudioManagerTest : public ::testing::Test {
  protected:
    // One folder is enough because the tests only read it. Deleting the object runs its
    // destructor, which takes the folder off the disk.
    static void SetUpTestSuite() { assets = new AudioAssets(); }
    static void TearDownTestSuite() { delete assets; }

    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        auto backend = std::make_unique<HeadlessAudioBackend>();
        // Taken before the move, which leaves `backend` empty. Afterwards the audio system owns
        // the recorder and `heard` only observes it.
        heard = backend.get();
        AudioSystem& audio = engine.Use<AudioSystem>();
        audio.SetBackend(std::move(backend));
        audio.SetAssetFolder(assets->root.string());
        DataSaveManager::Bind(&engine.Use<PreferenceStore>());
    }

    // The player with the scene's volumes (music 0.8, effects 0.6), then its first frame at
    // game time 1.000.
    AudioManager& Make(const char* name = "AudioManager") {
        SceneObject& o = engine.scene().CreateObject(name);
        // The object stays inactive until both sources have their volumes, so the player starts
        // with them in place. The order of the sources matters too: the first becomes the music
        // source, the second the effects source.
        o.SetActive(false);
        o.AddComponent<AudioSource>().SetVolume(0.8f);
        o.AddComponent<AudioSource>().SetVolume(0.6f);
        auto& m = o.AddComponent<AudioManager>();
        o.SetActive(true);
        engine.Frame(1.0f);
        return m;
    }
    // Walks all recorded events and keeps the newest that started a clip, once or looped; other
    // kinds are skipped. Returns null when nothing has played.
    const AudioEvent* LastPlay() const {
        const AudioEvent* last = nullptr;
        for (const AudioEvent& e : heard->events())
            if (e.kind == AudioEvent::Kind::PlayOnce || e.kind == AudioEvent::Kind::PlayLooped)
                last = &e;
        return last;
    }

    static AudioAssets* assets;
    Engine engine;
    HeadlessAudioBackend* heard = nullptr;
};
AudioAssets* AudioManagerTest::assets = nullptr;

TEST_F(AudioManagerTest, LoadsEveryReadableClipOfTheFolder) {
    AudioManager& m = Make();
    EXPECT_EQ(AudioManager::Instance(), &m);
    // button_click, eat and home_bgm. Clips are looked up by file name without the extension.
    EXPECT_EQ(m.clipCount(), 3);
    EXPECT_TRUE(engine.log().Contains("AudioManager loaded 3 audio clips"));
    ASSERT_NE(m.FindClip("eat"), nullptr);
    EXPECT_NEAR(m.FindClip("eat")->length(), 0.25, 1e-4);
    EXPECT_EQ(m.FindClip("broken"), nullptr);
    EXPECT_EQ(m.FindClip("notes"), nullptr);
    EXPECT_FLOAT_EQ(m.bgAudioSource->volume(), 0.8f) << "fresh install: scene volumes stay";
    EXPECT_FLOAT_EQ(m.audioSourceEffect->volume(), 0.6f);
    EXPECT_TRUE(DataSaveKeys::IsMusicEnabled());
    EXPECT_TRUE(DataSaveKeys::IsSoundEnabled());
}

TEST_F(AudioManagerTest, SecondPlayerRemovesItself) {
    AudioManager& first = Make();
    SceneObject& o = engine.scene().CreateObject("Second");
    o.AddComponent<AudioSource>();
    o.AddComponent<AudioSource>();
    o.AddComponent<AudioManager>();
    // `o` must not be used once the object is destroyed, so a handle that turns false is taken
    // before the frame that completes the removal.
    ObjectRef second = o;
    engine.Frame(0.016f);
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManager::Instance(), &first);
    EXPECT_TRUE(
        engine.log().Contains("AudioManager instance already exists, destroying duplicate."));
}

TEST_F(AudioManagerTest, RepeatGuardOnGameTime) {
    struct Step {
        const char* name;
        float delay;  // game seconds after the previous request
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int plays;
    };
    // The limit lies between 19 and 21 ms. With A, B, A the guard compares only with the latest
    // name, so the second "eat" passes and all three play. In the last case the request at 15 ms
    // is refused and does not restart the wait; the one at 30 ms is measured from the play at 0
    // and passes, giving 2.
    const std::vector<Case> cases = {
        {"same effect 10 ms apart", {{"eat", 0}, {"eat", 0.010f}}, 1},
        {"same effect 19 ms apart", {{"eat", 0}, {"eat", 0.019f}}, 1},
        {"same effect 21 ms apart", {{"eat", 0}, {"eat", 0.021f}}, 2},
        {"same effect 25 ms apart", {{"eat", 0}, {"eat", 0.025f}}, 2},
        {"A, B, A at once", {{"eat", 0}, {"button_click", 0}, {"eat", 0}}, 3},
        {"guard measured from the last accepted",
         {{"eat", 0}, {"eat", 0.015f}, {"eat", 0.015f}},
         2},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so that neither game time nor the last played name carries
        // over from the case before.
        Engine e;
        e.log().SetEcho(false);
        auto backend = std::make_unique<HeadlessAudioBackend>();
        HeadlessAudioBackend* rec = backend.get();
        e.Use<AudioSystem>().SetBackend(std::move(backend));
        e.Use<AudioSystem>().SetAssetFolder(assets->root.string());
        DataSaveManager::Bind(&e.Use<PreferenceStore>());
        SceneObject& o = e.scene().CreateObject("AudioManager");
        o.AddComponent<AudioSource>();
        o.AddComponent<AudioSource>();
        auto& m = o.AddComponent<AudioManager>();
        e.Frame(1.0f);
        for (const Step& s : c.steps) {
            // Steps without a delay run no frame, so their requests share one game time.
            if (s.delay > 0) e.Frame(s.delay);
            m.PlayAudioEffect(s.name);
        }
        EXPECT_EQ(rec->CountPlays("eat") + rec->CountPlays("button_click"), c.plays) << c.what;
    }
}

TEST_F(AudioManagerTest, SoundOffPlaysNothingAndLeavesTheGuard) {
    AudioManager& m = Make();
    DataSaveKeys::SetSoundEnabled(false);
    m.PlayAudioEffect("eat");
    EXPECT_EQ(heard->CountPlays("eat"), 0);
    DataSaveKeys::SetSoundEnabled(true);
    // Only 5 ms pass, well inside the guard's time. Had the refused request been remembered, this
    // second one would be dropped and the count would stay 0.
    engine.Frame(0.005f);
    m.PlayAudioEffect("eat");
    EXPECT_EQ(heard->CountPlays("eat"), 1) << "the refused request did not arm the guard";
}

TEST_F(AudioManagerTest, UnknownEffectArmsTheGuardAndPlaysNothing) {
    AudioManager& m = Make();
    // Drops the message about loaded clips, so the empty log at the end speaks for the two
    // requests alone.
    engine.log().ClearCaptured();
    m.PlayAudioEffect("no_such_clip");
    // Same game time as the unknown name, yet it plays because the names differ.
    m.PlayAudioEffect("eat");
    EXPECT_EQ(heard->CountPlays("eat"), 1);
    EXPECT_TRUE(engine.log().captured().empty());
}

TEST_F(AudioManagerTest, StoredSettingsSetTheVolumesBeforeTheFirstFrame) {
    // Written before Make(), since the player takes the settings over when it starts. A stored
    // setting replaces the scene's volume with 0 or 1; without one, 0.8 and 0.6 stay.
    DataSaveKeys::SetMusicEnabled(false);
    DataSaveKeys::SetSoundEnabled(true);
    AudioManager& m = Make();
    EXPECT_FLOAT_EQ(m.bgAudioSource->volume(), 0);
    EXPECT_FLOAT_EQ(m.audioSourceEffect->volume(), 1);
    m.PlayAudioEffect("eat", 0.3f);
    EXPECT_EQ(heard->CountPlays("eat"), 1) << "effects play with the music off";
    m.PlayBGaudio("home_bgm");
    const AudioEvent* music = LastPlay();
    ASSERT_NE(music, nullptr);
    // Music that is switched off still starts and loops, only at volume 0.
    EXPECT_EQ(music->kind, AudioEvent::Kind::PlayLooped);
    EXPECT_FLOAT_EQ(music->groupVolume, 0) << "the music setting keeps the music silent";
}

TEST_F(AudioManagerTest, EffectVolumeIsSetBeforeEachClip) {
    AudioManager& m = Make();
    m.PlayAudioEffect("eat", 0.3f);
    EXPECT_FLOAT_EQ(LastPlay()->groupVolume, 0.3f);
    // A different clip at the same game time, so the repeat guard does not interfere. The event
    // holds the volume at the moment of playing, which shows that the volume was set first.
    m.PlayAudioEffect("button_click", 0.1f);
    EXPECT_FLOAT_EQ(LastPlay()->groupVolume, 0.1f);
    EXPECT_EQ(heard->CountPlays("eat"), 1);
}

TEST_F(AudioManagerTest, BackgroundMusicLoopsAndStops) {
    AudioManager& m = Make();
    m.PlayBGaudio("home_bgm");
    const AudioEvent* music = LastPlay();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->kind, AudioEvent::Kind::PlayLooped);
    EXPECT_EQ(heard->ClipName(music->clip), "home_bgm");
    // With music enabled by default, starting a tune raises the source from the scene's 0.8 to 1.
    EXPECT_FLOAT_EQ(music->groupVolume, 1);
    const int group = music->group;
    m.PlayBGaudio("home_bgm");
    EXPECT_EQ(heard->CountPlays("home_bgm"), 1) << "showing home again does not restart it";
    m.StopBGaudio();
    // -1 means that nothing loops in the group. The unknown tune below must leave it that way, and
    // after the stop the same tune may start again, which makes the second play.
    EXPECT_EQ(heard->loopingClip(group), -1);
    m.PlayBGaudio("no_such_tune");
    EXPECT_EQ(heard->loopingClip(group), -1);
    m.PlayBGaudio("home_bgm");
    EXPECT_EQ(heard->CountPlays("home_bgm"), 2);
    m.PlayAudioEffect("eat");
    EXPECT_NE(LastPlay()->group, group) << "effects use the second source";
}

}  // namespace
