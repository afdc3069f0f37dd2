#pragma once
// Names of the events of the game's event bus (EventListener).
#include <string>

namespace devour {

class EventType {
  public:
    // Experience changed: (bool immediate, bool levelUp, Vector3 position). Published by the
    // player monster, heard by the in-game HUD.
    static const std::string OnUpdateExp;
};

}  // namespace devour
