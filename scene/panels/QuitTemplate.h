#pragma once
// The quit question of the home screen: a dimmed screen with a plate, the question, and the
// buttons "Quit" and "Stay", run by its QuitPanel.
#include "runtime/Scene.h"

namespace devour {

Template QuitTemplate();

}  // namespace devour
