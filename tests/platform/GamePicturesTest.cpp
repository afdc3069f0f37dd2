// The game's own scene with the generated art, drawn the way --screenshot draws it: the lucky
// wheel at rest on its rarest segments, and the lose screen of a death during an apple demand.
// Set DEVOUR_SHOTS=folder to keep the pictures (wheel-9.png, wheel-10.png, lose.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "platform/hosts/RecordingHost.h"
#include "platform/sdl/SdlSurfaceTarget.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "scene/GameScene.h"
#include "ui/GamePanel.h"
#include "ui/LuckyDrawPanel.h"
#include "ui/UIManager.h"

namespace devour {
namespace {

// Builds the match scene on a software surface with a recording host in place of the real one.
// Assets, host and target are all in place before the scene is built, and time then moves only
// through Run or direct Frame calls, so each test steps the game at a fixed 60 frames a second.
class GamePicturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* assets = std::getenv("DEVOUR_TEST_ASSETS");
        if (!assets || !std::filesystem::exists(std::filesystem::path(assets) / "atlas"))
            GTEST_SKIP() << "no generated assets (build with DEVOUR_BUILD_ASSETS=ON)";
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        ASSERT_GT(engine.Use<SpriteAtlas>().LoadFolder(assets, engine.log()), 0);
        engine.Use<SkeletonLibrary>().SetAssetFolder(assets);
        engine.Use<AudioSystem>().SetAssetFolder(assets);
        auto recording = std::make_unique<RecordingHost>();
        // The bridge takes ownership below; this plain pointer stays usable only while the bridge
        // keeps that backend.
        host = recording.get();
        host->Answer("activity.getGGtype", HostResult::Int(1));  // a build with ads
        engine.Use<HostBridge>().SetBackend(std::move(recording));
        target = std::make_unique<SdlSurfaceTarget>(540, 960, engine.log());
        ASSERT_TRUE(target->ok());
        target->Attach(engine);
        ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "match"}));
        Run(1.5f);
    }
    void TearDown() override {
        // A skipped or failed SetUp can leave no target. Detaching here happens while the engine
        // still exists.
        if (target) target->Detach();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so float error cannot drop one: 0.05 s gives 3
        // frames and 1.2 s gives 72.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine.Frame(1.0f / 60);
    }
    void Keep(const char* name) {
        if (const char* dir = std::getenv("DEVOUR_SHOTS")) {
            EXPECT_TRUE(target->SavePng((std::filesystem::path(dir) / name).string()));
        }
    }
    // Valid only while the wheel is an active panel, so the test fetches it anew on each pass.
    LuckyDrawPanel& Wheel() {
        return *UIManager::Instance()
                    ->activePanels[UIPanelType::LuckyDrawPanel]
                    ->GetComponent<LuckyDrawPanel>();
    }
    // A seed whose next draw lands on `segment`.
    static uint64_t SeedFor(const LuckyDrawPanel& wheel, int segment) {
        // Tries seeds in turn and compares each one's first value. It ends only on a match, so the
        // segment must be one that some value can reach.
        for (uint64_t seed = 1;; ++seed) {
            Random random(seed);
            if (wheel.SegmentForValue(random.Value()) == segment) return seed;
        }
    }

    Engine engine;
    RecordingHost* host = nullptr;
    std::unique_ptr<SdlSurfaceTarget> target;
};

TEST_F(GamePicturesTest, TheWheelRestsOnItsRarestSegments) {
    GamePanel::Instance()->onClickGuide();
    Run(1.2f);  // the match pauses behind the wheel
    for (int segment : {9, 10}) {
        SCOPED_TRACE(segment);
        LuckyDrawPanel& wheel = Wheel();
        ASSERT_TRUE(wheel.confirmButton->object().activeInHierarchy());
        // Seeded right before the click, because any draw in between would use up the value the
        // seed was chosen for.
        engine.random().Seed(SeedFor(wheel, segment));
        wheel.confirmButton->Click();
        // Plays the host's part by reporting the video as watched; the reward is checked three
        // frames later.
        host->Post("ADManager", "onVideoComplete");
        Run(0.05f);
        ASSERT_EQ(wheel.selectedReward, segment);
        // The limit of 2000 frames, about 33 seconds of game time, lets a wheel that never stops
        // fail the checks below instead of hanging the test.
        for (int i = 0; i < 2000 && !wheel.resultImg->object().activeSelf(); ++i)
            engine.Frame(1.0f / 60);
        Run(0.1f);
        EXPECT_FLOAT_EQ(wheel.panelBase->transform().localRotation(), wheel.StopAngle(segment));
        Keep(segment == 9 ? "wheel-9.png" : "wheel-10.png");
        Run(1.6f);  // the wheel closes itself and grants the level
        EXPECT_EQ(PlayerControl::Instance()->level, segment + 1);
        // Sets the pause up again by hand for the next segment: wheel shown, state Pause, time
        // scale 0.
        UIManager::Instance()->ShowUIPanel(UIPanelType::LuckyDrawPanel, true);
        GameManager::Instance()->State = GameState::Pause;
        engine.SetTimeScale(0);
        Run(1.2f);
    }
}

TEST_F(GamePicturesTest, TheLoseScreenShowsNoDemandBox) {
    GamePanel& hud = *GamePanel::Instance();
    hud.onClickGuide();
    UIManager::Instance()->ShowUIPanel(UIPanelType::LuckyDrawPanel, false);
    Run(0.5f);
    DevouringController& director = *DevouringController::Instance();
    director.ShowAskPanel();
    director.countdownText = hud.countdownLabel;
    director.StartCountdown(director.totalTime, [&director] { director.IsIntoTrouble(); });
    Run(1.0f);
    // The box must be showing before the death, or its absence afterwards would prove nothing.
    ASSERT_TRUE(hud.ask->activeSelf());
    PlayerControl& player = *PlayerControl::Instance();
    // With no invincibility left, one hit point and isUp off, the single Hurt call below is fatal.
    player.invincibleTime = 0;
    player.hp = 1;
    player.isUp = false;
    player.Hurt();
    Run(1.5f);
    EXPECT_EQ(GameManager::Instance()->State, GameState::Finish);
    EXPECT_FALSE(hud.ask->activeSelf());
    Keep("lose.png");
}

}  // namespace
}  // namespace devour
