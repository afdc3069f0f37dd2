// The crowded arena the frame and contact benchmarks measure against: a started match with
// enemies and apples standing outside the player's reach (their walks cancelled).
#pragma once

namespace devour {
class Engine;
}

namespace devour::bench {

// Builds the match scene in `engine`, lets it start, and adds `enemies` monsters of random
// levels in a band above the player and `apples` apples in a band below, from the engine's
// random source.
void BuildStandingCrowd(Engine& engine, int enemies, int apples);

}  // namespace devour::bench
