#pragma once

#include "tools/art/SpriteLibrary.h"

namespace devour::art {

// Screen pieces in atlas "ui": HUD, lucky wheel, event overlays, and the common buttons,
// panels and icons of the other screens. Sizes are reference pixels of a 1080 x 1920 screen.
class UiArt {
  public:
    // Needs the monster icons already in `sprites` (the wheel shows them).
    static void addSprites(SpriteLibrary& sprites);
};

}  // namespace devour::art
