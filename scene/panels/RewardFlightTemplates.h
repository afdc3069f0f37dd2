#pragma once
// Templates of the reward flights: the sparkle emitter behind the main pool's "StarEffect" row,
// and the star sprite of ExpTrailEffect.
//
//   pools.pools.push_back(StarEffectPool());
//   trail.starPrefab = TrailStarTemplate();
#include "runtime/Scene.h"
#include "services/Pool.h"

namespace devour {

// A one-shot particle emitter of "FX/star_particle" sparks that trail behind its carrier.
Template StarEffectTemplate();
// The pool row for StarEffect: a few emitters made up front, growing on demand.
Pool StarEffectPool();
// A single "FX/star" sprite.
Template TrailStarTemplate();

}  // namespace devour
