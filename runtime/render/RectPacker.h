#pragma once
// Lays rectangles out side by side in a box as small as it finds, for the atlas sheets and the
// cropped pages: texture memory is the box's area.
//
// Each rectangle, tallest first, goes where its top edge comes out lowest over the outline of
// what is placed already (the left-most of those), so a short one fills the room under a row's
// tall neighbour instead of starting a row of its own. That is tried for several widths of the
// box and the layout of least area kept (of equal areas the lower, then the narrower one).
// Rectangles that do not fit the largest box stay unplaced, for a box of their own.
//
// The packer keeps its working lists between calls: kept by its owner, it packs without heap
// work once its lists have grown to the largest layout asked of it.
#include <cstddef>
#include <span>
#include <vector>

namespace devour {

class RectPacker {
  public:
    struct Size {
        int w = 0, h = 0;
    };
    struct Place {
        int x = 0, y = 0;
        bool placed = false;
    };

    // Places `sizes` in a box of at most `maxWidth` x `maxHeight`: `places[i]` for `sizes[i]`,
    // `width` x `height` the box they use (0 x 0 when none is placed). Returns how many it placed.
    int Pack(std::span<const Size> sizes, int maxWidth, int maxHeight, std::vector<Place>& places,
             int& width, int& height);
    // Room in its working lists for layouts of up to `count` rectangles.
    void Reserve(size_t count);

  private:
    // A stretch of the outline: from x, `w` wide, at height y.
    struct Step {
        int x = 0, y = 0, w = 0;
    };
    // One layout in a box `boxWidth` wide into `places`; returns how many it placed.
    int Layout(std::span<const Size> sizes, int boxWidth, int maxHeight, std::vector<Place>& places,
               int& width, int& height);
    // Where a `w` x `h` rectangle goes over the outline: false when nowhere in the box.
    bool Find(int w, int h, int boxWidth, int maxHeight, int& x, int& y) const;
    void Raise(int x, int y, int w);

    std::vector<int> order_;   // indices into the sizes, tallest first
    std::vector<int> widths_;  // box widths to try
    std::vector<Step> outline_;
    std::vector<Place> trial_;
};

}  // namespace devour
