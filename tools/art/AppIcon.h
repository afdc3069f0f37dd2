#pragma once

#include <string>

#include "tools/art/Skeleton.h"
#include "tools/art/SpriteLibrary.h"

namespace devour::art {

// The desktop icon of the game: a monster on a rounded green tile, written as
// icons/devour_<size>.png for each size a desktop asks for (48, 128 and 256 pixels).
class AppIcon {
  public:
    static constexpr int kSizes[] = {48, 128, 256};

    // Draws `monster` into each size under <outDir>/icons. False on an I/O failure.
    static bool write(const std::string& outDir, const SpriteLibrary& sprites,
                      const Skeleton& monster);
};

}  // namespace devour::art
