/*
 * Switches heap allocation counting off for the bot's step, then on again.
 */
#include "app/UncountedBot.h"

#include "app/AllocationCount.h"

namespace devour {

void UncountedBot::Step(FramePhase phase, Engine& engine) {
    SetAllocationsCounted(false);
    Bot::Step(phase, engine);
    SetAllocationsCounted(true);
}

}  // namespace devour
