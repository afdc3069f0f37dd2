/*
 * Encodes an RGBA pixel buffer as a PNG built wholly in memory, then writes it in one go. Rows are
 * copied behind a filter byte, compressed as one block and wrapped in chunks by the two helpers.
 * The file is opened only after compression succeeds, so a bad size or a zlib failure leaves an
 * existing file untouched.
 */
#include "tools/art/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace devour::art {
namespace {

// PNG stores integers high byte first: 258 becomes 0, 0, 1, 2.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
              size_t size) {
    putU32(out, static_cast<std::uint32_t>(size));
    // Taken after the length field because the checksum covers the type and data but not the
    // length.
    const size_t start = out.size();
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(type[i]));
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    putU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool PngWriter::write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
    // The sign checks come first, and the casts widen before multiplying so the product is not
    // computed in int. A 2 by 3 image needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    // Rows go unfiltered (filter byte 0): for this flat-coloured art deflate alone packs them
    // smaller than the per-row predictors did, and the game decodes them about twice as fast,
    // with no predictor to undo per byte (the pages decode while the window opens).
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Each row gains one byte, so 2 by 3 pixels take (8 + 1) * 3 = 27.
    std::vector<std::uint8_t> filtered((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<size_t>(y) * rowBytes;
        std::uint8_t* dst = filtered.data() + static_cast<size_t>(y) * (rowBytes + 1);
        dst[0] = 0;
        std::copy(row, row + rowBytes, dst + 1);
    }
    // Goes in as the buffer's capacity and comes back as the length used, which is why the IDAT
    // chunk takes this and not compressed.size().
    uLongf compressedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, filtered.data(),
                  static_cast<uLong>(filtered.size()), 9) != Z_OK) {
        return false;
    }
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    putU32(ihdr, static_cast<std::uint32_t>(width));
    putU32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    putChunk(out, "IHDR", ihdr.data(), ihdr.size());
    putChunk(out, "IDAT", compressed.data(), compressedSize);
    putChunk(out, "IEND", nullptr, 0);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

}  // namespace devour::art
