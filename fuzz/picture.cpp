// The picture check and decode on any bytes: what the header check accepts is decoded by its
// format's decoder only, within the size cap.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sdl/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace devour;
    constexpr int kMaxSide = 512;  // keeps each run short; the checks are the same
    PictureHeader header;
    PictureFile::ReadHeader(data, size, header);
    std::string error;
    if (SDL_Surface* s = PictureFile::Decode(data, size, kMaxSide, error)) {
        if (s->w > kMaxSide || s->h > kMaxSide) __builtin_trap();
        SDL_FreeSurface(s);
    }
    return 0;
}
