#pragma once
// A show scene for players and testers (`devour --scene parade`): the enemy spawner sends the
// monster kinds across the view in both directions, each at the speed of its level, and one
// fast kind leaves fading after-images. Nothing of the match is built.
#include "runtime/Engine.h"

namespace devour {

// Builds the parade into `engine` (assets as for the game). Returns false when it cannot.
bool BuildParadeScene(Engine& engine);

}  // namespace devour
