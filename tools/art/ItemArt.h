#pragma once

#include <vector>

#include "tools/art/Skeleton.h"
#include "tools/art/SpriteLibrary.h"

namespace devour::art {

// Arena items and effects: apple, pumpkin head, star and its particle, glow ring, shadow,
// hit-point pips, trail, the hit/level-up effect, the boss warning banner and the meteor.
class ItemArt {
  public:
    static void addSprites(SpriteLibrary& sprites);
    static std::vector<Skeleton> skeletons();  // effect, boss_warning, meteor
    // An apple `s` pixels across centred on (cx, cy) of a y-down canvas.
    static void drawApple(cairo_t* cr, double cx, double cy, double s);
};

}  // namespace devour::art
