#pragma once
// The game's one seedable random source (xoshiro256**), so a seed reproduces a match.
//
// Draws and their ranges — choose deliberately, the game uses both integer forms:
//   Range(a, b)          float in [a, b], both ends possible
//   Value()              float in [0, 1], both ends possible
//   RangeInt(a, b)       int in [a, b): b excluded (a when b <= a)
//   RangeIntInclusive(a, b)  int in [a, b]: both ends possible
//   InsideUnitCircle()   point with length <= 1, uniform over the disc
#include <cstdint>

#include "runtime/Vector3.h"

namespace devour {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint64_t NextBits();
    float Value();
    float Range(float a, float b);
    int RangeInt(int a, int b);
    int RangeIntInclusive(int a, int b);
    Vector2 InsideUnitCircle();

  private:
    int64_t Span(uint64_t span);
    uint64_t seed_ = 1;
    uint64_t s_[4] = {};
};

}  // namespace devour
