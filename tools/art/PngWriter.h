#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devour::art {

// Writes 8-bit RGBA PNG files byte for byte the same on every run: no time or text chunks,
// unfiltered rows at a fixed compression level.
class PngWriter {
  public:
    // `rgba` holds straight-alpha pixels, rows top to bottom. Returns false on an I/O failure.
    static bool write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba);
};

}  // namespace devour::art
