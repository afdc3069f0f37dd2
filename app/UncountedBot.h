#pragma once
// The automatic player with its own work left out of the heap allocation count: it stands in
// for the person at the screen, so only the game it plays is held to no allocations.
#include "bot/Bot.h"

namespace devour {

class UncountedBot : public Bot {
  public:
    using Bot::Bot;
    void Step(FramePhase phase, Engine& engine) override;
};

}  // namespace devour
