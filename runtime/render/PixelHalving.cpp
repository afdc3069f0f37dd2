/*
 * Shrinks an RGBA image to half size by averaging each 2x2 block, with colours weighted by alpha.
 */
#include "runtime/render/PixelHalving.h"

#include <algorithm>
#include <cstddef>

namespace devour {

void HalvePixels(const uint8_t* src, int width, int height, int pitch, std::vector<uint8_t>& out,
                 int& outWidth, int& outHeight) {
    outWidth = (width + 1) / 2;
    outHeight = (height + 1) / 2;
    out.assign(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4, 0);
    for (int y = 0; y < outHeight; ++y) {
        // The second row and column are clamped to the edge, so an odd size repeats its last
        // texels: width 5 gives 3 columns, the last reading column 4 twice.
        const uint8_t* rows[2] = {
            src + static_cast<ptrdiff_t>(2 * y) * pitch,
            src + static_cast<ptrdiff_t>(std::min(2 * y + 1, height - 1)) * pitch};
        uint8_t* o = out.data() + static_cast<size_t>(y) * static_cast<size_t>(outWidth) * 4;
        for (int x = 0; x < outWidth; ++x, o += 4) {
            const int cols[2] = {2 * x, std::min(2 * x + 1, width - 1)};
            unsigned sum[4] = {0, 0, 0, 0};
            for (const uint8_t* row : rows)
                for (int col : cols) {
                    const uint8_t* p = row + static_cast<ptrdiff_t>(col) * 4;
                    for (int c = 0; c < 3; ++c) sum[c] += unsigned{p[c]} * p[3];
                    sum[3] += p[3];
                }
            // Adding half the divisor rounds to nearest. One opaque texel of 200 among three clear
            // ones keeps 51000 / 255 = 200, with alpha 257 / 4 = 64.
            for (int c = 0; c < 3; ++c)
                o[c] = sum[3] ? static_cast<uint8_t>((sum[c] + sum[3] / 2) / sum[3]) : 0;
            o[3] = static_cast<uint8_t>((sum[3] + 2) / 4);
        }
    }
}

}  // namespace devour
