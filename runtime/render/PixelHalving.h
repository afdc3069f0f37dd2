#pragma once
// Halving RGBA pixels in each direction, for atlas pages kept at reduced size.
#include <cstdint>
#include <vector>

namespace devour {

// Writes `src` (8-bit RGBA, straight alpha, rows top first, `pitch` bytes apart) at half its
// width and height into `out`: a 2x2 box weighted by alpha, so transparent texels do not darken
// the edges of what they surround. Odd sizes round up.
void HalvePixels(const uint8_t* src, int width, int height, int pitch, std::vector<uint8_t>& out,
                 int& outWidth, int& outHeight);

}  // namespace devour
