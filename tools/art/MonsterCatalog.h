#pragma once

#include "tools/art/MonsterDesign.h"

namespace devour::art {

// The thirteen monster kinds of the ladder, from a tiny jelly to the dragon king.
class MonsterCatalog {
  public:
    static MonsterDesign design(int level);  // a ladder level, 1..assets::kMonsterKinds
};

}  // namespace devour::art
