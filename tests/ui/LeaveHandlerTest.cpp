// Leaving the game and stepping back: focus loss and the background pause only a running match,
// Back acts on the top screen, the pause screen's home gives the match up, and a host overlay
// pauses the match while it shows.
#include "ui/LeaveHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "host/ADManager.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "platform/hosts/SimulatedHost.h"
#include "runtime/Engine.h"
#include "runtime/PreferenceStore.h"
#include "runtime/SceneObject.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/host/HostBridge.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "scene/GameScene.h"
#include "services/AudioManager.h"
#include "services/DataSaveKeys.h"
#include "services/DataSaveManager.h"
#include "ui/GamePanel.h"
#include "ui/LuckyDrawPanel.h"
#include "ui/PausePanel.h"
#include "ui/ScreenRequests.h"
#include "ui/SettingsPanel.h"
#include "ui/StartPanel.h"
#include "ui/UIManager.h"

namespace devour {
namespace {

// Drives the whole game scene without a window and checks what focus loss, going to the
// background, the Back key, the pause screen and a host overlay do to a match. A test builds a
// Game, which lands on the home screen, then walks it through the same calls and clicks the
// screens answer to. The walks build on one another, from HUD to wheel to match, and from there to
// the result or the pause. Input and notices are handed to the engine first and take effect in the
// next frame, so a frame runs before most checks. The outcome is read from the game state, the
// time scale, the panels shown and the captured log.
constexpr float kFrame = 1.0f / 60;

// The whole game scene on the home screen, every screen configured; videos asked for by the
// screens are only counted. `host`: the desktop's stand-in host answers the ad bridge.
class Game {
  public:
    // Leaves the game on the home screen, ready for one of the To walks. The backends and the
    // preference store go in before BuildGameScene, so the scene finds them from its first frame.
    explicit Game(bool host = false) {
        // Pauses() and the tests count log lines, so capture must be on before anything is logged;
        // echo off keeps the test output quiet.
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
        // The binding is a plain pointer to this engine's own store, so each new Game has to bind
        // again.
        DataSaveManager::Bind(&engine.Use<PreferenceStore>());
        if (host) {
            auto owned = std::make_unique<SimulatedHost>();
            // The raw pointer is taken before the move: afterwards `owned` is empty and the bridge
            // owns the host.
            simulated = owned.get();
            engine.Use<HostBridge>().SetBackend(std::move(owned));
        }
        EXPECT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home"}));
        if (!host) {
            auto& requests = engine.Use<ScreenRequests>();
            // The callback is dropped, so no reward is ever granted here. The lambda keeps `this`,
            // so a Game must stay where it was built.
            requests.rewardedVideo = [this](ScreenRequests::Callback) { ++videos; };
            requests.interstitial = [] {};
        }
        Run(1.5f);  // Home, the home screen opens, and the video guard's first second passes
    }

    // The clock and the engine advance by the same fixed step, which keeps runs repeatable.
    void Frame() {
        engine.clock().Advance(kFrame);
        engine.Frame(kFrame);
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame: 0.5 s gives 30.5, cut to 30 frames, and 1.5 s
        // gives 90. Without it, float error could lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Frame();
    }
    // The key is pressed before the frame, so that very frame answers it and the caller can check
    // at once.
    void Back() {
        engine.input().PressKey(Key::Back);
        Frame();
    }
    UIManager& ui() { return *UIManager::Instance(); }
    GameManager& gm() { return *GameManager::Instance(); }
    // False for a panel that was never opened, for an empty entry and for one that is inactive
    // itself or under an inactive parent.
    bool Shown(UIPanelType type) {
        auto found = ui().activePanels.find(type);
        return found != ui().activePanels.end() && found->second &&
               found->second->activeInHierarchy();
    }
    template <class T>
    T& Screen(UIPanelType type) {
        // Only for a panel already in activePanels and carrying a T: at() throws for a missing
        // entry, and the component is dereferenced unchecked.
        return *ui().activePanels.at(type)->GetComponent<T>();
    }
    // The HUD with its guide, the guide tapped (the wheel opens), and the wheel closed.
    void ToHud() {
        gm().StartGame();
        Frame();
    }
    void ToWheel() {
        ToHud();
        GamePanel::Instance()->GuideButton->Click();
        Frame();
    }
    void ToMatch() {
        ToWheel();
        Screen<LuckyDrawPanel>(UIPanelType::LuckyDrawPanel).onClickClose();
        // Half a second, 30 frames, lets the closing of the wheel settle before a test acts on the
        // match.
        Run(0.5f);
    }
    void ToResult() {
        ToMatch();
        // False means a lost match; the state is then Finish.
        DevouringController::Instance()->ShowResult(false);
        Frame();
    }
    void ToPaused() {
        ToMatch();
        gm().PauseGame(true);
        Frame();
    }
    void ToScore() {
        ToResult();
        // Result and HUD are put away by hand so that the score summary is the top screen when
        // Back is pressed.
        ui().HideResultPanel();
        ui().HideGamePanel();
        ui().ShowScorePanel();
        Frame();
    }
    // Adds up all three reasons, so a background notice followed by a focus loss that paused twice
    // would count 2 and fail the test.
    int Pauses() {
        int n = 0;
        for (const char* why :
             {"Back pressed", "the game lost focus", "the game went to the background"})
            n += engine.log().CountOf(std::string("Match paused: ") + why);
        return n;
    }

    Engine engine;
    SimulatedHost* simulated = nullptr;
    int videos = 0;
};

// Losing focus or going to the background pauses a match being played, behind the pause screen,
// and nothing else; the pause screen stays until tapped, whatever comes back.
TEST(LeaveTest, LeavingPausesOnlyARunningMatch) {
    struct Case {
        const char* name;
        // Null stays on the home screen the constructor ends on.
        void (Game::*to)();
        GameState before;
        bool pauses;
    };
    const Case cases[] = {
        {"home", nullptr, GameState::Home, false},
        {"match", &Game::ToMatch, GameState::Playing, true},
        {"start guide", &Game::ToHud, GameState::Playing, true},
        {"wheel open", &Game::ToWheel, GameState::Playing, false},
        {"result", &Game::ToResult, GameState::Finish, false},
        {"already paused", &Game::ToPaused, GameState::Pause, false},
    };
    for (const bool background : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (background ? ", background" : ", focus lost"));
            // A fresh game for each of the 12 combinations, so no pause or log line carries over.
            Game g;
            if (c.to) (g.*c.to)();
            ASSERT_EQ(g.gm().State, c.before);
            // Remembered because the already paused row starts with the pause screen up and must
            // keep it, while the others must not gain one.
            const bool pausePanelBefore = g.Shown(UIPanelType::PausePanel);
            // As the window reports them: the background takes the focus along.
            if (background) g.engine.NotifyAppPause(true);
            // Both notices arrive before a single frame runs, and together they may cause one
            // pause at most.
            g.engine.NotifyAppFocus(false);
            g.Frame();
            EXPECT_EQ(g.Pauses(), c.pauses ? 1 : 0);
            if (c.pauses) {
                EXPECT_EQ(g.gm().State, GameState::Pause);
                EXPECT_EQ(g.engine.timeScale(), 0);
                EXPECT_TRUE(g.Shown(UIPanelType::PausePanel));
            } else {
                EXPECT_EQ(g.gm().State, c.before);
                EXPECT_EQ(g.Shown(UIPanelType::PausePanel), pausePanelBefore);
            }
            // Coming back reverses the order of leaving: focus first, then the end of the
            // background.
            g.engine.NotifyAppFocus(true);
            if (background) g.engine.NotifyAppPause(false);
            // Two seconds, 120 frames, would reveal a match that resumes by itself with a delay.
            g.Run(2.0f);
            if (c.pauses) {
                EXPECT_EQ(g.gm().State, GameState::Pause) << "coming back waits for a tap";
                EXPECT_TRUE(g.Shown(UIPanelType::PausePanel));
            }
        }
    }
}

// Back acts on the top screen: each row starts somewhere, presses Back and says what follows.
TEST(LeaveTest, BackActsOnTheTopScreen) {
    struct Case {
        const char* name;
        std::function<void(Game&)> to;
        std::function<void(Game&)> check;
    };
    const Case cases[] = {
        {"home asks before quitting", [](Game&) {},
         [](Game& g) {
             // The first Back only opens the question over the home screen; the next row shows
             // that Back on the question quits.
             EXPECT_TRUE(g.Shown(UIPanelType::QuitPanel));
             EXPECT_FALSE(g.engine.quitRequested());
             EXPECT_TRUE(g.Shown(UIPanelType::StartPanel));
         }},
        {"the quit question quits",
         [](Game& g) { g.ui().ShowUIPanel(UIPanelType::QuitPanel, true); },
         [](Game& g) { EXPECT_TRUE(g.engine.quitRequested()); }},
        {"lucky box",
         [](Game& g) { g.Screen<StartPanel>(UIPanelType::StartPanel).LuckyBox->Click(); },
         [](Game& g) {
             g.Run(0.5f);
             EXPECT_FALSE(g.Screen<StartPanel>(UIPanelType::StartPanel)
                              .LuckyTransform->object()
                              .activeSelf());
             EXPECT_FALSE(g.Shown(UIPanelType::QuitPanel));
         }},
        {"settings", [](Game& g) { g.ui().ShowSettingPanel(); },
         [](Game& g) {
             EXPECT_FALSE(g.Shown(UIPanelType::SettingPanel));
             EXPECT_TRUE(g.Shown(UIPanelType::StartPanel));
             EXPECT_FALSE(g.Shown(UIPanelType::QuitPanel));
         }},
        {"settings' reset question",
         [](Game& g) {
             g.ui().ShowSettingPanel();
             g.Screen<SettingsPanel>(UIPanelType::SettingPanel).onResetClick();
         },
         [](Game& g) {
             EXPECT_TRUE(g.Shown(UIPanelType::SettingPanel));
             // Back peels off one layer: the question goes, the settings beneath it stay.
             EXPECT_FALSE(
                 g.Screen<SettingsPanel>(UIPanelType::SettingPanel).resetConfirm->activeSelf());
         }},
        {"running match", [](Game& g) { g.ToMatch(); },
         [](Game& g) {
             EXPECT_EQ(g.gm().State, GameState::Pause);
             EXPECT_TRUE(g.Shown(UIPanelType::PausePanel));
         }},
        {"pause screen", [](Game& g) { g.ToPaused(); },
         [](Game& g) {
             EXPECT_EQ(g.gm().State, GameState::Playing);
             EXPECT_EQ(g.engine.timeScale(), 1);
             EXPECT_FALSE(g.Shown(UIPanelType::PausePanel));
         }},
        {"wheel", [](Game& g) { g.ToWheel(); },
         [](Game& g) {
             EXPECT_FALSE(g.Shown(UIPanelType::LuckyDrawPanel));
             EXPECT_EQ(g.gm().State, GameState::Playing);
             EXPECT_EQ(g.engine.timeScale(), 1);
             // Waits 90 frames more, so a pause that came late would show up too.
             g.Run(1.5f);
             EXPECT_EQ(g.gm().State, GameState::Playing) << "no pause left behind";
         }},
        {"wheel with its reward waiting",
         [](Game& g) {
             g.ToWheel();
             // Set directly instead of spinning: a chosen reward is enough to make Back leave the
             // wheel open.
             g.Screen<LuckyDrawPanel>(UIPanelType::LuckyDrawPanel).selectedReward = 3;
         },
         [](Game& g) { EXPECT_TRUE(g.Shown(UIPanelType::LuckyDrawPanel)); }},
        {"result", [](Game& g) { g.ToResult(); },
         [](Game& g) {
             // Back changes nothing here; the player has to choose on the result screen.
             EXPECT_TRUE(g.Shown(UIPanelType::ResultPanel));
             EXPECT_EQ(g.gm().State, GameState::Finish);
         }},
        {"score", [](Game& g) { g.ToScore(); },
         [](Game& g) {
             EXPECT_FALSE(g.Shown(UIPanelType::ScorePanel));
             EXPECT_TRUE(g.Shown(UIPanelType::StartPanel));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        c.to(g);
        // Lets the screen just opened run one frame before Back reaches it.
        g.Frame();
        g.Back();
        c.check(g);
        EXPECT_FALSE(g.engine.input().GetKeyDown(Key::Back)) << "taken by the handler";
    }
}

// Home on the pause screen gives the match up as a loss and leads through the score summary.
TEST(LeaveTest, HomeOnThePauseScreenGivesTheMatchUp) {
    Game g;
    g.ToPaused();
    g.Screen<PausePanel>(UIPanelType::PausePanel).homeButton->Click();
    g.Frame();
    EXPECT_EQ(g.gm().State, GameState::Finish);
    // The pause had stopped time at 0; giving up must set it going again, or the screens that
    // follow would stand still.
    EXPECT_EQ(g.engine.timeScale(), 1);
    EXPECT_EQ(g.engine.log().CountOf("Match finished: loss, experience 0, given up"), 1);
    EXPECT_FALSE(g.Shown(UIPanelType::PausePanel));
    EXPECT_FALSE(g.Shown(UIPanelType::GamePanel));
    // The result screen is skipped: the way leads straight from the pause to the score summary.
    EXPECT_FALSE(g.Shown(UIPanelType::ResultPanel));
    EXPECT_TRUE(g.Shown(UIPanelType::ScorePanel));
    g.Back();
    EXPECT_TRUE(g.Shown(UIPanelType::StartPanel));
}

// A host overlay over a running match pauses it while it shows, as a phone's host does; the
// pause screen then waits for the player's tap.
TEST(LeaveTest, AHostOverlayPausesTheMatchWhileItShows) {
    // With the simulated host the screens' own requests stay in place and a video really shows.
    Game g(true);
    g.ToMatch();
    ADManager::_instance()->showVideo([] {}, nullptr);
    g.Frame();
    ASSERT_TRUE(g.simulated->videoShowing());
    EXPECT_EQ(g.gm().State, GameState::Pause);
    EXPECT_TRUE(g.Shown(UIPanelType::PausePanel));
    // The overlay reaches the match as an ordinary focus loss, hence this reason in the log.
    EXPECT_EQ(g.engine.log().CountOf("Match paused: the game lost focus"), 1);
    g.simulated->WatchToEnd();
    g.Run(1.0f);
    EXPECT_EQ(g.gm().State, GameState::Pause) << "back from the video: the pause screen waits";
    g.Screen<PausePanel>(UIPanelType::PausePanel).resumeButton->Click();
    // No frame runs after the click: resuming takes effect within the click itself.
    EXPECT_EQ(g.gm().State, GameState::Playing);
    EXPECT_EQ(g.engine.timeScale(), 1);
}

// The pause screen's switches are the settings' own: each flips its stored flag, its images and
// its source's volume, and the settings screen shows what the pause screen set.
TEST(LeaveTest, ThePauseScreensSwitchesAreTheSettingsOwn) {
    Game g;
    g.ToPaused();
    PausePanel& pause = g.Screen<PausePanel>(UIPanelType::PausePanel);
    AudioManager& audio = *AudioManager::Instance();
    // Pointers to members let one loop drive both switches; `flag` reads the stored setting, not
    // the panel.
    struct Case {
        const char* name;
        void (PausePanel::*flip)();
        bool (*flag)();
        AudioSource* source;
        Ref<Image> PausePanel::*on;
        Ref<Image> PausePanel::*off;
    };
    const Case cases[] = {
        {"music", &PausePanel::OnMusicToggle, &DataSaveKeys::IsMusicEnabled,
         audio.bgAudioSource.get(), &PausePanel::musicImageOn, &PausePanel::musicImageOff},
        {"sound", &PausePanel::OnSoundToggle, &DataSaveKeys::IsSoundEnabled,
         audio.audioSourceEffect.get(), &PausePanel::soundImageOn, &PausePanel::soundImageOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each switch must start on, as the flip only inverts it and the checks below expect off.
        ASSERT_TRUE(c.flag());
        (pause.*c.flip)();
        EXPECT_FALSE(c.flag());
        EXPECT_EQ(c.source->volume(), 0);
        EXPECT_FALSE((pause.*c.on)->object().activeSelf());
        EXPECT_TRUE((pause.*c.off)->object().activeSelf());
    }
    // Resumes first, so the settings open without the pause screen over them.
    g.Screen<PausePanel>(UIPanelType::PausePanel).onResumeClick();
    g.ui().ShowSettingPanel();
    SettingsPanel& settings = g.Screen<SettingsPanel>(UIPanelType::SettingPanel);
    EXPECT_FALSE(settings.musicImageOn->object().activeSelf());
    EXPECT_FALSE(settings.soundImageOn->activeSelf());
    (pause.*cases[0].flip)();
    // Flipping again through the panel closed above restores the flag and the full volume, so the
    // switch works both ways.
    EXPECT_TRUE(DataSaveKeys::IsMusicEnabled());
    EXPECT_EQ(cases[0].source->volume(), 1);
}

}  // namespace
}  // namespace devour
