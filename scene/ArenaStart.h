#pragma once
// Starts a match without the home screen: the "match" start opens the HUD with its start guide
// (the tap begins the match), the "arena" start also dismisses the guide and the lucky wheel
// its tap opens at once, as the headless scenarios want. Runs on its first frame, after
// GameManager's.
#include "runtime/Component.h"

namespace devour {

class ArenaStart : public Component {
  public:
    bool dismissGuide = true;

  protected:
    void OnFirstFrame() override;
};

}  // namespace devour
