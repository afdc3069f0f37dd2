#pragma once
// Starts a match at once, without the home screen and the start guide: the "arena" start of
// the app and of the headless scenarios. Runs on its first frame, after GameManager's.
#include "runtime/Component.h"

namespace devour {

class ArenaStart : public Component {
  protected:
    void OnFirstFrame() override;
};

}  // namespace devour
