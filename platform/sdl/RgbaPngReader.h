#pragma once
// Reads the game's own atlas pages: 8-bit RGBA, non-interlaced PNGs, inflated in one call
// straight into the pixel buffer and unfiltered in place. The general decoder took several times
// longer on the same files, most of it in its inflate, while the pages are read as the window
// opens. Anything else (another colour type, a damaged file) is left to the general decoder,
// which also says what is wrong with it.
//
//   if (!RgbaPngReader::Read(bytes, size, PictureFile::kPageMaxSide, w, h, rgba)) ...fall back
#include <cstddef>
#include <cstdint>
#include <vector>

namespace devour {

class RgbaPngReader {
  public:
    // Whether this build has the fast inflate (libdeflate); without it Read always declines.
    static bool available();
    // Fills `rgba` with the picture's pixels, rows top first, `width` * 4 bytes each. False,
    // with `rgba` in no particular state, for anything but a whole 8-bit RGBA PNG of at most
    // `maxSide` pixels a side and PictureFile::kMaxPixels pixels.
    static bool Read(const unsigned char* data, size_t size, int maxSide, int& width, int& height,
                     std::vector<uint8_t>& rgba);
};

}  // namespace devour
