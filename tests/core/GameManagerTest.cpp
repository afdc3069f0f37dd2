/*
 * Checks that a single GameManager survives and that its transitions set the state, the time scale
 * and the screens. The panel callbacks installed in SetUp open nothing; they append a word to
 * calls, so the order of screens can be compared as a list. They go in before a manager is added,
 * since its first frame already asks for the home screen.
 */
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MatchPanels.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

namespace devour {
namespace {

class GameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetEcho(false);
        auto& panels = engine.Use<MatchPanels>();
        panels.showHome = [this] { calls.push_back("home"); };
        panels.hideHome = [this] { calls.push_back("hideHome"); };
        panels.showGame = [this] { calls.push_back("game"); };
        panels.showPause = [this](bool show) { calls.push_back(show ? "pause" : "unpause"); };
    }
    Engine engine;
    std::vector<std::string> calls;
};

TEST_F(GameManagerTest, FirstHolderStaysSecondRemovesItself) {
    SceneObject& first = engine.scene().CreateObject("GameManager");
    auto& gm = first.AddComponent<GameManager>();
    EXPECT_EQ(GameState::Init, gm.State);
    SceneObject& second = engine.scene().CreateObject("GameManager2");
    second.AddComponent<GameManager>();
    // The duplicate still exists here and is gone after the next frame, so the handle has to be
    // taken first.
    ObjectRef secondRef(second);
    engine.Frame(0.016f);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(&gm, GameManager::Instance());
    EXPECT_EQ(GameState::Home, gm.State);
    EXPECT_EQ(std::vector<std::string>{"home"}, calls);  // the second one never opened a screen
}

TEST_F(GameManagerTest, TransitionsSetStateAndTimeScale) {
    auto& gm = engine.scene().CreateObject("GameManager").AddComponent<GameManager>();
    engine.Frame(0.016f);
    gm.StartGame();
    EXPECT_EQ(GameState::Playing, gm.State);
    gm.PauseGame(true);
    EXPECT_EQ(GameState::Pause, gm.State);
    EXPECT_FLOAT_EQ(0, engine.timeScale());
    gm.ResumeGame(false);
    EXPECT_EQ(GameState::Playing, gm.State);
    EXPECT_FLOAT_EQ(1, engine.timeScale());
    gm.GameOver();
    EXPECT_EQ(GameState::Finish, gm.State);
    gm.RestartGame();  // from Finish straight to Playing
    EXPECT_EQ(GameState::Playing, gm.State);
    // ResumeGame(false) and GameOver add no entry; hideHome and game appear twice because
    // StartGame and RestartGame each write the pair.
    const std::vector<std::string> expected = {"home",  "hideHome", "game",
                                               "pause", "hideHome", "game"};
    EXPECT_EQ(expected, calls);
}

}  // namespace
}  // namespace devour
