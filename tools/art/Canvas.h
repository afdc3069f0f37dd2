#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace devour::art {

// An owned cairo ARGB32 image surface with its drawing context.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Straight (not premultiplied) RGBA bytes, rows top to bottom. cairo keeps premultiplied
    // native-endian ARGB, which a PNG must not carry.
    std::vector<std::uint8_t> straightRgba() const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace devour::art
