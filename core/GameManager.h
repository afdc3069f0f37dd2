#pragma once
// The one holder of the game state, and the few transitions that belong to it: home, start,
// pause, resume and finish. A second holder destroys its own object.
#include "core/GameState.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class GameManager : public Component {
  public:
    static GameManager* Instance();  // the one of the engine this code runs in
    ~GameManager() override;

    GameState State = GameState::Init;
    // The transform that carries the game camera (moved by the panel manager).
    ObjectRef mainCamera;

    void StartGame();
    void PauseGame(bool isShowPausePanel);
    void ResumeGame(bool isShowPausePanel);
    void GameOver() { State = GameState::Finish; }
    void GameWin() { State = GameState::Finish; }
    void RestartGame() { StartGame(); }

  protected:
    void OnCreated() override;
    void OnFirstFrame() override;

  private:
    bool isInstance_ = false;
};

}  // namespace devour
