#pragma once
// A picture already decoded (a download, on the downloads' worker): the renderer makes its
// texture from these pixels instead of reading and decoding the file again on its thread.
#include <cstdint>
#include <vector>

namespace devour {

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top first
};

}  // namespace devour
