/*
 * Paints the interface sprites with cairo and registers them in a SpriteLibrary under one atlas.
 * addSprites runs one function per group of sprites; these create canvases, paint them with the
 * shared box and icon helpers, and hand them over with a pivot and, for stretchable boxes, a
 * nine-slice border. Coordinates are pixels from the top-left corner with y down, except where a
 * flipped frame is set up for MonsterParts. Some pictures embed monster and item sprites looked up
 * by name, so those must be in the library before this code runs.
 */
#include "tools/art/UiArt.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/ResultBanner.h"
#include "tools/art/ItemArt.h"
#include "tools/art/MonsterParts.h"
#include "tools/art/Painter.h"

namespace devour::art {
namespace {

using P = Painter;
using Ptr = std::shared_ptr<Canvas>;
const Rgba kInk = P::hex(0x2A1638);
const Rgba kWhite = P::hex(0xFFFFFF);
const Rgba kGold = P::hex(0xFFD23F);
const Rgba kNavy = P::hex(0x24204A);
// The atlas name passed with each sprite added here; it also becomes the base name of the written
// image and index files.
const std::string A = "ui";

// The canvas is shared because the library keeps it after the drawing function has returned.
Ptr cv(int w, int h) {
    return std::make_shared<Canvas>(w, h);
}

// Sets the source but paints nothing; the caller fills its path afterwards. Cairo holds its own
// reference to the pattern, so it can be released here at once. Beyond y0 and y1 the end colours
// continue, so a shape may reach past the range.
void vgrad(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pat, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pat, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
}

// A glossy "candy" slab with a darker lip below it: the look of every button and box.
void candy(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& base,
           double lw = 6) {
    // The lip is 9 percent of the height but at least 6 px: about 9.7 for a height of 108, and 6
    // for anything below about 67. Both slabs are shortened by it, the dark one starting lower, so
    // together they fill exactly y to y + h.
    const double lip = std::max(6.0, h * 0.09);
    P::roundRect(cr, x, y + lip, w, h - lip, r);
    P::flat(cr, P::darker(base, 0.4), kInk, lw);
    P::roundRect(cr, x, y, w, h - lip, r);
    vgrad(cr, y, y + h - lip, P::lighter(base, 0.25), P::darker(base, 0.08));
    cairo_fill_preserve(cr);
    P::stroke(cr, kInk, lw);
    // The highlight is inset by 0.45 r on both sides, hence the 0.9 r taken from the width, which
    // keeps it clear of the rounded corners.
    P::roundRect(cr, x + r * 0.45, y + lw * 1.2, w - r * 0.9, (h - lip) * 0.36, r * 0.5);
    P::fill(cr, P::hex(0xFFFFFF, 0.32));
}

// Dark opaque box with a light edge: HUD boxes read over any background and hide the arena
// (monster labels behind them would otherwise show through).
void hudBox(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& edge) {
    // The edge is stroked along the box's outline, so half of its 5 px falls outside. Callers
    // leave 4 px around the box to keep it from being cut off by the canvas.
    P::roundRect(cr, x, y, w, h, r);
    vgrad(cr, y, y + h, P::hex(0x3A3270, 1.0), P::hex(0x1E1A40, 1.0));
    cairo_fill_preserve(cr);
    P::stroke(cr, edge, 5);
    P::roundRect(cr, x + 8, y + 7, w - 16, h * 0.32, r * 0.6);
    P::fill(cr, P::hex(0xFFFFFF, 0.1));
}

// Paper-coloured panel whose violet shadow shows as a 10 px strip below the face, both staying
// within the given height.
void cream(cairo_t* cr, double x, double y, double w, double h, double r) {
    P::roundRect(cr, x, y + 10, w, h - 10, r);
    P::fill(cr, P::hex(0xC9A7E8));
    P::roundRect(cr, x, y, w, h - 10, r);
    vgrad(cr, y, y + h, P::hex(0xFFFDF6), P::hex(0xFFF0D6));
    cairo_fill_preserve(cr);
    P::stroke(cr, P::hex(0x6C4AB6), 7);
    // The face is h - 10 high, and an inset of 14 px at top and bottom takes another 28, which
    // gives the h - 38.
    P::roundRect(cr, x + 14, y + 14, w - 28, h - 38, r * 0.7);
    P::stroke(cr, P::hex(0xF2D9A8), 4);
}

// Here r is a radius, as in clockIcon, while most other icons take s as a nominal full size. All
// parts scale with it, so one function serves both small and large stars.
void starIcon(cairo_t* cr, double cx, double cy, double r) {
    P::star(cr, cx, cy, r, r * 0.46, 5, 0);
    P::shade(cr, kGold, P::hex(0x9A5800), r * 0.1);
    P::gloss(cr, cx - r * 0.2, cy - r * 0.25, r * 0.22, r * 0.16, 0.8);
}

// The outline reaches from 0.44 s above cy to 0.3 s below it, so the crown sits high around its
// anchor and callers usually pass a cy below the middle of their canvas. The band of three jewels
// is drawn last, with the red one in the centre.
void crownIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.5, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.56, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.25, cy - s * 0.02);
    cairo_line_to(cr, cx, cy - s * 0.44);
    cairo_line_to(cr, cx + s * 0.25, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.56, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.5, cy + s * 0.3);
    cairo_close_path(cr);
    P::shade(cr, kGold, P::hex(0x8A4B00), s * 0.06);
    for (int i = -1; i <= 1; ++i) {
        P::ellipse(cr, cx + i * s * 0.26, cy + s * 0.12, s * 0.07, s * 0.07);
        P::fill(cr, i == 0 ? P::hex(0xFF3B6B) : P::hex(0x3EC1FF));
    }
}

// Both hands start with their own move to the centre, so they form two separate lines that a
// single stroke call paints together.
void clockIcon(cairo_t* cr, double cx, double cy, double r) {
    P::ellipse(cr, cx, cy, r, r);
    P::shade(cr, P::hex(0xFFFFFF), P::hex(0x6C4AB6), r * 0.14);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.62);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.1);
    P::stroke(cr, P::hex(0xFF4D6D), r * 0.14);
}

void meteorIcon(cairo_t* cr, double cx, double cy, double s) {
    const Rgba cols[] = {P::hex(0xFF3D00), P::hex(0xFF9100), P::hex(0xFFE57F)};
    for (int i = 0; i < 3; ++i) {
        // Three nested flames from the outside in, with half-widths 0.28 s, 0.20 s and 0.12 s and
        // tails of 0.75 s, 0.65 s and 0.55 s. The largest has to come first or it would cover the
        // others.
        const double w = s * (0.28 - i * 0.08);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -M_PI / 4);
        cairo_move_to(cr, 0, -w);
        cairo_curve_to(cr, -s * 0.3, -w, -s * 0.55, -w * 0.3, -s * (0.75 - i * 0.1), 0);
        cairo_curve_to(cr, -s * 0.55, w * 0.3, -s * 0.3, w, 0, w);
        // Runs from the lower side through angle 0 to the upper side, closing the flame with a
        // round head opposite its tail.
        cairo_arc_negative(cr, 0, 0, w, M_PI / 2, -M_PI / 2);
        // Cairo keeps path points already transformed, so the flame stays tilted after the restore
        // while the fill happens in the normal frame.
        cairo_restore(cr);
        P::fill(cr, cols[i]);
    }
    P::ellipse(cr, cx + s * 0.06, cy + s * 0.06, s * 0.22, s * 0.22);
    P::shade(cr, P::hex(0x8A5A4A), P::hex(0x3A1F1F), s * 0.04);
}

// The triangle runs from 0.3 s left of cx to 0.42 s right of it, because a play mark centred by
// its box looks shifted to the left.
void playIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.42, cy);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.4);
    cairo_close_path(cr);
    P::flat(cr, kWhite, kInk, s * 0.06);
}

void videoIcon(cairo_t* cr, double cx, double cy, double s) {
    P::roundRect(cr, cx - s * 0.5, cy - s * 0.32, s * 0.72, s * 0.64, s * 0.12);
    P::flat(cr, kWhite, kInk, s * 0.07);
    cairo_move_to(cr, cx + s * 0.22, cy - s * 0.08);
    cairo_line_to(cr, cx + s * 0.5, cy - s * 0.26);
    cairo_line_to(cr, cx + s * 0.5, cy + s * 0.26);
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.08);
    cairo_close_path(cr);
    P::flat(cr, kWhite, kInk, s * 0.07);
    // The play mark is balanced on the camera body: its corners average to (-0.22 - 0.22 + 0.02) /
    // 3 = -0.14 s, which is also the middle of the body between -0.5 s and 0.22 s.
    cairo_move_to(cr, cx - s * 0.22, cy - s * 0.15);
    cairo_line_to(cr, cx + s * 0.02, cy);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.15);
    cairo_close_path(cr);
    P::fill(cr, P::hex(0xFF4D6D));
}

// Both bars are stroked dark and wide first, then white and narrower. This leaves an outline of
// (0.26 - 0.15) / 2 = 0.055 s around the whole cross, about 3.4 px at s = 62, with no dark line
// where the bars meet.
void crossIcon(cairo_t* cr, double cx, double cy, double s) {
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
        cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
        P::stroke(cr, pass == 0 ? kInk : kWhite, pass == 0 ? s * 0.26 : s * 0.15);
    }
}

// The path starts at the bottom tip, goes up around the left lobe to the notch at cy - 0.2 s and
// returns by the mirrored right lobe. An edit to one side's control points needs the same edit
// with opposite x offsets on the other.
void heartIcon(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    cairo_move_to(cr, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.5, cy + s * 0.05, cx - s * 0.55, cy - s * 0.35, cx - s * 0.25,
                   cy - s * 0.4);
    cairo_curve_to(cr, cx - s * 0.1, cy - s * 0.42, cx, cy - s * 0.3, cx, cy - s * 0.2);
    cairo_curve_to(cr, cx, cy - s * 0.3, cx + s * 0.1, cy - s * 0.42, cx + s * 0.25, cy - s * 0.4);
    cairo_curve_to(cr, cx + s * 0.55, cy - s * 0.35, cx + s * 0.5, cy + s * 0.05, cx,
                   cy + s * 0.42);
    cairo_close_path(cr);
    P::shade(cr, c, kInk, s * 0.06);
    P::gloss(cr, cx - s * 0.22, cy - s * 0.18, s * 0.1, s * 0.07, 0.9);
}

// A six-point zigzag in which the lower half is nearly the upper half turned by 180 degrees, so it
// stays visually centred on (cx, cy).
void boltIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx + s * 0.12, cy - s * 0.5);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.08);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.08);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.5);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.02, cy - s * 0.1);
    cairo_close_path(cr);
    P::shade(cr, P::hex(0xFFE45C), P::hex(0x8A4B00), s * 0.06);
}

void gearIcon(cairo_t* cr, double cx, double cy, double s) {
    // An arc is joined by a line to any current point, so a leftover path would be drawn into the
    // gear.
    cairo_new_path(cr);
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * M_PI / teeth;
        const double a1 = (i + 1) * M_PI / teeth;
        const double r = (i % 2 == 0) ? s * 0.48 : s * 0.36;
        // Sixteen arcs of 22.5 degrees alternate between the outer and inner radius. Cairo links
        // the end of one arc to the start of the next with a straight line, and those lines form
        // the flanks of the teeth.
        cairo_arc(cr, cx, cy, r, a0, a1);
    }
    cairo_close_path(cr);
    // Without a new subpath a line would run from the rim to the hole. The hole is traced against
    // the direction of the rim, so under cairo's default winding rule the two cancel and the
    // centre stays empty.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, s * 0.15, 2 * M_PI, 0);
    P::shade(cr, P::hex(0xE8E4F5), kInk, s * 0.06);
}

// The stems and beam are one open line, stroked dark and then white to get an outline of 0.045 s.
// The note heads follow so that they cover the lower ends of the stems.
void noteIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.12, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.12, cy - s * 0.36);
    cairo_line_to(cr, cx + s * 0.32, cy - s * 0.44);
    cairo_line_to(cr, cx + s * 0.32, cy + s * 0.2);
    P::stroke(cr, kInk, s * 0.16);
    cairo_move_to(cr, cx - s * 0.12, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.12, cy - s * 0.36);
    cairo_line_to(cr, cx + s * 0.32, cy - s * 0.44);
    cairo_line_to(cr, cx + s * 0.32, cy + s * 0.2);
    P::stroke(cr, kWhite, s * 0.07);
    P::ellipse(cr, cx - s * 0.24, cy + s * 0.3, s * 0.14, s * 0.11);
    P::flat(cr, kWhite, kInk, s * 0.05);
    P::ellipse(cr, cx + s * 0.2, cy + s * 0.22, s * 0.14, s * 0.11);
    P::flat(cr, kWhite, kInk, s * 0.05);
}

void speakerIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.14);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.06, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.38);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.42, cy + s * 0.14);
    cairo_close_path(cr);
    P::flat(cr, kWhite, kInk, s * 0.06);
    // Two sound waves with radii 0.2 s and 0.36 s, open by 0.8 rad, about 46 degrees, above and
    // below the horizontal. The wide dark stroke under the white one outlines them.
    for (int i = 1; i <= 2; ++i) {
        cairo_arc(cr, cx + s * 0.06, cy, s * 0.16 * i + s * 0.04, -0.8, 0.8);
        P::stroke(cr, kInk, s * 0.12);
        cairo_arc(cr, cx + s * 0.06, cy, s * 0.16 * i + s * 0.04, -0.8, 0.8);
        P::stroke(cr, kWhite, s * 0.05);
    }
}

void phoneIcon(cairo_t* cr, double cx, double cy, double s) {
    P::roundRect(cr, cx - s * 0.2, cy - s * 0.38, s * 0.4, s * 0.76, s * 0.08);
    P::flat(cr, kWhite, kInk, s * 0.06);
    P::roundRect(cr, cx - s * 0.13, cy - s * 0.28, s * 0.26, s * 0.48, s * 0.03);
    P::fill(cr, P::hex(0x3EC1FF));
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 2; ++i) {
            // The zigzags start 0.3 s and 0.4 s from the centre, and the phone's half-width is 0.2
            // s, so the shaking lines stay clear of the case. Multiplying by side mirrors them.
            const double x = cx + side * (s * 0.3 + i * s * 0.1);
            cairo_move_to(cr, x, cy - s * 0.16);
            cairo_line_to(cr, x + side * s * 0.04, cy - s * 0.05);
            cairo_line_to(cr, x, cy + s * 0.05);
            cairo_line_to(cr, x + side * s * 0.04, cy + s * 0.16);
            P::stroke(cr, kInk, s * 0.05);
        }
    }
}

// The roof rises 0.42 s above cy and the walls end 0.38 s below it, so the house is centred when
// cy lies 0.02 s under the middle.
void homeIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.02);
    cairo_line_to(cr, cx, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.38);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.38);
    cairo_line_to(cr, cx - s * 0.3, cy - s * 0.02);
    cairo_close_path(cr);
    P::flat(cr, kWhite, kInk, s * 0.06);
    P::roundRect(cr, cx - s * 0.08, cy + s * 0.1, s * 0.16, s * 0.28, s * 0.03);
    P::fill(cr, P::hex(0xFF9F1C));
}

void giftIcon(cairo_t* cr, double cx, double cy, double s) {
    P::roundRect(cr, cx - s * 0.4, cy - s * 0.12, s * 0.8, s * 0.52, s * 0.05);
    P::shade(cr, P::hex(0xFF4D8D), kInk, s * 0.05);
    P::roundRect(cr, cx - s * 0.46, cy - s * 0.28, s * 0.92, s * 0.2, s * 0.05);
    P::shade(cr, P::hex(0xFF6FA5), kInk, s * 0.05);
    // The ribbon runs from the top of the lid at -0.28 s to the bottom of the box at -0.12 s +
    // 0.52 s = 0.4 s, so its height is 0.68 s. It is painted after both parts, as it crosses them.
    cairo_rectangle(cr, cx - s * 0.07, cy - s * 0.28, s * 0.14, s * 0.68);
    P::flat(cr, kGold, kInk, s * 0.035);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * s * 0.14, cy - s * 0.36);
        cairo_rotate(cr, side * 0.5);
        P::ellipse(cr, 0, 0, s * 0.16, s * 0.09);
        cairo_restore(cr);
        P::flat(cr, kGold, kInk, s * 0.04);
    }
}

void fingerIcon(cairo_t* cr, double x, double y, double s) {
    // a pointing hand, fingertip at (x, y), pointing up-left
    cairo_save(cr);
    // Moving the origin to the fingertip makes the rotation turn around it. The tip therefore
    // stays on (x, y) whatever the tilt or size, which the sprite's pivot relies on.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.35);
    P::roundRect(cr, -s * 0.11, 0, s * 0.22, s * 0.5, s * 0.11);
    P::shade(cr, P::hex(0xFFE0C7), kInk, s * 0.035);
    // The palm covers the lower end of the finger, and the three folded fingers then go over the
    // palm, so the order of these shapes matters.
    P::roundRect(cr, -s * 0.18, s * 0.34, s * 0.56, s * 0.5, s * 0.16);
    P::shade(cr, P::hex(0xFFE0C7), kInk, s * 0.035);
    for (int i = 0; i < 3; ++i) {
        P::roundRect(cr, s * 0.1 + i * s * 0.1, s * 0.3, s * 0.13, s * 0.2, s * 0.06);
        P::shade(cr, P::hex(0xFFE0C7), kInk, s * 0.03);
    }
    P::roundRect(cr, -s * 0.1, 0.01 * s, s * 0.2, s * 0.12, s * 0.06);
    P::fill(cr, P::hex(0xFFFFFF, 0.6));
    cairo_restore(cr);
}

void splat(cairo_t* cr, double cx, double cy, double r, int seed) {
    // a tomato splat: a ragged blob with droplets, seeded so every tomato differs
    unsigned state = 2463534242u + static_cast<unsigned>(seed) * 7919u;
    // A small xorshift generator with its own state, yielding 0 to 0.9999. The fixed start values
    // give the same splat for the same seed on each run, so the art files stay reproducible.
    // Adding or removing a call changes all the random details drawn after it.
    auto rnd = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state % 10000) / 10000.0;
    };
    cairo_new_path(cr);
    const int n = 14;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * i / n;
        // Even points lie between 0.72 r and r from the centre, odd ones at 0.8 times that, down
        // to 0.576 r. The alternation gives the ragged edge even when the random values are close
        // together.
        const double rr = r * (0.72 + 0.28 * rnd()) * ((i % 2 == 0) ? 1.0 : 0.8);
        const double x = cx + std::cos(a) * rr;
        const double y = cy + std::sin(a) * rr;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            // Both control points lie halfway between neighbouring points at 1.05 r, outside the
            // points themselves, so the edge bulges outwards between them.
            const double am = 2 * M_PI * (i - 0.5) / n;
            cairo_curve_to(cr, cx + std::cos(am) * r * 1.05, cy + std::sin(am) * r * 1.05,
                           cx + std::cos(am) * r * 1.05, cy + std::sin(am) * r * 1.05, x, y);
        }
    }
    cairo_close_path(cr);
    // Droplets are centred 1.1 r to 1.45 r away, beyond the body of the splat. Nothing is painted
    // between the blob and these ellipses, so one shade call colours and outlines them together.
    for (int i = 0; i < 7; ++i) {
        const double a = 2 * M_PI * rnd();
        const double d = r * (1.1 + 0.35 * rnd());
        P::ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * (0.06 + 0.08 * rnd()),
                   r * (0.06 + 0.08 * rnd()));
    }
    P::shade(cr, P::hex(0xF0283C), P::hex(0x8A0E22), r * 0.035);
    P::ellipse(cr, cx - r * 0.1, cy - r * 0.05, r * 0.42, r * 0.36);
    P::shade(cr, P::hex(0xFF5A4E), P::hex(0xFF5A4E), 0);
    // The seeds keep within 0.45 r of the centre, on the lighter flesh.
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * M_PI * rnd();
        const double d = r * 0.45 * rnd();
        P::ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.05, r * 0.08);
        P::fill(cr, P::hex(0xFFE08A));
    }
    // stem leaves
    P::star(cr, cx + r * 0.2, cy - r * 0.35, r * 0.22, r * 0.08, 5, 0);
    P::shade(cr, P::hex(0x5FD35B), P::hex(0x1F6A2E), r * 0.03);
    P::gloss(cr, cx - r * 0.3, cy - r * 0.3, r * 0.16, r * 0.1, 0.7);
}

void vignette(const Ptr& c, const Rgba& col, double strength) {
    cairo_t* cr = c->cr();
    const double w = c->width(), h = c->height();
    // On a 540 x 960 canvas the gradient runs from radius 189 to about 573. The corners are about
    // 551 away and get almost full strength, while the area inside 189 stays fully transparent
    // because cairo extends the first stop inwards.
    cairo_pattern_t* pat = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.35, w / 2,
                                                       h / 2, std::hypot(w, h) * 0.52);
    cairo_pattern_add_color_stop_rgba(pat, 0, col.r, col.g, col.b, 0);
    cairo_pattern_add_color_stop_rgba(pat, 0.55, col.r, col.g, col.b, strength * 0.45);
    cairo_pattern_add_color_stop_rgba(pat, 1, col.r, col.g, col.b, strength);
    cairo_set_source(cr, pat);
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
}

void drawSprite(cairo_t* cr, const Sprite* s, double cx, double cy, double size, double rotation) {
    // A name missing from the library arrives here as null and simply leaves its place empty, so a
    // wrong name or a wrong order of registration shows up as a missing picture and not as an
    // error.
    if (!s) return;
    // The longer side is fitted to size and the proportions are kept: a 400 x 300 sprite at size
    // 200 is drawn as 200 x 150, centred on (cx, cy).
    const double k = size / std::max(s->canvas->width(), s->canvas->height());
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotation);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, s->canvas->surface(), -s->canvas->width() / 2.0,
                             -s->canvas->height() / 2.0);
    // The filter belongs to the source pattern, so it has to be set after the surface has become
    // the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
}

void hud(SpriteLibrary& sprites) {
    {
        auto c = cv(320, 110);
        hudBox(c->cr(), 4, 4, 312, 102, 40, P::hex(0xFFD23F));
        // The corner radius of 40 plus the 4 px margin is 44, which fits in the 48 px border. The
        // curves therefore keep their shape when the box is stretched. A larger radius needs a
        // larger border.
        sprites.add(A, "UI/hud/score_box", c, 0.5, 0.5, std::array<int, 4>{48, 48, 48, 48});
        auto r = cv(280, 90);
        hudBox(r->cr(), 4, 4, 272, 82, 34, P::hex(0x9BE7FF));
        sprites.add(A, "UI/hud/rank_box", r, 0.5, 0.5, std::array<int, 4>{40, 40, 40, 40});
        auto i1 = cv(96, 96);
        starIcon(i1->cr(), 48, 50, 44);
        sprites.add(A, "UI/hud/icon_score", i1);
        auto i2 = cv(96, 96);
        crownIcon(i2->cr(), 48, 52, 84);
        sprites.add(A, "UI/hud/icon_rank", i2);
    }
    {
        auto f = cv(720, 70);
        cairo_t* cr = f->cr();
        P::roundRect(cr, 4, 4, 712, 62, 31);
        P::flat(cr, P::hex(0x1E1A40, 0.85), kWhite, 6);
        P::roundRect(cr, 12, 12, 696, 46, 23);
        P::fill(cr, P::hex(0x0F0C26, 0.7));
        // The borders are 34 px at the top and bottom of a 70 px image, leaving 2 px between them,
        // so the round ends are kept and the frame is best stretched sideways.
        sprites.add(A, "UI/hud/exp_frame", f, 0.5, 0.5, std::array<int, 4>{36, 34, 36, 34});
        // The fill has no margin and matches the track inside the frame, 696 x 46. Centred on the
        // 720 x 70 frame it leaves 12 px on all sides, the inset at which the track was drawn, so
        // the two sizes must change together.
        auto fill = cv(696, 46);
        cr = fill->cr();
        P::roundRect(cr, 0, 0, 696, 46, 23);
        cairo_pattern_t* pat = cairo_pattern_create_linear(0, 0, 696, 0);
        cairo_pattern_add_color_stop_rgb(pat, 0, 0.36, 0.86, 0.35);
        cairo_pattern_add_color_stop_rgb(pat, 1, 1.0, 0.85, 0.2);
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
        P::roundRect(cr, 14, 6, 668, 12, 6);
        P::fill(cr, P::hex(0xFFFFFF, 0.45));
        sprites.add(A, "UI/hud/exp_fill", fill);
        auto panel = cv(960, 200);
        hudBox(panel->cr(), 4, 4, 952, 192, 60, P::hex(0xFFFFFF, 0.9));
        // Radius 60 plus the 4 px margin exactly uses up the 64 px border.
        sprites.add(A, "UI/hud/exp_panel", panel, 0.5, 0.5, std::array<int, 4>{64, 64, 64, 64});
        auto frame = cv(160, 160);
        cr = frame->cr();
        P::ellipse(cr, 80, 80, 72, 72);
        vgrad(cr, 8, 152, P::hex(0xFFF6D8), P::hex(0xFFD98A));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 7);
        P::ellipse(cr, 80, 80, 60, 60);
        P::stroke(cr, P::hex(0xFFFFFF, 0.8), 4);
        sprites.add(A, "UI/hud/icon_frame", frame);
        auto arrow = cv(70, 70);
        cr = arrow->cr();
        // Four points make an arrowhead with a notch at x = 24 in its back edge.
        cairo_move_to(cr, 14, 14);
        cairo_line_to(cr, 58, 35);
        cairo_line_to(cr, 14, 56);
        cairo_line_to(cr, 24, 35);
        cairo_close_path(cr);
        P::shade(cr, kGold, kInk, 5);
        sprites.add(A, "UI/hud/next_arrow", arrow);
    }
    {
        auto c = cv(240, 100);
        hudBox(c->cr(), 4, 4, 232, 92, 44, P::hex(0xFF7A8A));
        // Top and bottom borders are 44 and not 48, because two of 48 would leave just 4 px of the
        // 100 px height to stretch.
        sprites.add(A, "UI/hud/apple_box", c, 0.5, 0.5, std::array<int, 4>{48, 44, 48, 44});
        auto i = cv(110, 120);
        ItemArt::drawApple(i->cr(), 55, 66, 100);
        sprites.add(A, "UI/hud/apple_icon", i);
    }
    {
        auto c = cv(300, 150);
        cairo_t* cr = c->cr();
        P::star(cr, 150, 75, 140, 96, 14, 0);
        cairo_save(cr);
        cairo_translate(cr, 150, 75);
        cairo_scale(cr, 1, 0.5);
        cairo_translate(cr, -150, -75);
        cairo_restore(cr);
        cairo_new_path(cr);
        // a flame-edged burst: bright orange core, yellow rim
        cairo_save(cr);
        // The squash applies while the path is built, turning the round star into one 280 px wide
        // and 140 px high. The restore comes before the outline is drawn, so its line keeps an
        // even thickness instead of being flattened too.
        cairo_translate(cr, 150, 75);
        cairo_scale(cr, 1.0, 0.5);
        P::star(cr, 0, 0, 140, 104, 16, 0);
        cairo_restore(cr);
        P::flat(cr, P::hex(0xFFD23F), kInk, 6);
        cairo_save(cr);
        cairo_translate(cr, 150, 75);
        cairo_scale(cr, 1.0, 0.5);
        // The core is squashed the same way to a half-height of 52 px, which the gradient from 20
        // to 130 fully covers around y = 75.
        P::ellipse(cr, 0, 0, 108, 104);
        cairo_restore(cr);
        vgrad(cr, 20, 130, P::hex(0xFF9F1C), P::hex(0xFF3D6E));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 5);
        sprites.add(A, "UI/hud/combo_box", c);
    }
    {
        auto c = cv(230, 100);
        hudBox(c->cr(), 4, 4, 222, 92, 44, P::hex(0xFF9F1C));
        sprites.add(A, "UI/hud/countdown_box", c, 0.5, 0.5, std::array<int, 4>{48, 44, 48, 44});
        auto i = cv(96, 96);
        clockIcon(i->cr(), 48, 48, 40);
        sprites.add(A, "UI/hud/icon_clock", i);
        auto t = cv(280, 96);
        hudBox(t->cr(), 4, 4, 272, 88, 42, kGold);
        sprites.add(A, "UI/hud/try_box", t, 0.5, 0.5, std::array<int, 4>{46, 42, 46, 42});
    }
    {  // the two rewarded buttons and their blinking backs
        auto clear = cv(190, 190);
        cairo_t* cr = clear->cr();
        // The dark ellipse lies 8 px below the face and shows as the button's lower lip. The
        // gradient spans 8 to 176, exactly the face's 92 plus or minus 84.
        P::ellipse(cr, 95, 100, 84, 84);
        P::fill(cr, P::hex(0x7A2E12));
        P::ellipse(cr, 95, 92, 84, 84);
        vgrad(cr, 8, 176, P::hex(0xFFB347), P::hex(0xFF5E3A));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 7);
        meteorIcon(cr, 100, 86, 110);
        // The same video badge sits at the same place on btn_try below, so the two buttons line up
        // when shown together; move both if one moves.
        P::roundRect(cr, 112, 138, 66, 44, 12);
        P::flat(cr, P::hex(0x24204A), kWhite, 4);
        videoIcon(cr, 145, 160, 38);
        sprites.add(A, "UI/hud/btn_clear", clear);
        auto tr = cv(190, 190);
        cr = tr->cr();
        P::ellipse(cr, 95, 100, 84, 84);
        P::fill(cr, P::hex(0x3A1F7A));
        P::ellipse(cr, 95, 92, 84, 84);
        vgrad(cr, 8, 176, P::hex(0xB98CFF), P::hex(0x6C2BD9));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 7);
        // The monster the trial grants is drawn over this face by the HUD.
        P::roundRect(cr, 112, 138, 66, 44, 12);
        P::flat(cr, P::hex(0x24204A), kWhite, 4);
        videoIcon(cr, 145, 160, 38);
        sprites.add(A, "UI/hud/btn_try", tr);
        auto glow = cv(240, 240);
        cr = glow->cr();
        for (int i = 0; i < 16; ++i) {
            // Sixteen rays stand 22.5 degrees apart, each 0.18 rad or about 10 degrees wide.
            // Starting from the centre makes them wedges, and the gradient fades them out at their
            // outer radius of 118.
            const double a = i * M_PI / 8;
            cairo_move_to(cr, 120, 120);
            cairo_arc(cr, 120, 120, 118, a - 0.09, a + 0.09);
            cairo_close_path(cr);
        }
        cairo_pattern_t* pat = cairo_pattern_create_radial(120, 120, 40, 120, 120, 118);
        cairo_pattern_add_color_stop_rgba(pat, 0, 1, 0.95, 0.6, 0.95);
        cairo_pattern_add_color_stop_rgba(pat, 1, 1, 0.85, 0.3, 0);
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        P::ellipse(cr, 120, 120, 100, 100);
        // The same gradient is set again for the disc, so the pattern is released after this
        // second use.
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
        sprites.add(A, "UI/hud/btn_glow", glow);
    }
    {
        auto f = cv(230, 240);
        fingerIcon(f->cr(), 60, 18, 200);
        // The pivot is the fingertip, converted from pixels to fractions from the bottom-left: x
        // is 60 / 230 and y is (240 - 18) / 240 = 0.925. Placing the sprite thus places the tip,
        // and both numbers must follow the position given to fingerIcon.
        sprites.add(A, "UI/hud/finger", f, 60.0 / 230, (240.0 - 18) / 240);
        auto ring = cv(260, 260);
        cairo_t* cr = ring->cr();
        for (int i = 0; i < 3; ++i) {
            // Radii of 60, 90 and 120 get fainter and thinner outwards, with line widths 8, 6 and
            // 4. The outer ring reaches 122 px, inside the 130 px half-size of the canvas.
            P::ellipse(cr, 130, 130, 60 + i * 30, 60 + i * 30);
            P::stroke(cr, P::hex(0xFFFFFF, 0.85 - i * 0.25), 8 - i * 2);
        }
        sprites.add(A, "UI/hud/guide_ring", ring);
    }
    {  // full-screen overlays, drawn at half resolution and stretched
        auto hurt = cv(540, 960);
        vignette(hurt, P::hex(0xFF1E3C), 0.85);
        sprites.add(A, "UI/hud/hurt_overlay", hurt);
    }
}

void events(SpriteLibrary& sprites) {
    {
        auto c = cv(540, 960);
        vignette(c, P::hex(0x8A2BE2), 0.8);
        cairo_t* cr = c->cr();
        // hazard stripes along the top and bottom edges
        for (int edge = 0; edge < 2; ++edge) {
            // The lower band starts at 960 - 36 = 924, flush with the bottom edge.
            const double y = edge == 0 ? 0 : 924;
            cairo_save(cr);
            cairo_rectangle(cr, 0, y, 540, 36);
            cairo_clip(cr);
            // Clipping consumes the path, so the rectangle is built again for the dark background.
            cairo_rectangle(cr, 0, y, 540, 36);
            P::fill(cr, P::hex(0x1F1A24, 0.85));
            // Slanted stripes 18 px wide repeat every 36 px. They start at x = -72 and run past
            // 540, so the band is covered to both ends and the clip cuts off the excess.
            for (int i = -2; i < 20; ++i) {
                cairo_move_to(cr, i * 36, y + 36);
                cairo_line_to(cr, i * 36 + 18, y + 36);
                cairo_line_to(cr, i * 36 + 36, y);
                cairo_line_to(cr, i * 36 + 18, y);
                cairo_close_path(cr);
            }
            P::fill(cr, P::hex(0xFFB000, 0.95));
            cairo_restore(cr);
        }
        sprites.add(A, "UI/event/trouble_overlay", c);
        auto glow = cv(540, 960);
        vignette(glow, P::hex(0xFF2020), 0.7);
        sprites.add(A, "UI/event/boss_glow", glow);
    }
    for (int i = 0; i < 4; ++i) {
        auto c = cv(380, 380);
        // Radii are 140, 132, 124 and 116, with seeds 1 to 4, so the four tomatoes differ in size
        // as well as in shape.
        splat(c->cr(), 190, 190, 140 - i * 8, i + 1);
        sprites.add(A, "UI/event/tomato_" + std::to_string(i + 1), c);
    }
    {  // pumpkin mode: a pumpkin with bats over a purple night badge
        auto c = cv(420, 260);
        cairo_t* cr = c->cr();
        P::roundRect(cr, 10, 70, 400, 150, 60);
        vgrad(cr, 70, 220, P::hex(0x5B2A86, 0.95), P::hex(0x2A1450, 0.95));
        cairo_fill_preserve(cr);
        P::stroke(cr, P::hex(0xFF9F1C), 7);
        // The pumpkin comes from the item art, which has to be registered earlier; otherwise the
        // badge is drawn without it.
        const Sprite* pumpkin = sprites.find("Item/pumpkin");
        drawSprite(cr, pumpkin, 210, 120, 200, 0);
        for (int side = -1; side <= 1; side += 2) {
            // The bats are centred at x = 70 and x = 350 with wings reaching 50 px to either side,
            // so they stay within the badge, which spans 10 to 410. The path draws both wings of a
            // bat, so the mirrored side gives the same outline.
            const double bx = 210 + side * 140;
            const double by = 150;
            cairo_move_to(cr, bx, by);
            cairo_curve_to(cr, bx + side * 20, by - 30, bx + side * 40, by - 20, bx + side * 50,
                           by - 10);
            cairo_curve_to(cr, bx + side * 40, by - 4, bx + side * 36, by + 6, bx + side * 30,
                           by + 2);
            cairo_curve_to(cr, bx + side * 20, by + 10, bx + side * 10, by + 6, bx, by);
            cairo_curve_to(cr, bx - side * 10, by + 6, bx - side * 20, by + 10, bx - side * 30,
                           by + 2);
            cairo_curve_to(cr, bx - side * 36, by + 6, bx - side * 40, by - 4, bx - side * 50,
                           by - 10);
            cairo_curve_to(cr, bx - side * 40, by - 20, bx - side * 20, by - 30, bx, by);
            P::flat(cr, P::hex(0x1B1030), P::hex(0xFF9F1C), 2.5);
            P::ellipse(cr, bx - 5, by - 6, 2.5, 2.5);
            P::fill(cr, kGold);
            P::ellipse(cr, bx + 5, by - 6, 2.5, 2.5);
            P::fill(cr, kGold);
        }
        sprites.add(A, "UI/event/pumpkin_mode", c);
    }
    {  // apple request: speech box, its pay button and the troublemaker who asks
        auto box = cv(640, 380);
        cairo_t* cr = box->cr();
        P::roundRect(cr, 8, 20, 624, 320, 48);
        P::flat(cr, P::hex(0xC9A7E8), kInk, 0);
        P::roundRect(cr, 8, 8, 624, 320, 48);
        vgrad(cr, 8, 328, P::hex(0xFFFDF6), P::hex(0xFFF0D6));
        cairo_fill_preserve(cr);
        P::stroke(cr, P::hex(0x6C4AB6), 8);
        cairo_move_to(cr, 90, 326);
        cairo_line_to(cr, 70, 372);
        cairo_line_to(cr, 140, 326);
        P::flat(cr, P::hex(0xFFF0D6), P::hex(0x6C4AB6), 0);
        // The tail is stroked as an open line, so its two slanted sides get an edge and no line is
        // drawn across its top where it joins the box.
        cairo_move_to(cr, 90, 330);
        cairo_line_to(cr, 70, 372);
        cairo_line_to(cr, 140, 330);
        P::stroke(cr, P::hex(0x6C4AB6), 8);
        sprites.add(A, "UI/event/ask_box", box);
        auto btn = cv(320, 120);
        candy(btn->cr(), 6, 6, 308, 108, 44, P::hex(0x4CD964));
        // Radius 44 plus the 6 px margin equals the 50 px border.
        sprites.add(A, "UI/event/ask_button", btn, 0.5, 0.5, std::array<int, 4>{50, 50, 50, 50});
        auto face = cv(240, 240);
        cr = face->cr();
        // a cheeky goblin with a sack of tomatoes
        const Rgba skin = P::hex(0x8EE04A);
        // Both ears are one path painted before the head, so the head hides their inner ends.
        cairo_move_to(cr, 30, 90);
        cairo_line_to(cr, 4, 60);
        cairo_line_to(cr, 56, 78);
        cairo_close_path(cr);
        cairo_move_to(cr, 210, 90);
        cairo_line_to(cr, 236, 60);
        cairo_line_to(cr, 184, 78);
        cairo_close_path(cr);
        P::shade(cr, skin, P::darker(skin, 0.62), 5);
        P::ellipse(cr, 120, 130, 92, 86);
        P::shade(cr, skin, P::darker(skin, 0.62), 6);
        cairo_save(cr);
        // MonsterParts draws with y up, so the canvas is turned over for the eyes and mouth: y =
        // 124 lands at 240 - 124 = 116 from the top. The frame is restored before the hat, which
        // uses y-down coordinates again.
        cairo_translate(cr, 0, 240);
        cairo_scale(cr, 1, -1);
        MonsterParts::eye(cr, 86, 124, 22, EyeStyle::Angry, P::hex(0xFF4D6D), skin, -16, 6);
        MonsterParts::eye(cr, 154, 124, 22, EyeStyle::Angry, P::hex(0xFF4D6D), skin, 16, 6);
        MonsterParts::openMouth(cr, 124, 82, 80, 22, 2, false, true, 5);
        cairo_restore(cr);
        // a little hat
        cairo_move_to(cr, 70, 60);
        cairo_line_to(cr, 128, 4);
        cairo_line_to(cr, 170, 62);
        cairo_close_path(cr);
        P::shade(cr, P::hex(0xFF4D6D), kInk, 5);
        P::ellipse(cr, 128, 6, 12, 12);
        P::shade(cr, kGold, kInk, 4);
        sprites.add(A, "UI/event/troublemaker", face);
    }
}

// The segment order and angles are a contract with whatever turns the disc, so a changed order or
// offset here makes the pointer rest on a different picture.
void wheel(SpriteLibrary& sprites) {
    const int size = 900;
    const double cx = size / 2.0, cy = size / 2.0, R = 430;
    const Rgba segs[10] = {P::hex(0xFF5A7A), P::hex(0xFFB347), P::hex(0xFFE45C), P::hex(0x7BE495),
                           P::hex(0x3EC1FF), P::hex(0x9B7BFF), P::hex(0xFF7AD9), P::hex(0x5EE2D0),
                           P::hex(0xFF8A3D), P::hex(0x6FA8FF)};
    auto disc = cv(size, size);
    cairo_t* cr = disc->cr();
    P::ellipse(cr, cx, cy, R, R);
    P::fill(cr, kInk);
    for (int k = 1; k <= 10; ++k) {
        // Segment k is centred at 69 + 36k degrees counter-clockwise from +x, so it sits under
        // the pointer at the top when the disc rests at 345 - 36 (k - 1) degrees.
        const double centre = (69.0 + 36.0 * k) * M_PI / 180.0;
        // Negating the angles also swaps their order, so the arc still runs from the smaller to
        // the larger. Segment 1 is centred at 105 degrees and becomes an arc from -123 to -87,
        // which is 36 degrees wide and just left of the top.
        const double a0 = -(centre + M_PI / 10);  // cairo angles run clockwise on screen
        const double a1 = -(centre - M_PI / 10);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, R - 8, a0, a1);
        cairo_close_path(cr);
        cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 40, cx, cy, R);
        const Rgba inner = P::lighter(segs[k - 1], 0.35);
        cairo_pattern_add_color_stop_rgb(pat, 0, inner.r, inner.g, inner.b);
        cairo_pattern_add_color_stop_rgb(pat, 1, segs[k - 1].r, segs[k - 1].g, segs[k - 1].b);
        cairo_set_source(cr, pat);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(pat);
        P::stroke(cr, P::hex(0xFFFFFF), 6);
        // The vertical offset is subtracted because the angle is measured with y up and the canvas
        // has y down.
        const double ix = cx + std::cos(centre) * R * 0.62;
        const double iy = cy - std::sin(centre) * R * 0.62;
        // Cairo turns clockwise for positive angles. Segment 1 at 105 degrees gives -15, so its
        // icon leans 15 degrees to the left, along its own radius.
        const double up = M_PI / 2 - centre;  // the icon's top points outwards
        // Segment k shows monster k + 1, so the disc carries monsters 2 to 11. At 0.62 R a 150 px
        // icon reaches about 342 px from the centre, and the number's circle begins at about 344,
        // so the two do not touch.
        drawSprite(cr, sprites.find("Monster/" + std::to_string(k + 1)), ix, iy, 150, up);
        // The level number is a label of the wheel's template, kept upright as the disc turns.
        P::ellipse(cr, cx + std::cos(centre) * R * 0.87, cy - std::sin(centre) * R * 0.87, 30, 30);
        P::shade(cr, P::hex(0xFFFFFF), kInk, 30 * 0.14);
    }
    // The rim is stroked after all segments, covering the outer ends of their white dividing
    // lines.
    P::ellipse(cr, cx, cy, R - 4, R - 4);
    P::stroke(cr, kInk, 8);
    sprites.add(A, "UI/wheel/disc", disc);

    // Builds the ring with its 20 bulbs. The value of lit, 0 or 1, chooses whether the even or the
    // odd bulbs glow, so swapping the two resulting frames makes the lights appear to run.
    auto frameWith = [&](int lit) {
        auto f = cv(1000, 1000);
        cairo_t* c = f->cr();
        P::ellipse(c, 500, 500, 490, 490);
        P::ellipse(c, 500, 500, 436, 436);
        // With the even-odd rule the inner ellipse cuts a hole out of the outer one. The hole's
        // radius of 436 is a little more than the disc's 430, so at equal scale the disc shows
        // through whole. The default rule is put back for the bulbs.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        vgrad(c, 10, 990, P::hex(0xB98CFF), P::hex(0x5B2AB6));
        cairo_fill_preserve(c);
        P::stroke(c, kInk, 8);
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
        for (int i = 0; i < 20; ++i) {
            const double a = i * M_PI / 10;
            // The bulbs sit at radius 463, midway between 436 and 490. Their 26 px halo just fits
            // the 54 px wide ring.
            const double bx = 500 + std::cos(a) * 463;
            const double by = 500 + std::sin(a) * 463;
            const bool on = (i % 2) == lit;
            if (on) {
                P::ellipse(c, bx, by, 26, 26);
                cairo_pattern_t* pat = cairo_pattern_create_radial(bx, by, 0, bx, by, 26);
                cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 0.8, 0.9);
                cairo_pattern_add_color_stop_rgba(pat, 1, 1, 0.9, 0.3, 0);
                cairo_set_source(c, pat);
                cairo_fill(c);
                cairo_pattern_destroy(pat);
            }
            P::ellipse(c, bx, by, 13, 13);
            P::flat(c, on ? P::hex(0xFFF6B0) : P::hex(0xA58BD6), kInk, 4);
        }
        return f;
    };
    sprites.add(A, "UI/wheel/frame_1", frameWith(0));
    sprites.add(A, "UI/wheel/frame_2", frameWith(1));
    {
        auto p = cv(130, 180);
        cr = p->cr();
        cairo_move_to(cr, 65, 170);
        cairo_line_to(cr, 14, 60);
        cairo_curve_to(cr, 10, 20, 40, 6, 65, 6);
        cairo_curve_to(cr, 90, 6, 120, 20, 116, 60);
        cairo_close_path(cr);
        P::shade(cr, P::hex(0xFF4D6D), kInk, 7);
        P::ellipse(cr, 65, 52, 22, 22);
        P::shade(cr, kGold, kInk, 5);
        // The pivot lies 0.08 x 180 = 14.4 px above the lower edge, close to the tip at y = 170,
        // so the pointer is positioned by the end that marks the segment.
        sprites.add(A, "UI/wheel/pointer", p, 0.5, 0.08);
        auto hub = cv(200, 200);
        cr = hub->cr();
        P::ellipse(cr, 100, 100, 90, 90);
        P::shade(cr, kGold, kInk, 8);
        P::star(cr, 100, 102, 50, 22, 5, 0);
        P::shade(cr, P::hex(0xFFFFFF), P::hex(0xB86B00), 4);
        sprites.add(A, "UI/wheel/hub", hub);
    }
    {
        auto b = cv(380, 150);
        cr = b->cr();
        candy(cr, 6, 6, 368, 138, 56, P::hex(0x4CD964));
        // The video badge is part of the picture, which is registered without a border since
        // stretching would distort the badge. The area to its right is left free.
        P::roundRect(cr, 36, 36, 90, 64, 16);
        P::flat(cr, P::hex(0x24204A), kWhite, 4);
        videoIcon(cr, 81, 68, 56);
        sprites.add(A, "UI/wheel/spin_button", b);
        auto x = cv(120, 120);
        cr = x->cr();
        // These steps are repeated for UI/common/close, so a change to the look has to be made in
        // both places. The dark ellipse 6 px lower forms the lip.
        P::ellipse(cr, 60, 64, 52, 52);
        P::fill(cr, P::hex(0x8A1030));
        P::ellipse(cr, 60, 58, 52, 52);
        vgrad(cr, 6, 110, P::hex(0xFF7A8A), P::hex(0xE6193C));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 6);
        crossIcon(cr, 60, 58, 62);
        sprites.add(A, "UI/wheel/close_button", x);
    }
    {  // the result pop-up: a burst with a crown and a star, no words
        auto r = cv(620, 620);
        cr = r->cr();
        for (int i = 0; i < 24; ++i) {
            // Twenty-four rays stand 15 degrees apart, each 0.14 rad or about 8 degrees wide, and
            // fade to nothing at radius 300, just inside the 310 px half-size.
            const double a = i * M_PI / 12;
            cairo_move_to(cr, 310, 310);
            cairo_arc(cr, 310, 310, 300, a - 0.07, a + 0.07);
            cairo_close_path(cr);
        }
        cairo_pattern_t* pat = cairo_pattern_create_radial(310, 310, 60, 310, 310, 300);
        cairo_pattern_add_color_stop_rgba(pat, 0, 1, 0.97, 0.7, 0.95);
        cairo_pattern_add_color_stop_rgba(pat, 1, 1, 0.8, 0.3, 0);
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
        P::star(cr, 310, 320, 200, 120, 12, 0);
        P::shade(cr, P::hex(0xFFB347), kInk, 8);
        P::ellipse(cr, 310, 320, 130, 130);
        vgrad(cr, 190, 450, P::hex(0xFFFDF6), P::hex(0xFFE0A8));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 7);
        crownIcon(cr, 310, 170, 150);
        // Stars at x = 200, 310 and 420, the middle one 20 px lower, follow the curve of the round
        // medal.
        for (int i = 0; i < 3; ++i) starIcon(cr, 200 + i * 110, 480 + (i == 1 ? 20 : 0), 36);
        sprites.add(A, "UI/wheel/result", r);
    }
    {
        auto p = cv(980, 1240);
        cream(p->cr(), 6, 6, 968, 1228, 70);
        // Radius 70 plus the 6 px margin is 76, and the inner line's corners end at about 69, so
        // the 90 px border holds both curves.
        sprites.add(A, "UI/wheel/panel", p, 0.5, 0.5, std::array<int, 4>{90, 90, 90, 90});
    }
}

void common(SpriteLibrary& sprites) {
    const struct {
        const char* name;
        std::uint32_t color;
    } buttons[] = {{"UI/common/button_green", 0x4CD964},
                   {"UI/common/button_orange", 0xFF9F1C},
                   {"UI/common/button_blue", 0x3EA6FF},
                   {"UI/common/button_pink", 0xFF5A9A},
                   {"UI/common/button_grey", 0xA8A3C2}};
    for (const auto& b : buttons) {
        auto c = cv(320, 130);
        candy(c->cr(), 6, 6, 308, 118, 48, P::hex(b.color));
        // The five buttons share one shape and differ in colour alone, so they can replace each
        // other without changing a layout. The border of 56 covers radius 48 plus the 6 px margin.
        sprites.add(A, b.name, c, 0.5, 0.5, std::array<int, 4>{56, 56, 56, 56});
    }
    {
        auto p = cv(640, 640);
        cream(p->cr(), 6, 6, 628, 628, 64);
        sprites.add(A, "UI/common/panel", p, 0.5, 0.5, std::array<int, 4>{84, 84, 84, 84});
        auto h = cv(600, 130);
        cairo_t* cr = h->cr();
        P::roundRect(cr, 6, 6, 588, 118, 50);
        vgrad(cr, 6, 124, P::hex(0xB98CFF), P::hex(0x6C2BD9));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 6);
        P::roundRect(cr, 30, 14, 540, 36, 18);
        P::fill(cr, P::hex(0xFFFFFF, 0.25));
        // Top and bottom borders take 120 of the 130 px height, so the header mainly stretches
        // sideways.
        sprites.add(A, "UI/common/header", h, 0.5, 0.5, std::array<int, 4>{60, 60, 60, 60});
        auto t = cv(640, 130);
        cr = t->cr();
        P::roundRect(cr, 6, 6, 628, 118, 59);
        P::flat(cr, P::hex(0x1E1A40, 0.88), P::hex(0xFFFFFF, 0.9), 5);
        sprites.add(A, "UI/common/toast_bg", t, 0.5, 0.5, std::array<int, 4>{64, 64, 64, 64});
        auto dim = cv(16, 16);
        // One uniform translucent colour, so 16 x 16 px are enough and the sprite can be stretched
        // to a screen without any visible change.
        cairo_set_source_rgba(dim->cr(), 0.06, 0.04, 0.14, 0.7);
        cairo_paint(dim->cr());
        sprites.add(A, "UI/common/dim", dim);
        auto close = cv(120, 120);
        cr = close->cr();
        P::ellipse(cr, 60, 64, 52, 52);
        P::fill(cr, P::hex(0x8A1030));
        P::ellipse(cr, 60, 58, 52, 52);
        vgrad(cr, 6, 110, P::hex(0xFF7A8A), P::hex(0xE6193C));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 6);
        crossIcon(cr, 60, 58, 62);
        sprites.add(A, "UI/common/close", close);
    }
    // icons, 120 px
    auto icon = [&](const char* name, auto draw) {
        // Takes any callable that accepts the cairo context, and registers the result with the
        // default centred pivot. The position passed to an icon is corrected where its shape is
        // not symmetric: homeIcon at cy = 62 and size 100 spans 20 to 100, which is centred in
        // 120.
        auto c = cv(120, 120);
        draw(c->cr());
        sprites.add(A, name, c);
    };
    icon("UI/common/icon_home", [](cairo_t* cr) { homeIcon(cr, 60, 62, 100); });
    icon("UI/common/icon_settings", [](cairo_t* cr) { gearIcon(cr, 60, 60, 108); });
    icon("UI/common/icon_music", [](cairo_t* cr) { noteIcon(cr, 60, 60, 100); });
    icon("UI/common/icon_sound", [](cairo_t* cr) { speakerIcon(cr, 60, 60, 100); });
    icon("UI/common/icon_vibration", [](cairo_t* cr) { phoneIcon(cr, 60, 60, 110); });
    icon("UI/common/icon_energy", [](cairo_t* cr) { boltIcon(cr, 60, 60, 104); });
    icon("UI/common/icon_gift", [](cairo_t* cr) { giftIcon(cr, 60, 64, 110); });
    icon("UI/common/icon_video", [](cairo_t* cr) { videoIcon(cr, 60, 60, 100); });
    icon("UI/common/icon_heart", [](cairo_t* cr) { heartIcon(cr, 60, 60, 104, P::hex(0xFF3D6E)); });
    icon("UI/common/icon_play", [](cairo_t* cr) { playIcon(cr, 64, 60, 100); });
    icon("UI/common/icon_star", [](cairo_t* cr) { starIcon(cr, 60, 62, 54); });
    icon("UI/common/icon_crown", [](cairo_t* cr) { crownIcon(cr, 60, 64, 104); });
    icon("UI/common/icon_kill", [](cairo_t* cr) {
        // Mouths are drawn in the monsters' y-up frame, hanging below their top line.
        cairo_translate(cr, 0, 120);
        // In the flipped frame the mouth's y of 92 lies 28 px from the top. The flip stays on this
        // context, as nothing more is drawn on the canvas.
        cairo_scale(cr, 1, -1);
        MonsterParts::openMouth(cr, 60, 92, 96, 60, 2, true, true, 5);
    });
    icon("UI/common/icon_combo", [](cairo_t* cr) {
        P::star(cr, 60, 60, 56, 38, 12, 0);
        vgrad(cr, 4, 116, P::hex(0xFF9F1C), P::hex(0xFF3D6E));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 5);
        // The bolt goes on after the burst's edge and is therefore never crossed by it.
        boltIcon(cr, 60, 60, 64);
    });
    icon("UI/common/icon_trophy", [](cairo_t* cr) {
        cairo_move_to(cr, 30, 16);
        cairo_line_to(cr, 90, 16);
        cairo_curve_to(cr, 90, 60, 76, 74, 60, 74);
        cairo_curve_to(cr, 44, 74, 30, 60, 30, 16);
        cairo_close_path(cr);
        P::shade(cr, kGold, kInk, 5);
        // The stem begins at y = 72, slightly inside the cup that ends at 74, and the base at 88
        // overlaps the stem's end at 90, so no gap opens between the parts.
        P::roundRect(cr, 52, 72, 16, 18, 3);
        P::shade(cr, kGold, kInk, 4);
        P::roundRect(cr, 34, 88, 52, 18, 6);
        P::shade(cr, P::hex(0x9B5DE5), kInk, 4);
        cairo_arc(cr, 30, 34, 14, M_PI / 2, 1.5 * M_PI);
        cairo_arc(cr, 90, 34, 14, -M_PI / 2, M_PI / 2);
        P::stroke(cr, kInk, 5);
    });
    for (const bool on : {true, false}) {
        auto c = cv(200, 100);
        cairo_t* cr = c->cr();
        P::roundRect(cr, 6, 10, 188, 80, 40);
        vgrad(cr, 10, 90, on ? P::hex(0x6EF07A) : P::hex(0xC9C3DB),
              on ? P::hex(0x2DB84A) : P::hex(0x8E88A6));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 6);
        // The knob's positions, 146 and 54, mirror each other around the middle at x = 100, so
        // only the knob and the colours change between the two states.
        P::ellipse(cr, on ? 146 : 54, 50, 34, 34);
        P::shade(cr, kWhite, kInk, 5);
        sprites.add(A, on ? "UI/common/toggle_on" : "UI/common/toggle_off", c);
    }
}

void home(SpriteLibrary& sprites) {
    for (int n = 0; n <= 3; ++n) {  // watch counter of the lucky box: 0..3 of 3 videos
        auto c = cv(300, 100);
        cairo_t* cr = c->cr();
        for (int i = 0; i < 3; ++i) {
            const double x = 50 + i * 100;
            P::ellipse(cr, x, 50, 42, 42);
            P::flat(cr, i < n ? P::hex(0x4CD964) : P::hex(0xD9D3EA), kInk, 6);
            // The first n circles are ticked and the rest still show a video, so n = 2 gives two
            // ticks and one camera. All four images have the same size and can be swapped in
            // place.
            if (i < n) {
                cairo_move_to(cr, x - 18, 50);
                cairo_line_to(cr, x - 4, 64);
                cairo_line_to(cr, x + 20, 36);
                P::stroke(cr, kWhite, 10);
            } else {
                videoIcon(cr, x, 50, 48);
            }
        }
        sprites.add(A, "UI/home/ad_count_" + std::to_string(n), c);
    }
    {
        auto box = cv(220, 220);
        cairo_t* cr = box->cr();
        giftIcon(cr, 110, 122, 190);
        sprites.add(A, "UI/home/lucky_box", box);
        auto free = cv(200, 120);
        cr = free->cr();
        P::roundRect(cr, 6, 6, 188, 108, 40);
        P::flat(cr, P::hex(0x1E1A40, 0.85), kGold, 5);
        boltIcon(cr, 60, 60, 80);
        // A star beside the bolt marks the free variant; the cost variant below has a red minus
        // bar instead, so neither needs text.
        P::star(cr, 140, 60, 34, 14, 5, 0);
        P::shade(cr, kGold, kInk, 4);
        sprites.add(A, "UI/home/energy_toast_free", free);
        auto cost = cv(200, 120);
        cr = cost->cr();
        P::roundRect(cr, 6, 6, 188, 108, 40);
        P::flat(cr, P::hex(0x1E1A40, 0.85), kWhite, 5);
        boltIcon(cr, 70, 60, 80);
        cairo_move_to(cr, 118, 60);
        cairo_line_to(cr, 160, 60);
        P::stroke(cr, P::hex(0xFF4D6D), 12);
        sprites.add(A, "UI/home/energy_toast_cost", cost);
        auto bar = cv(420, 100);
        cr = bar->cr();
        P::roundRect(cr, 50, 18, 362, 64, 32);
        P::flat(cr, P::hex(0x1E1A40, 0.85), kWhite, 5);
        // The round badge spans x = 6 to 98 and covers the left end of the plate, which starts at
        // 50. It must be drawn after the plate, and the free room for a value begins to the right
        // of it.
        P::ellipse(cr, 52, 50, 46, 46);
        P::shade(cr, P::hex(0xFFB000), kInk, 6);
        boltIcon(cr, 52, 50, 66);
        sprites.add(A, "UI/home/energy_bar", bar);
        auto start = cv(560, 200);
        candy(start->cr(), 8, 8, 544, 184, 80, P::hex(0x4CD964), 8);
        // The play mark is kept at the left end, leaving the rest of the button's face free.
        playIcon(start->cr(), 100, 90, 90);
        sprites.add(A, "UI/home/start_button", start);
        auto logo = cv(800, 360);
        cr = logo->cr();
        // title plate without words: the ladder's first and last monsters face to face
        P::roundRect(cr, 20, 90, 760, 220, 100);
        vgrad(cr, 90, 310, P::hex(0xFFB347), P::hex(0xFF5A7A));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 10);
        // The order decides the overlap: monster 13 can reach from x = 450 to 750 and monster 1
        // from 135 to 285, while monster 6, drawn last, can reach from 275 to 465 and stands in
        // front of both.
        drawSprite(cr, sprites.find("Monster/13"), 600, 160, 300, 0);
        drawSprite(cr, sprites.find("Monster/1"), 210, 230, 150, 0);
        drawSprite(cr, sprites.find("Monster/6"), 370, 210, 190, 0);
        sprites.add(A, "UI/home/title_plate", logo);
    }
}

void result(SpriteLibrary& sprites) {
    for (const bool win : {true, false}) {
        using B = assets::ResultBanner;
        auto c = cv(B::kWidth, B::kHeight);
        cairo_t* cr = c->cr();
        const Rgba base = win ? P::hex(0xFFB000) : P::hex(0x7C8DB5);
        // ribbon tails
        for (int side = -1; side <= 1; side += 2) {
            // The tails start at x = 100 and x = 760 and run out to 0 and 860, with a notch at 70
            // px. They are drawn before the plate so that it covers their inner ends.
            const double x = 430 + side * 330;
            cairo_move_to(cr, x, 180);
            cairo_line_to(cr, x + side * 100, 180);
            cairo_line_to(cr, x + side * 70, 230);
            cairo_line_to(cr, x + side * 100, 280);
            cairo_line_to(cr, x, 280);
            cairo_close_path(cr);
            P::shade(cr, P::darker(base, 0.25), kInk, 7);
        }
        // The plate the screen writes the outcome on.
        P::roundRect(cr, B::kPlateLeft, B::kPlateTop, B::kPlateWidth, B::kPlateHeight, 30);
        vgrad(cr, B::kPlateTop, B::kPlateTop + B::kPlateHeight, P::lighter(base, 0.2),
              P::darker(base, 0.1));
        cairo_fill_preserve(cr);
        P::stroke(cr, kInk, 8);
        if (win) {
            for (int i = 0; i < 3; ++i) {
                // The middle star is larger and higher than its neighbours, with radius 80 at y =
                // 86 against 62 at y = 116, and all three overlap the area above the plate.
                starIcon(cr, 300 + i * 130, i == 1 ? 86 : 116, i == 1 ? 80 : 62);
            }
        } else {
            heartIcon(cr, 430, 100, 150, P::hex(0x9AA6C7));
            // An open zigzag stroked over the heart makes it look cracked.
            cairo_move_to(cr, 430, 42);
            cairo_line_to(cr, 416, 84);
            cairo_line_to(cr, 444, 104);
            cairo_line_to(cr, 424, 156);
            P::stroke(cr, kInk, 8);
        }
        sprites.add(A, win ? "UI/result/win_banner" : "UI/result/lose_banner", c);
    }
    {
        auto rays = cv(800, 800);
        cairo_t* cr = rays->cr();
        for (int i = 0; i < 20; ++i) {
            // Twenty rays at 18 degrees make the image repeat itself under a turn of 18 degrees,
            // so a slow spin loops without a jump. They fade out at radius 396, within the 400 px
            // half-size.
            const double a = i * M_PI / 10;
            cairo_move_to(cr, 400, 400);
            cairo_arc(cr, 400, 400, 396, a - 0.08, a + 0.08);
            cairo_close_path(cr);
        }
        cairo_pattern_t* pat = cairo_pattern_create_radial(400, 400, 60, 400, 400, 396);
        cairo_pattern_add_color_stop_rgba(pat, 0, 1, 0.95, 0.6, 0.8);
        cairo_pattern_add_color_stop_rgba(pat, 1, 1, 0.9, 0.4, 0);
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
        sprites.add(A, "UI/result/rays", rays);
        auto revive = cv(200, 200);
        cr = revive->cr();
        heartIcon(cr, 100, 104, 170, P::hex(0xFF3D6E));
        // The two white bars are both 80 x 32 px and cross at (100, 110), forming a plus slightly
        // below the heart's anchor at y = 104.
        P::roundRect(cr, 84, 70, 32, 80, 8);
        P::fill(cr, kWhite);
        P::roundRect(cr, 60, 94, 80, 32, 8);
        P::fill(cr, kWhite);
        sprites.add(A, "UI/result/revive", revive);
    }
}

}  // namespace

// Must run after the monster and item sprites have been added, since the wheel, the pumpkin badge
// and the title plate copy them into their own pictures. At 200 pixels per unit the 320 px score
// box is 1.6 units wide. Running it twice on one library adds nothing, because the library reports
// and skips names it already holds. The folder part of a name also matters: when the atlas needs
// several pages, the library groups sprites by it.
void UiArt::addSprites(SpriteLibrary& sprites) {
    sprites.setPixelsPerUnit(A, 200);
    hud(sprites);
    events(sprites);
    wheel(sprites);
    common(sprites);
    home(sprites);
    result(sprites);
}

}  // namespace devour::art
