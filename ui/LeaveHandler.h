#pragma once
// What the game does when the player leaves it or steps back.
//
// Losing focus or going to the background (a phone's host overlay does both) pauses a running
// match behind the pause screen, which then waits for a tap: coming back never drops the player
// straight into the action. A running match is one being played with no wheel over it; home,
// the result and score screens and a match already paused are left as they are.
//
// The Back key (Esc on a keyboard) acts on the top screen:
//   quit question  quits (the app saves and ends)
//   pause screen   continues the match
//   result screen  nothing: revive or give up is the player's tap to make
//   lucky wheel    closes it without a reward (nothing while a spin runs or its reward waits)
//   settings       closes its reset question if open, else the screen
//   score screen   continues home
//   HUD            pauses a running match
//   home screen    closes the lucky box if open, else asks once before quitting
#include "runtime/Component.h"

namespace devour {

class LeaveHandler : public Component {
  public:
    // Whether the match is being played: State Playing and no lucky wheel over it.
    static bool MatchRunning();
    // Answers one press of Back as the table above says.
    void Back();

    void OnAppFocus(bool focused) override;
    void OnAppPause(bool paused) override;

  protected:
    void OnFrame() override;

  private:
    void PauseRunningMatch(const char* why);
};

}  // namespace devour
