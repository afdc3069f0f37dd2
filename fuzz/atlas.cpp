// The atlas index reader on any text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/Log.h"
#include "runtime/render/SpriteAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace devour;
    static Log& log = []() -> Log& {
        static Log quiet;
        quiet.SetEcho(false);
        return quiet;
    }();
    // Fresh for each input, so pages from one run can't affect the next.
    SpriteAtlas atlas;
    atlas.LoadIndexText(std::string_view(reinterpret_cast<const char*>(data), size),
                        "/fuzz/atlas/page.json", log);
    // Whatever loads must have no negative extent and no width over twice kMaxAtlasPixels; the
    // trap makes libFuzzer report the input.
    for (const AtlasPage& p : atlas.pages())
        if (p.usedW < 0 || p.usedH < 0 || p.usedW > 2 * kMaxAtlasPixels) __builtin_trap();
    return 0;
}
