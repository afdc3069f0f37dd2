#pragma once

#include "tools/art/MonsterDesign.h"

namespace devour::art {

// The thirteen monster kinds of the ladder, from a tiny jelly to the dragon king.
class MonsterCatalog {
  public:
    static MonsterDesign design(int level);  // level 1..13
};

}  // namespace devour::art
