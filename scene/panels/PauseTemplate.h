#pragma once
// The pause panel: a dimmed screen with a plate, its title and a resume button ("ResumeButton")
// that resumes the match and hides the panel. The pause panel has no screen component.
#include "runtime/Scene.h"

namespace devour {

Template PauseTemplate();

}  // namespace devour
