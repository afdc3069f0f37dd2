#include "platform/sdl/PictureFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace devour {

namespace {

uint32_t Big16(const unsigned char* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}
uint32_t Big32(const unsigned char* p) {
    return (Big16(p) << 16) | Big16(p + 2);
}
uint32_t Little16(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8);
}
uint32_t Little24(const unsigned char* p) {
    return Little16(p) | (uint32_t{p[2]} << 16);
}

bool JpegSize(const unsigned char* d, size_t n, uint32_t& w, uint32_t& h) {
    size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return false;
        const unsigned char marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        const uint32_t length = Big16(d + i + 2);
        if (length < 2) return false;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > n) return false;
            h = Big16(d + i + 5);
            w = Big16(d + i + 7);
            return true;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // image data before any frame
        i += 2 + length;
    }
    return false;
}

bool WebpSize(const unsigned char* d, size_t n, uint32_t& w, uint32_t& h) {
    if (n < 30 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WEBP", 4) != 0)
        return false;
    if (std::memcmp(d + 12, "VP8 ", 4) == 0) {
        w = Little16(d + 26) & 0x3FFF;
        h = Little16(d + 28) & 0x3FFF;
        return true;
    }
    if (std::memcmp(d + 12, "VP8L", 4) == 0 && d[20] == 0x2F) {
        const uint32_t bits = Little24(d + 21) | (uint32_t{d[24]} << 24);
        w = 1 + (bits & 0x3FFF);
        h = 1 + ((bits >> 14) & 0x3FFF);
        return true;
    }
    if (std::memcmp(d + 12, "VP8X", 4) == 0) {
        w = 1 + Little24(d + 24);
        h = 1 + Little24(d + 27);
        return true;
    }
    return false;
}

// The largest frame of a GIF, walking its blocks as far as the bytes go, as the decoder walks
// them: it makes its buffer from a frame's own size, which may be larger than the screen the
// header names.
void GifFrames(const unsigned char* d, size_t n, uint32_t& w, uint32_t& h) {
    size_t i = 13;
    if (d[10] & 0x80) i += size_t{3} << ((d[10] & 7) + 1);  // global colour table
    auto skipSubBlocks = [&] {
        while (i < n && d[i] != 0) i += 1 + size_t{d[i]};
        ++i;
    };
    while (i < n) {
        const unsigned char kind = d[i];
        if (kind == 0x3B) return;  // trailer
        if (kind == 0x21) {        // extension: label, then sub-blocks
            i += 2;
            skipSubBlocks();
        } else if (kind == 0x2C) {  // image descriptor
            if (i + 10 > n) return;
            w = std::max(w, Little16(d + i + 1) + Little16(d + i + 5));
            h = std::max(h, Little16(d + i + 3) + Little16(d + i + 7));
            const unsigned char flags = d[i + 9];
            i += 10;
            if (flags & 0x80) i += size_t{3} << ((flags & 7) + 1);  // local colour table
            ++i;                                                    // LZW code size
            skipSubBlocks();
        } else {
            ++i;  // the decoder skips a stray byte, so the walk does too
        }
    }
}

// Whether the LZW codes of one GIF frame (`codeSize` bits a literal, its data sub-blocks from
// `d[i]`) only name codes the decoder has made so far, stepping the code width as it does. The
// decoder trusts them: a code past its table links entries it never filled, chains that run
// past the stack it keeps them on and corrupt the heap (a fuzz finding).
bool LzwCodesValid(const unsigned char* d, size_t n, size_t i, int codeSize) {
    constexpr int kMaxCodes = 1 << 12;
    const int clear = 1 << codeSize, end = clear + 1;
    int width = codeSize + 1, next = clear + 2, limit = clear * 2;
    bool fresh = true;
    bool start = true;  // before the first colour, where the decoder skips clear codes
    uint32_t bits = 0;
    int held = 0;
    while (i < n && d[i] != 0) {
        const size_t blockEnd = std::min(n, i + 1 + size_t{d[i]});
        for (++i; i < blockEnd; ++i) {
            bits |= uint32_t{d[i]} << held;
            held += 8;
            while (held >= width) {
                const int code = static_cast<int>(bits & ((1u << width) - 1));
                bits >>= width;
                held -= width;
                // The first code after a clear is a plain colour: past the start the decoder
                // takes whatever code comes as one, even a clear or an end (a fuzz finding).
                if (fresh) {
                    if (code == clear && start) continue;
                    if (code >= clear) return false;
                    fresh = false;
                    start = false;
                    continue;
                }
                if (code == clear) {
                    width = codeSize + 1;
                    next = clear + 2;
                    limit = clear * 2;
                    fresh = true;
                    continue;
                }
                if (code == end) return true;
                if (code > next) return false;  // next itself: the entry this code makes
                if (next < kMaxCodes) {
                    ++next;
                    if (next >= limit && limit < kMaxCodes) {
                        limit *= 2;
                        ++width;
                    }
                }
            }
        }
    }
    return true;  // the data ended without an end code: the decoder stops there too
}

// Whether a GIF's blocks follow each other from the screen descriptor to the trailer, every
// frame with a size, nothing stray between them. Only then does the decoder walk the blocks
// the size check walked: on stray bytes it resyncs wherever a frame marker happens to be.
bool GifBlocksHoldTogether(const unsigned char* d, size_t n) {
    if (n < 14) return false;
    size_t i = 13;
    if (d[10] & 0x80) i += size_t{3} << ((d[10] & 7) + 1);
    auto subBlocks = [&] {
        while (i < n && d[i] != 0) i += 1 + size_t{d[i]};
        if (i >= n) return false;
        ++i;
        return true;
    };
    while (i < n) {
        const unsigned char kind = d[i];
        if (kind == 0x3B) return true;
        if (kind == 0x21) {
            i += 2;
            if (!subBlocks()) return false;
        } else if (kind == 0x2C) {
            if (i + 11 > n || Little16(d + i + 5) == 0 || Little16(d + i + 7) == 0) return false;
            const unsigned char flags = d[i + 9];
            i += 10;
            if (flags & 0x80) i += size_t{3} << ((flags & 7) + 1);
            // The LZW code size: 2 to 8 bits; the decoder misreads anything else and resyncs.
            if (i >= n || d[i] < 2 || d[i] > 8) return false;
            ++i;
            if (!LzwCodesValid(d, n, i, d[i - 1])) return false;
            if (!subBlocks()) return false;
        } else {
            return false;
        }
    }
    return false;
}

}  // namespace

bool PictureFile::ReadHeader(const unsigned char* d, size_t n, PictureHeader& out) {
    uint32_t w = 0, h = 0;
    PictureFormat format = PictureFormat::None;
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 24 && std::memcmp(d, kPng, 8) == 0 && std::memcmp(d + 12, "IHDR", 4) == 0) {
        w = Big32(d + 16);
        h = Big32(d + 20);
        format = PictureFormat::Png;
    } else if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
        if (JpegSize(d, n, w, h)) format = PictureFormat::Jpeg;
    } else if (n >= 10 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) {
        w = Little16(d + 6);
        h = Little16(d + 8);
        if (n >= 13) GifFrames(d, n, w, h);
        format = PictureFormat::Gif;
    } else if (WebpSize(d, n, w, h)) {
        format = PictureFormat::Webp;
    }
    if (format == PictureFormat::None || w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return false;
    out.format = format;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return true;
}

bool PictureFile::PngChunksFit(const unsigned char* d, size_t n) {
    size_t i = 8;
    while (i + 12 <= n) {
        const uint32_t length = Big32(d + i);
        if (length > 0x7FFFFFFF || length > n - i - 12) return false;
        if (std::memcmp(d + i + 4, "IEND", 4) == 0) return true;
        i += 12 + size_t{length};
    }
    return false;
}

SDL_Surface* PictureFile::Decode(const unsigned char* d, size_t n, int maxSide,
                                 std::string& error) {
    PictureHeader header;
    if (!ReadHeader(d, n, header)) {
        error = "not a PNG, JPEG, GIF or WebP picture";
        return nullptr;
    }
    if (header.width > maxSide || header.height > maxSide ||
        int64_t{header.width} * header.height > kMaxPixels) {
        error = "picture of " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                " is larger than " + std::to_string(maxSide) + " px a side";
        return nullptr;
    }
    if (header.format == PictureFormat::Png && !PngChunksFit(d, n)) {
        error = "a PNG whose chunks run past its end";
        return nullptr;
    }
    if (header.format == PictureFormat::Gif && !GifBlocksHoldTogether(d, n)) {
        error = "a GIF whose blocks do not hold together";
        return nullptr;
    }
    if (n > static_cast<size_t>(INT32_MAX)) {
        error = "too many bytes";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(d, static_cast<int>(n));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* decoded = nullptr;
    switch (header.format) {
        case PictureFormat::Png:
            decoded = IMG_LoadPNG_RW(rw);
            break;
        case PictureFormat::Jpeg:
            decoded = IMG_LoadJPG_RW(rw);
            break;
        case PictureFormat::Gif:
            decoded = IMG_LoadGIF_RW(rw);
            break;
        case PictureFormat::Webp:
            decoded = IMG_LoadWEBP_RW(rw);
            break;
        case PictureFormat::None:
            break;
    }
    SDL_RWclose(rw);
    if (!decoded) {
        error = std::string("cannot decode: ") + IMG_GetError();
        return nullptr;
    }
    // The checked size bounds what was decoded.
    if (decoded->w > header.width || decoded->h > header.height) {
        error = "decoded larger than its header says";
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32) return decoded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) error = std::string("cannot convert: ") + SDL_GetError();
    return rgba;
}

}  // namespace devour
