#pragma once
// The apple, the pooled hit / level-up effect and the player's trail.
#include "runtime/Scene.h"

namespace devour {

// Children in order: "shadow", "glow", "apple" (child 2, hidden on collection) and "sparkle"
// (child 3, shown on collection).
Template AppleTemplate();
// An EffectControl over a skeletal animation with "up" and "die".
Template EffectTemplate();
Template TrailTemplate();

}  // namespace devour
