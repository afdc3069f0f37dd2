#pragma once
// The home screen's background cover, a world object in front of the home camera position
// (6, 0): the sky backdrop ("Background") and the cover loop ("Figures", a CoverAnimController
// over "Left", "Right" and "VFX"), monsters sliding in from both sides and shrinking away.
// Build it once and hand it to the panel manager as its coverBG.
#include "runtime/Scene.h"

namespace devour {

Template CoverTemplate();

}  // namespace devour
