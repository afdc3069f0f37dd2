#pragma once

#include <string>
#include <vector>

#include "tools/art/Skeleton.h"
#include "tools/art/SpriteLibrary.h"

namespace devour::art {

// One picture of everything the generator made, for a person to look at: the monsters side by
// side at their relative in-game sizes in the key poses of both animations, the other
// skeletons at a few moments, then every other sprite.
class ContactSheet {
  public:
    static bool write(const std::string& path, const SpriteLibrary& sprites,
                      const std::vector<Skeleton>& monsters, const std::vector<Skeleton>& others);
};

}  // namespace devour::art
