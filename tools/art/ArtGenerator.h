#pragma once

#include <string>

namespace devour::art {

// Makes every picture of the game: atlases, skeletons and the contact sheet under `outDir`.
class ArtGenerator {
  public:
    static bool run(const std::string& outDir);
};

}  // namespace devour::art
