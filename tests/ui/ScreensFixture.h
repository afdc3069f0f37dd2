/*
 * Builds the whole game for a test in a fixed order and then moves it on by hand. Clock, audio
 * backend and store are set up first, because the scene and its screens use them from the start;
 * the UI root, the request hooks and a first frame follow. From then on a test calls Run or Frame,
 * which advance wall clock and engine together, and looks at the results through the panel
 * lookups, the recorded sounds and the collected requests.
 */
#pragma once
// The game's scene started on the home screen, with every screen of the menus in the panel
// manager, sounds recorded by the headless backend, an in-memory store, and the host's answers
// held by the test: rewarded videos wait in `videos` until the test grants them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "runtime/Engine.h"
#include "runtime/PreferenceStore.h"
#include "runtime/SceneObject.h"
#include "runtime/audio/AudioSystem.h"
#include "scene/GameScene.h"
#include "scene/HudTemplate.h"
#include "scene/panels/CoverTemplate.h"
#include "scene/panels/ResultTemplate.h"
#include "scene/panels/ScoreTemplate.h"
#include "scene/panels/SettingTemplate.h"
#include "scene/panels/StartTemplate.h"
#include "scene/panels/ToastTemplate.h"
#include "scene/panels/UIRoot.h"
#include "services/DataSaveManager.h"
#include "tests/support/TestWav.h"
#include "ui/GameResultPanel.h"
#include "ui/ScreenRequests.h"
#include "ui/UIManager.h"

namespace devour::testing_support {

// Silent clips under the names the screens play.
class ScreenSounds {
  public:
    // The process id in the folder name keeps test programs that run at the same time out of each
    // other's files.
    ScreenSounds() {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() / ("devour-screens-" + std::to_string(::getpid()));
        fs::create_directories(root / "AudioClip");
        for (const char* name : {"button", "Victory", "Fail", "HomePageBGM", "BGM_DEVOUR1",
                                 "BGM_MONSTERS", "new_best"})
            test::WriteSilentWav(root / "AudioClip" / (std::string(name) + ".wav"), 0.1);
    }
    ~ScreenSounds() { std::filesystem::remove_all(root); }
    // The files are written on the first call, shared by the later tests of the process and
    // removed when it exits.
    static const ScreenSounds& Get() {
        static const ScreenSounds sounds;
        return sounds;
    }
    std::filesystem::path root;
};

class ScreensFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;
    // A fixed starting moment makes results that depend on the time of day the same on each run.
    static inline const DateTime kStart =
        DateTime::FromCivil(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc);

    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        engine.clock().Pin(kStart);
        auto backend = std::make_unique<HeadlessAudioBackend>();
        // The raw pointer is taken before the move, since the audio system owns the backend
        // afterwards. It stays usable as long as the engine keeps that backend.
        heard = backend.get();
        engine.Use<AudioSystem>().SetBackend(std::move(backend));
        engine.Use<AudioSystem>().SetAssetFolder(ScreenSounds::Get().root.string());
        // The binding is static and outlives a test, so each test has to point it at the store of
        // its own engine.
        DataSaveManager::Bind(&engine.Use<PreferenceStore>());
        // Comes after the binding and before the scene, so what a test stores here is in place
        // when the scene starts.
        BeforeScene();
        ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home"}));
        SceneObject& cover = engine.scene().Instantiate(CoverTemplate());
        ui = &BuildUIRoot(engine.scene(),
                          {{UIPanelType::MessageToast, ToastTemplate()},
                           {UIPanelType::StartPanel, StartTemplate()},
                           {UIPanelType::SettingPanel, SettingTemplate()},
                           {UIPanelType::GamePanel, HudTemplate()},
                           {UIPanelType::ResultPanel, ResultTemplate()},
                           {UIPanelType::ScorePanel, ScoreTemplate()}},
                          ObjectRef(cover));
        GameResultPanel::ServeMatchResults(*ui);
        auto& requests = engine.Use<ScreenRequests>();
        // Just keeps the callback. The game goes on waiting for its reward until GrantVideo is
        // called.
        requests.rewardedVideo = [this](ScreenRequests::Callback success) {
            videos.push_back(std::move(success));
        };
        requests.interstitial = [this] { ++interstitials; };
        requests.haptic = [this](int type) { haptics.push_back(type); };
        engine.Frame(kFrame);  // Home, and the home screen opens
    }
    // Runs before the scene is built (a test may fill the store here).
    virtual void BeforeScene() {}

    void Run(float seconds) {
        // Rounds to the nearest whole frame, so 0.05 s is 3 frames and 0.6 s is 36. A plain cast
        // could lose a frame when the division lands just under a whole number.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) Frame();
    }
    // One frame, with the wall clock moving along.
    void Frame() {
        // The clock moves first, so code in the frame already reads the new time.
        engine.clock().Advance(kFrame);
        engine.Frame(kFrame);
    }
    // Grants the oldest waiting video.
    void GrantVideo() {
        ASSERT_FALSE(videos.empty()) << "no video was asked for";
        // The callback is taken out of the list before it is called, so it may ask for another
        // video and append to the list without harm.
        auto success = std::move(videos.front());
        videos.erase(videos.begin());
        if (success) success();
    }
    // Finds hidden screens too. Gives null if the panel has no entry yet, its object is gone or it
    // has no component of type T, so callers that dereference the result must have shown the
    // screen before.
    template <class T>
    T* Screen(UIPanelType type) {
        auto found = ui->activePanels.find(type);
        if (found == ui->activePanels.end() || !found->second) return nullptr;
        return found->second->GetComponent<T>();
    }
    // Looks at the whole hierarchy, so a panel that is active under an inactive parent does not
    // count as shown.
    bool Shown(UIPanelType type) {
        auto found = ui->activePanels.find(type);
        return found != ui->activePanels.end() && found->second &&
               found->second->activeInHierarchy();
    }
    int Plays(std::string_view clip) const { return heard->CountPlays(clip); }

    // This and the next two accessors dereference the singletons, so they can be used only once
    // SetUp has built the scene.
    GameManager& gm() { return *GameManager::Instance(); }
    DevouringController& director() { return *DevouringController::Instance(); }
    PlayerControl& player() { return *PlayerControl::Instance(); }
    PreferenceStore& store() { return engine.Use<PreferenceStore>(); }

    // Declared first so that it is destroyed last, after the callbacks and pointers below that
    // refer to its objects.
    Engine engine;
    HeadlessAudioBackend* heard = nullptr;
    UIManager* ui = nullptr;
    std::vector<ScreenRequests::Callback> videos;
    int interstitials = 0;
    std::vector<int> haptics;
};

}  // namespace devour::testing_support
