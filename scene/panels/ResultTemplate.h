#pragma once
// The result screen: the dimming background ("BG"), the win layout ("Win": rays, banner and the
// "Continue" relay) and the lose layout ("Lose": banner, the "Revive" relay with its video badge
// and the "Giveup" relay), and the home relay ("Back") under either layout.
#include "runtime/Scene.h"

namespace devour {

Template ResultTemplate();

}  // namespace devour
