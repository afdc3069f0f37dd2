#pragma once
// One kind of walking creature for the enemy spawner: its level (which picks its speed
// factor), its speed before that factor, its size and its look. Shared by the spawn rules that
// send it, so it is held as a shared constant.
//
//   auto slime = std::make_shared<const EnemyData>(
//       EnemyData{.level = 3, .baseSpeed = 2, .scale = 1, .modelPrefab = SlimeModel()});
#include "runtime/Scene.h"

namespace devour {

struct EnemyData {
    int level = 0;
    float baseSpeed = 0;  // world units per second
    float scale = 1;      // uniform local scale of the creature
    // The creature's look: a skeletal model, copied afresh at each initialisation. May be empty
    // (the creature keeps whatever look it has).
    Template modelPrefab;
};

}  // namespace devour
