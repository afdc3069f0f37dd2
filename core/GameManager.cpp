/*
 * Moves the match between its states and keeps one holder per engine, found through the engine's
 * slots. Each transition sets State first and then asks MatchPanels for the matching screens;
 * pausing also stops the engine's time scale, and resuming sets it back to 1.
 */
#include "core/GameManager.h"

#include "core/MatchPanels.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

namespace devour {

GameManager* GameManager::Instance() {
    return Engine::CurrentInstance<GameManager>();
}

GameManager::~GameManager() {
    engine().slots().Release(this);
}

void GameManager::OnCreated() {
    GameManager* const instance = engine().slots().Get<GameManager*>();
    // A holder already marked for destruction doesn't count, so its replacement can take the slot.
    if (instance && instance != this && !instance->destroyPending()) {
        object().Destroy();
        return;
    }
    engine().slots().Get<GameManager*>() = this;
    isInstance_ = true;
    State = GameState::Init;
}

void GameManager::OnFirstFrame() {
    // A duplicate turned away in OnCreated must not reset the state or show the home panel.
    if (!isInstance_) return;
    State = GameState::Home;
    engine().Use<MatchPanels>().ShowHomePanel();
}

void GameManager::StartGame() {
    State = GameState::Playing;
    auto& panels = engine().Use<MatchPanels>();
    panels.HideHomePanel();
    panels.ShowGamePanel();
}

void GameManager::PauseGame(bool isShowPausePanel) {
    State = GameState::Pause;
    engine().SetTimeScale(0);
    if (isShowPausePanel) engine().Use<MatchPanels>().ShowPausePanel(true);
}

void GameManager::ResumeGame(bool isShowPausePanel) {
    State = GameState::Playing;
    engine().SetTimeScale(1);
    if (isShowPausePanel) engine().Use<MatchPanels>().ShowPausePanel(false);
}

}  // namespace devour
