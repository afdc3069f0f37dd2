// Halving atlas pages: colours are weighted by alpha, odd edges repeat their last texel.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/render/PixelHalving.h"

using namespace devour;

TEST(PixelHalving, TransparentTexelsDoNotDarkenColourAndOddEdgesRepeat) {
    // 3 x 2, rows 16 bytes apart (pitch wider than the row): an opaque red texel among
    // transparent black ones, then a half-transparent blue column on the odd edge.
    std::vector<uint8_t> src(16 * 2, 0);
    auto px = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* p = src.data() + y * 16 + x * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    px(0, 0, 255, 0, 0, 255);
    px(2, 0, 0, 0, 255, 128);
    px(2, 1, 0, 0, 255, 128);
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    HalvePixels(src.data(), 3, 2, 16, out, w, h);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 1);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ((std::vector<uint8_t>(out.begin(), out.begin() + 4)),
              (std::vector<uint8_t>{255, 0, 0, 64}));
    EXPECT_EQ((std::vector<uint8_t>(out.begin() + 4, out.end())),
              (std::vector<uint8_t>{0, 0, 255, 128}));
}
