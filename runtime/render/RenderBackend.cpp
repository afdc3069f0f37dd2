/*
 * Builds a texture from parts in main memory for devices with no way to fill one piecewise: the
 * parts are laid into one RGBA buffer, which then goes to the device's own CreateTexture.
 */
#include "runtime/render/RenderBackend.h"

#include <algorithm>
#include <cstddef>

namespace devour {

TextureInfo RenderBackend::CreateTextureFromParts(int width, int height,
                                                  std::span<const TexturePart> parts,
                                                  int /*frame*/) {
    // An empty size gives id 0 without a call to the device.
    if (width <= 0 || height <= 0) return {};
    // Zeroed, so every texel outside the parts is transparent (frames included).
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (const TexturePart& p : parts) {
        const int x0 = std::max(p.x, 0), y0 = std::max(p.y, 0);
        const int x1 = std::min(p.x + p.w, width), y1 = std::min(p.y + p.h, height);
        // Rows go one by one because the part's stride and the texture's width may differ. For a
        // part at y = 5, texture row 7 takes the part's row 2.
        for (int y = y0; y < y1; ++y)
            std::copy_n(p.rgba + (static_cast<size_t>(y - p.y) * static_cast<size_t>(p.stride) +
                                  static_cast<size_t>(x0 - p.x)) *
                                     4,
                        static_cast<size_t>(x1 - x0) * 4,
                        pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) +
                                         static_cast<size_t>(x0)) *
                                            4);
    }
    return CreateTexture(width, height, pixels.data());
}

}  // namespace devour
