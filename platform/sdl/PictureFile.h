#pragma once
// Pictures read from bytes that may be hostile (downloads) or damaged (asset files): the format
// and size come from the header, the size is checked before any decoder runs, and only the
// decoder of the format the header shows is used. SDL2_image's own sniffing would pick another
// format from the content (a JPEG start with SVG inside) and decode a size never checked.
//
//   std::string error;
//   SDL_Surface* s = PictureFile::Decode(bytes, size, PictureFile::kPageMaxSide, error);  // RGBA32
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace devour {

enum class PictureFormat : uint8_t { None, Png, Jpeg, Gif, Webp };

struct PictureHeader {
    PictureFormat format = PictureFormat::None;
    int width = 0, height = 0;  // for a GIF: the largest of the screen and every frame seen
};

class PictureFile {
  public:
    static constexpr int kPageMaxSide = 16384;
    // 64 M pixels, 256 MB as RGBA: more than any page or picture of the game.
    static constexpr int64_t kMaxPixels = int64_t{1} << 26;

    // The format and size from the first bytes of a PNG, JPEG, GIF or WebP file; false for
    // anything else or a header that does not hold together.
    static bool ReadHeader(const unsigned char* data, size_t size, PictureHeader& out);
    // Whether every chunk of a PNG lies inside the bytes, up to its end chunk. A chunk claiming
    // more bytes than there are once sent the decoder into an endless loop.
    static bool PngChunksFit(const unsigned char* data, size_t size);
    // Decodes into an RGBA32 surface (the caller frees it), or null with the reason.
    static SDL_Surface* Decode(const unsigned char* data, size_t size, int maxSide,
                               std::string& error);
};

}  // namespace devour
