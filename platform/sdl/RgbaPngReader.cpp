#include "platform/sdl/RgbaPngReader.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/sdl/PictureFile.h"

#if DEVOUR_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace devour {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t Big32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes the rows' filters: row y, led by its filter byte, is read from
// from[y * (stride + 1)] and written at to[y * stride]. `from` may be `to` itself: each byte is
// then written at or before where it is read, and the row above is already in its place.
bool Unfilter(const uint8_t* from, uint8_t* to, int height, size_t stride) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = from + static_cast<size_t>(y) * (stride + 1);
        const uint8_t filter = in[0];
        ++in;
        uint8_t* out = to + static_cast<size_t>(y) * stride;
        const uint8_t* up = y > 0 ? out - stride : nullptr;
        switch (filter) {
            case 0:
                std::memmove(out, in, stride);
                break;
            case 1:
                for (size_t i = 0; i < stride; ++i)
                    out[i] = static_cast<uint8_t>(in[i] + (i >= 4 ? out[i - 4] : 0));
                break;
            case 2:
                for (size_t i = 0; i < stride; ++i)
                    out[i] = static_cast<uint8_t>(in[i] + (up ? up[i] : 0));
                break;
            case 3:
                for (size_t i = 0; i < stride; ++i) {
                    const int a = i >= 4 ? out[i - 4] : 0, b = up ? up[i] : 0;
                    out[i] = static_cast<uint8_t>(in[i] + (a + b) / 2);
                }
                break;
            case 4:
                for (size_t i = 0; i < stride; ++i) {
                    const int a = i >= 4 ? out[i - 4] : 0, b = up ? up[i] : 0;
                    const int c = up && i >= 4 ? up[i - 4] : 0;
                    out[i] = static_cast<uint8_t>(in[i] + Paeth(a, b, c));
                }
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

bool RgbaPngReader::available() {
#if DEVOUR_HAVE_LIBDEFLATE
    return true;
#else
    return false;
#endif
}

bool RgbaPngReader::Read([[maybe_unused]] const unsigned char* data, [[maybe_unused]] size_t size,
                         [[maybe_unused]] int maxSide, [[maybe_unused]] int& width,
                         [[maybe_unused]] int& height,
                         [[maybe_unused]] std::vector<uint8_t>& rgba) {
#if DEVOUR_HAVE_LIBDEFLATE
    if (!data || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return false;
    // IHDR first: the size, 8 bits a channel, colour type 6 (RGBA), no interlace.
    const unsigned char* ihdr = data + 8;
    if (Big32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) return false;
    const uint32_t w = Big32(ihdr + 8), h = Big32(ihdr + 12);
    if (ihdr[16] != 8 || ihdr[17] != 6 || ihdr[18] != 0 || ihdr[19] != 0 || ihdr[20] != 0)
        return false;
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(maxSide) ||
        h > static_cast<uint32_t>(maxSide) ||
        static_cast<int64_t>(w) * static_cast<int64_t>(h) > PictureFile::kMaxPixels)
        return false;
    // The image data may be split over several IDAT chunks: joined when it is.
    std::vector<unsigned char> joined;
    const unsigned char* compressed = nullptr;
    size_t compressedSize = 0;
    int idats = 0;
    bool ended = false;
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = Big32(data + at);
        if (length > size - at - 12) return false;
        const unsigned char* type = data + at + 4;
        const unsigned char* body = data + at + 8;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (++idats == 1) {
                compressed = body;
                compressedSize = length;
            } else {
                if (idats == 2) joined.assign(compressed, compressed + compressedSize);
                joined.insert(joined.end(), body, body + length);
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
            break;
        }
        at += size_t{12} + length;
    }
    if (!ended || idats == 0) return false;
    if (idats > 1) {
        compressed = joined.data();
        compressedSize = joined.size();
    }
    const size_t stride = static_cast<size_t>(w) * 4;
    const size_t inflated = (stride + 1) * h;
    // Inflated in place, unless `rgba` is a buffer kept with room for the pixels but not for the
    // filter bytes: the rows then go through a block of their own, as the general decoder's
    // picture would, and the kept buffer is not outgrown.
    std::unique_ptr<uint8_t, void (*)(void*)> aside(nullptr, std::free);
    uint8_t* rows = nullptr;
    if (rgba.capacity() >= stride * h && rgba.capacity() < inflated) {
        aside.reset(static_cast<uint8_t*>(std::malloc(inflated)));
        if (!aside) return false;
        rows = aside.get();
        rgba.resize(stride * h);
    } else {
        rgba.resize(inflated);
        rows = rgba.data();
    }
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!inflater) return false;
    // The whole stream must fill the rows exactly: a short or overlong one is damaged.
    size_t got = 0;
    if (libdeflate_zlib_decompress(inflater.get(), compressed, compressedSize, rows, inflated,
                                   &got) != LIBDEFLATE_SUCCESS ||
        got != inflated)
        return false;
    if (!Unfilter(rows, rgba.data(), static_cast<int>(h), stride)) return false;
    rgba.resize(stride * h);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
#else
    return false;
#endif
}

}  // namespace devour
