#include "runtime/render/RectPacker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace devour {
namespace {

using Size = RectPacker::Size;
using Place = RectPacker::Place;

// Every placed rectangle lies inside the box reported and the largest allowed, and no two
// overlap; returns how many are placed.
int CheckLayout(const std::vector<Size>& sizes, const std::vector<Place>& places, int width,
                int height, int maxWidth, int maxHeight) {
    EXPECT_EQ(places.size(), sizes.size());
    EXPECT_LE(width, maxWidth);
    EXPECT_LE(height, maxHeight);
    int placed = 0;
    for (size_t i = 0; i < sizes.size() && i < places.size(); ++i) {
        if (!places[i].placed) continue;
        ++placed;
        EXPECT_GE(places[i].x, 0) << i;
        EXPECT_GE(places[i].y, 0) << i;
        EXPECT_LE(places[i].x + sizes[i].w, width) << i;
        EXPECT_LE(places[i].y + sizes[i].h, height) << i;
        for (size_t j = 0; j < i; ++j) {
            if (!places[j].placed) continue;
            const bool apart = places[i].x + sizes[i].w <= places[j].x ||
                               places[j].x + sizes[j].w <= places[i].x ||
                               places[i].y + sizes[i].h <= places[j].y ||
                               places[j].y + sizes[j].h <= places[i].y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    return placed;
}

TEST(RectPackerTest, LayoutsOfKnownSets) {
    struct Case {
        const char* what;
        std::vector<Size> sizes;
        int maxWidth, maxHeight;
        int placed;
        int width, height;  // the box expected; 0 x 0: at most `area`
        long area = 0;
    };
    const Case cases[] = {
        {"nothing", {}, 100, 100, 0, 0, 0},
        {"one", {{30, 20}}, 100, 100, 1, 30, 20},
        // Of equal areas the lower box: side by side, not stacked.
        {"two squares", {{116, 116}, {116, 116}}, 300, 300, 2, 232, 116},
        {"four squares fill the box",
         {{50, 50}, {50, 50}, {50, 50}, {50, 50}},
         100,
         100,
         4,
         100,
         100},
        // A short one goes under the shorter of two tall ones instead of widening the row:
        // less than the 2035 x 383 of one row.
        {"a small page beside two tall ones",
         {{1000, 383}, {909, 261}, {126, 76}},
         4096,
         4096,
         3,
         0,
         0,
         1909L * 383},
        {"too wide or too high stays out", {{120, 10}, {10, 120}, {40, 40}}, 100, 100, 1, 40, 40},
        {"a full box leaves the rest", {{60, 60}, {60, 60}, {60, 60}}, 100, 130, 2, 60, 120},
        {"no room taken by an empty one", {{0, 0}, {10, 10}}, 100, 100, 2, 10, 10},
    };
    RectPacker packer;
    for (const Case& c : cases) {
        std::vector<Place> places;
        int w = -1, h = -1;
        const int n = packer.Pack(c.sizes, c.maxWidth, c.maxHeight, places, w, h);
        EXPECT_EQ(n, c.placed) << c.what;
        EXPECT_EQ(CheckLayout(c.sizes, places, w, h, c.maxWidth, c.maxHeight), c.placed) << c.what;
        if (c.area > 0) {
            EXPECT_LE(static_cast<long>(w) * h, c.area) << c.what;
        } else {
            EXPECT_EQ(w, c.width) << c.what;
            EXPECT_EQ(h, c.height) << c.what;
        }
    }
}

// Sprites of many sizes, as a cropped page or a sheet of monster pages holds: never an overlap,
// nothing outside the box, everything placed when the box may grow as high as it needs.
TEST(RectPackerTest, RandomSetsPackWithoutOverlap) {
    std::mt19937 random(7);
    RectPacker packer;  // one packer for all, as a page loader keeps it
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<int> count(1, 30), side(1, 300);
        std::vector<Size> sizes(static_cast<size_t>(count(random)));
        for (Size& s : sizes) s = {side(random), side(random)};
        const int maxWidth = 400, maxHeight = round % 2 ? 100000 : 600;
        std::vector<Place> places;
        int w = 0, h = 0;
        const int n = packer.Pack(sizes, maxWidth, maxHeight, places, w, h);
        EXPECT_EQ(CheckLayout(sizes, places, w, h, maxWidth, maxHeight), n) << round;
        if (maxHeight == 100000) {
            EXPECT_EQ(n, static_cast<int>(sizes.size())) << round;
        }
    }
}

}  // namespace
}  // namespace devour
