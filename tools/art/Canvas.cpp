/*
 * Owns a cairo image and its drawing context, and converts the finished pixels to plain RGBA
 * bytes. Sizes below one are raised to one, so there is at least one pixel to convert.
 */
#include "tools/art/Canvas.h"

#include <cstring>

namespace devour::art {

Canvas::Canvas(int width, int height)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::vector<std::uint8_t> Canvas::straightRgba() const {
    // Completes pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<std::uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::uint32_t px;
            // Rows are stride bytes apart, which may be more than width * 4. Copying into an
            // integer lets the shifts below pick out the channels whatever the machine's byte
            // order.
            std::memcpy(&px, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4,
                        4);
            const std::uint32_t a = px >> 24;
            std::uint32_t r = (px >> 16) & 0xff;
            std::uint32_t g = (px >> 8) & 0xff;
            std::uint32_t b = px & 0xff;
            if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                // Undoes the premultiplication, with a / 2 added to round to nearest: for a = 128
                // and r = 64, (16320 + 64) / 128 gives 128. The clamp catches a channel larger
                // than its alpha.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
                if (r > 255) r = 255;
                if (g > 255) g = 255;
                if (b > 255) b = 255;
            }
            std::uint8_t* o = out.data() + (static_cast<size_t>(y) * width_ + x) * 4;
            o[0] = static_cast<std::uint8_t>(r);
            o[1] = static_cast<std::uint8_t>(g);
            o[2] = static_cast<std::uint8_t>(b);
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

}  // namespace devour::art
