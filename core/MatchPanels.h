#pragma once
// The panel requests of the match, answered by the panel manager once it exists: it sets these
// hooks when it is created. Unset hooks do nothing (a bare arena without screens).
#include <functional>

#include "runtime/EngineSystem.h"

namespace devour {

class MatchPanels : public EngineSystem {
  public:
    std::function<void()> showHome;
    std::function<void()> hideHome;
    std::function<void()> showGame;
    std::function<void(bool show)> showPause;
    // Shows the result panel and tells it the outcome; false when there is no result panel.
    std::function<bool(bool isWin)> showResult;

    void ShowHomePanel() const {
        if (showHome) showHome();
    }
    void HideHomePanel() const {
        if (hideHome) hideHome();
    }
    void ShowGamePanel() const {
        if (showGame) showGame();
    }
    void ShowPausePanel(bool show) const {
        if (showPause) showPause(show);
    }
    bool ShowResultPanel(bool isWin) const { return showResult ? showResult(isWin) : false; }
};

}  // namespace devour
