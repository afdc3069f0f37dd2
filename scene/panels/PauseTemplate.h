#pragma once
// The pause panel: a dimmed screen with a plate, its title, the music and sound switches
// ("Music/Toggle", "Sound/Toggle"), a resume button ("ResumeButton") and a home button
// ("HomeButton"), run by its PausePanel.
#include "runtime/Scene.h"

namespace devour {

Template PauseTemplate();

}  // namespace devour
