#pragma once
// The in-game HUD panel (GamePanel) with the widgets the match core drives.
#include "runtime/Scene.h"

namespace devour {

Template HudTemplate();

}  // namespace devour
