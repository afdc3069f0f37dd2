#pragma once

#include <string>
#include <vector>

#include "tools/art/Skeleton.h"
#include "tools/art/SpriteLibrary.h"

namespace devour::art {

// The picture of the desktop stand-in host's native ad: a house ad for the game itself, three
// monsters of the ladder growing from left to right on the arena's grass, no words. Written as
// <outDir>/<assets::kSimulatedAdPicture>.png in the native ad card's proportions.
class AdPicture {
  public:
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 300;

    // `monsters` is the ladder, level 1 first. False on an I/O failure.
    static bool write(const std::string& outDir, const SpriteLibrary& sprites,
                      const std::vector<Skeleton>& monsters);
};

}  // namespace devour::art
