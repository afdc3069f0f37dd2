#pragma once

#include "tools/art/SpriteLibrary.h"

namespace devour::art {

// The arena floor ("BG/arena", atlas "background") and the home screen's backdrop.
class BackgroundArt {
  public:
    static void addSprites(SpriteLibrary& sprites);
};

}  // namespace devour::art
