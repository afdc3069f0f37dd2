/*
 * Paints two full backdrops, the arena floor and the home screen, layer by layer from back to
 * front, and adds both to the background atlas. Scattered details take their places from a small
 * random generator with a fixed seed per picture, so repeated runs give the same layout. All
 * details of a picture share one number sequence: adding or removing a draw moves everything
 * scattered after it.
 */
#include "tools/art/BackgroundArt.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "tools/art/MonsterParts.h"
#include "tools/art/Painter.h"

namespace devour::art {
namespace {

using P = Painter;

// A 32-bit xorshift generator. The seed must not be zero, because shifting and xoring zero gives
// zero for ever.
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : s_(seed) {}
    double next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Keeps the last six decimal digits, so the result runs from 0 to 0.999999 and never
        // reaches 1.
        return (s_ % 1000000) / 1000000.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }

  private:
    std::uint32_t s_;
};

// The petal circles sit r from the centre with radius 0.8 r, so a flower reaches about 1.8 r. The
// yellow centre is painted last to cover the place where they meet.
void flower(cairo_t* cr, double x, double y, double r, const Rgba& petal) {
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        P::ellipse(cr, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.8, r * 0.8);
        P::flat(cr, petal, P::darker(petal, 0.4), r * 0.2);
    }
    P::ellipse(cr, x, y, r * 0.6, r * 0.6);
    P::flat(cr, P::hex(0xFFD23F), P::hex(0xB86B00), r * 0.15);
}

void bush(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    MonsterParts::cloud(cr, x, y, r, r * 0.7, 8, r * 0.45, c, P::darker(c, 0.45), r * 0.08);
    P::gloss(cr, x - r * 0.3, y - r * 0.35, r * 0.35, r * 0.18, 0.35);
}

void stone(cairo_t* cr, double x, double y, double r) {
    P::ellipse(cr, x, y, r, r * 0.65);
    P::shade(cr, P::hex(0xC9C3D9), P::hex(0x6E6788), r * 0.12);
}

// A lawn with a worn sandy ring in the middle, flowers and tufts, bushes and stones at the
// edges: a meadow clearing seen from above, quiet enough for the monsters to stand out.
void arena(SpriteLibrary& sprites) {
    const int w = 1024, h = 1800;
    auto c = std::make_shared<Canvas>(w, h);
    cairo_t* cr = c->cr();
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(pat, 0, 0.55, 0.83, 0.45);
    cairo_pattern_add_color_stop_rgb(pat, 0.5, 0.62, 0.87, 0.48);
    cairo_pattern_add_color_stop_rgb(pat, 1, 0.52, 0.8, 0.43);
    cairo_set_source(cr, pat);
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
    // checker of mown stripes
    for (int i = 0; i < h / 90 + 1; ++i) {
        if (i % 2) continue;
        cairo_rectangle(cr, 0, i * 90, w, 90);
        P::fill(cr, P::hex(0xFFFFFF, 0.05));
    }
    // sandy clearing
    P::ellipse(cr, w / 2.0, h / 2.0, 400, 560);
    // The gradient is a circle of radius 560 inside an ellipse 400 wide and 560 high to each side.
    // It fades out fully at the top and bottom, while at the left and right ends it is still about
    // 0.46 opaque.
    cairo_pattern_t* sand =
        cairo_pattern_create_radial(w / 2.0, h / 2.0, 100, w / 2.0, h / 2.0, 560);
    cairo_pattern_add_color_stop_rgba(sand, 0, 0.99, 0.9, 0.68, 0.55);
    cairo_pattern_add_color_stop_rgba(sand, 0.75, 0.97, 0.86, 0.6, 0.45);
    cairo_pattern_add_color_stop_rgba(sand, 1, 0.97, 0.86, 0.6, 0.0);
    cairo_set_source(cr, sand);
    cairo_fill(cr);
    cairo_pattern_destroy(sand);
    P::ellipse(cr, w / 2.0, h / 2.0, 340, 480);
    // A dash count of zero means a solid line.
    cairo_set_dash(cr, nullptr, 0, 0);
    P::stroke(cr, P::hex(0xFFFFFF, 0.18), 10);
    Rng rng(424242u);
    // grass tufts
    for (int i = 0; i < 260; ++i) {
        const double x = rng.range(0, w), y = rng.range(0, h);
        const double s = rng.range(6, 13);
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, x + k * s * 0.4, y);
            // Three blades fan out from nearly one root; the middle one is half as tall again as
            // its neighbours.
            cairo_line_to(cr, x + k * s * 0.9, y - s * (k == 0 ? 1.5 : 1.0));
        }
        P::stroke(cr, P::hex(0x3E9B4F, 0.55), 3);
    }
    // pebbles on the sand
    for (int i = 0; i < 40; ++i) {
        // The distance factor stops at 0.9 of 380 x 520, which keeps pebbles inside the 400 x 560
        // sand. As it is drawn evenly, they lie denser towards the middle.
        const double a = rng.range(0, 2 * M_PI), d = rng.range(0.1, 0.9);
        P::ellipse(cr, w / 2.0 + std::cos(a) * 380 * d, h / 2.0 + std::sin(a) * 520 * d,
                   rng.range(3, 7), rng.range(2, 5));
        P::fill(cr, P::hex(0xD9B98A, 0.7));
    }
    // flowers
    const Rgba petals[] = {P::hex(0xFFFFFF), P::hex(0xFF8CC6), P::hex(0x9BE7FF), P::hex(0xFFE45C)};
    for (int i = 0; i < 70; ++i) {
        double x = rng.range(10, w - 10), y = rng.range(10, h - 10);
        const double dx = (x - w / 2.0) / 420, dy = (y - h / 2.0) / 580;
        // A value below 1 is inside an ellipse of 420 x 580, slightly larger than the sand. At x =
        // 100, y = 900, dx is -0.98 and the sum 0.96, so that flower is dropped. Fewer than 70 may
        // therefore appear.
        if (dx * dx + dy * dy < 1.0) continue;  // keep the clearing clean
        flower(cr, x, y, rng.range(5, 9), petals[i % 4]);
    }
    // border bushes and stones
    for (int i = 0; i < 26; ++i) {
        // Sides alternate, and i / 2 gives a left and a right bush the same row. For i = 5 that is
        // the right side, row 2, with y from about 277 to 337. Some centres lie beyond the edge,
        // so those bushes are cut off by it.
        const bool left = i % 2 == 0;
        const double x = left ? rng.range(-20, 60) : rng.range(w - 60, w + 20);
        const double y = (i / 2) * (h / 13.0) + rng.range(0, 60);
        bush(cr, x, y, rng.range(50, 80), i % 3 == 0 ? P::hex(0x4FB85C) : P::hex(0x5CC46A));
    }
    for (int i = 0; i < 10; ++i) {
        stone(cr, rng.range(80, w - 80), i < 5 ? rng.range(20, 120) : rng.range(h - 120, h - 20),
              rng.range(14, 24));
    }
    // At 80 pixels per unit the floor measures 12.8 x 22.5 units.
    sprites.setPixelsPerUnit("background", 80);
    sprites.add("background", "BG/arena", c);
}

void homeBackdrop(SpriteLibrary& sprites) {
    const int w = 540, h = 960;
    auto c = std::make_shared<Canvas>(w, h);
    cairo_t* cr = c->cr();
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(pat, 0, 0.42, 0.76, 1.0);
    cairo_pattern_add_color_stop_rgb(pat, 0.55, 0.75, 0.9, 1.0);
    // This stop almost touches the one before it, so sky turns into grass within about 10 pixels,
    // near y = 530.
    cairo_pattern_add_color_stop_rgb(pat, 0.56, 0.55, 0.85, 0.45);
    cairo_pattern_add_color_stop_rgb(pat, 1, 0.45, 0.78, 0.4);
    cairo_set_source(cr, pat);
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
    Rng rng(777u);
    for (int i = 0; i < 5; ++i) {
        MonsterParts::cloud(cr, rng.range(40, w - 40), rng.range(60, 380), rng.range(40, 70),
                            rng.range(18, 28), 7, 18, P::hex(0xFFFFFF, 0.95), P::hex(0xBFD9F2), 3);
    }
    for (int i = 0; i < 3; ++i) {  // rolling hills
        // Centres 270 apart with a half-width of 240 make the hills overlap, so together they hide
        // the colour change at the horizon across the whole width.
        P::ellipse(cr, i * 270.0, 560, 240, 70);
        P::fill(cr, P::hex(0x7ED36B));
    }
    for (int i = 0; i < 30; ++i) {
        flower(cr, rng.range(10, w - 10), rng.range(600, h - 10), rng.range(4, 7),
               i % 2 ? P::hex(0xFFFFFF) : P::hex(0xFF8CC6));
    }
    sprites.add("background", "BG/home", c);
}

}  // namespace

// The arena goes first because it sets the pixel density of the atlas that both pictures share.
void BackgroundArt::addSprites(SpriteLibrary& sprites) {
    arena(sprites);
    homeBackdrop(sprites);
}

}  // namespace devour::art
