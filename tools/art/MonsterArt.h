#pragma once

#include "tools/art/Skeleton.h"
#include "tools/art/SpriteLibrary.h"

namespace devour::art {

// Turns a monster design into its sprites ("m<level>/<slot>" in atlas "monster_<level>"), its
// HUD icon ("Monster/<level>") and its skeleton with the walk and idle animations.
class MonsterArt {
  public:
    static Skeleton build(SpriteLibrary& sprites, int level);
    static void addIcon(SpriteLibrary& sprites, const Skeleton& skeleton, int level);
};

}  // namespace devour::art
