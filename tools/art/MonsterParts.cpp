/*
 * Draws eyes, mouths, blush, fur blobs and claws straight onto a cairo context, layer by layer
 * from back to front. Each part lays down a path and hands it to a Painter call that paints and
 * consumes it, so a shape needed twice is built twice. Path state matters on entry: several parts
 * append to the current path, and leftovers from the caller would be painted with the first shape.
 * Clips sit between save and restore, and whatever must cross the clip edge is drawn after the
 * restore.
 */
#include "tools/art/MonsterParts.h"

#include <cmath>

namespace devour::art {
namespace {
const Rgba kInk = Painter::hex(0x2A1638);
const Rgba kPupil = Painter::hex(0x1B1230);
}  // namespace

// Moves 62% of the way to Painter's deep violet and keeps the alpha. White comes out near (0.48,
// 0.43, 0.52).
Rgba MonsterParts::outlineOf(const Rgba& c) {
    return Painter::darker(c, 0.62);
}

void MonsterParts::eye(cairo_t* cr, double cx, double cy, double r, EyeStyle style,
                       const Rgba& iris, const Rgba& lid, double lidTilt, double lw) {
    const double ry = r * 1.12;
    const Rgba sclera = style == EyeStyle::Glow ? Painter::hex(0xFFF2A8) : Painter::hex(0xFFFFFF);
    Painter::ellipse(cr, cx, cy, r, ry);
    Painter::flat(cr, sclera, kInk, lw * 0.85);
    cairo_save(cr);
    // The clip is slightly smaller than the eye, so iris, pupil and lid cannot spill over the
    // outer part of the outline.
    Painter::ellipse(cr, cx, cy, r - lw * 0.3, ry - lw * 0.3);
    cairo_clip(cr);
    if (style == EyeStyle::Slit || style == EyeStyle::Glow) {
        // Iris and pupil sit off centre towards +x, which makes the eye look that way.
        Painter::ellipse(cr, cx + 0.18 * r, cy - 0.04 * r, 0.78 * r, 0.92 * ry);
        Painter::shade(cr, iris, iris, 0);
        Painter::ellipse(cr, cx + 0.24 * r, cy - 0.04 * r, 0.17 * r, 0.66 * ry);
        Painter::fill(cr, kPupil);
        Painter::ellipse(cr, cx - 0.05 * r, cy + 0.38 * r, 0.16 * r, 0.16 * r);
        Painter::fill(cr, Painter::hex(0xFFFFFF, 0.95));
    } else {
        const double ir = style == EyeStyle::Cute ? 0.7 * r : 0.56 * r;
        Painter::ellipse(cr, cx + 0.2 * r, cy - 0.06 * r, ir, ir * 1.08);
        Painter::shade(cr, iris, iris, 0);
        Painter::ellipse(cr, cx + 0.24 * r, cy - 0.08 * r, ir * 0.58, ir * 0.62);
        Painter::fill(cr, kPupil);
        Painter::ellipse(cr, cx + 0.02 * r, cy + 0.26 * r, 0.24 * r, 0.24 * r);
        Painter::fill(cr, Painter::hex(0xFFFFFF));
        Painter::ellipse(cr, cx + 0.46 * r, cy - 0.3 * r, 0.11 * r, 0.11 * r);
        Painter::fill(cr, Painter::hex(0xFFFFFF, 0.9));
    }
    // Height of the lid edge above the eye centre, as a fraction of ry. The eye top is at 1.0, so
    // 2.0 lies beyond it and both checks against 1.5 skip the lid. For an angry eye with r = 10,
    // ry is 11.2 and the edge sits about 4.7 above cy.
    double level = 2.0;  // no lid
    if (style == EyeStyle::Sleepy) level = 0.3;
    if (style == EyeStyle::Angry || style == EyeStyle::Glow || style == EyeStyle::Slit) {
        level = 0.42;
    }
    const double slope = std::tan(lidTilt * M_PI / 180.0);
    if (level < 1.5) {
        const double ly = cy + ry * level;
        // The lid is a slab from the tilted edge up to cy + 3r, wider than the eye on both sides;
        // the clip trims it to the eye shape. A tilt of 20 degrees with r = 10 lowers the edge by
        // about 3.6 at cx - r and raises it as much at cx + r.
        cairo_move_to(cr, cx - 2 * r, ly - slope * 2 * r);
        cairo_line_to(cr, cx + 2 * r, ly + slope * 2 * r);
        cairo_line_to(cr, cx + 2 * r, cy + 3 * r);
        cairo_line_to(cr, cx - 2 * r, cy + 3 * r);
        cairo_close_path(cr);
        Painter::fill(cr, lid);
    }
    cairo_restore(cr);
    // The lid has painted over the inner sliver of the first outline: that stroke reaches 0.425 lw
    // inwards, the clip starts at 0.3 lw. Stroking again without the clip makes the rim whole.
    Painter::ellipse(cr, cx, cy, r, ry);
    Painter::stroke(cr, kInk, lw * 0.85);
    if (level < 1.5) {
        const double ly = cy + ry * level;
        // Drawn outside the clip so that the heavier lid line can run past the eye, to 1.25 r on
        // each side; the sleepy one stops at r.
        const double ext = style == EyeStyle::Sleepy ? 1.0 : 1.25;
        cairo_move_to(cr, cx - ext * r, ly - slope * ext * r);
        cairo_line_to(cr, cx + ext * r, ly + slope * ext * r);
        Painter::stroke(cr, kInk, style == EyeStyle::Sleepy ? lw * 0.9 : lw * 1.6);
    }
}

void MonsterParts::smile(cairo_t* cr, double cx, double cy, double w, double lw) {
    cairo_move_to(cr, cx - w / 2, cy);
    // The control points lie 0.38 w below the corners, but a cubic reaches only three quarters of
    // that: a smile 20 wide dips 5.7.
    cairo_curve_to(cr, cx - w / 4, cy - w * 0.38, cx + w / 4, cy - w * 0.38, cx + w / 2, cy);
    Painter::stroke(cr, kInk, lw * 1.1);
}

void MonsterParts::openMouth(cairo_t* cr, double cx, double cy, double w, double h, int fangs,
                             bool teethRow, bool tongue, double lw) {
    // Fill, clip and stroke each consume the path, so it is rebuilt for all three. The lower curve
    // bottoms out at 0.9 h, three quarters of its 1.2 h control depth.
    auto path = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - w / 2, cy);
        cairo_curve_to(cr, cx - w / 6, cy - w * 0.04, cx + w / 6, cy - w * 0.04, cx + w / 2, cy);
        cairo_curve_to(cr, cx + w * 0.42, cy - h * 1.2, cx - w * 0.42, cy - h * 1.2, cx - w / 2,
                       cy);
        cairo_close_path(cr);
    };
    path();
    Painter::fill(cr, Painter::hex(0x5B1333));
    cairo_save(cr);
    path();
    cairo_clip(cr);
    if (tongue) {
        // Centred below the mouth's lowest point, so the clip leaves only the upper part of the
        // tongue showing.
        Painter::ellipse(cr, cx + w * 0.06, cy - h * 0.95, w * 0.3, h * 0.45);
        Painter::fill(cr, Painter::hex(0xFF6F91));
    }
    if (teethRow) {
        const int n = 6;
        // The row starts a little above the lip line and the clip cuts it flush with the lip. With
        // w = 24 each of the six teeth is 4 wide.
        cairo_move_to(cr, cx - w / 2, cy + 1);
        for (int i = 0; i < n; ++i) {
            const double x0 = cx - w / 2 + w * i / n;
            cairo_line_to(cr, x0 + w / n / 2, cy - h * 0.32);
            cairo_line_to(cr, x0 + w / n, cy + 0.5);
        }
        cairo_close_path(cr);
        Painter::fill(cr, Painter::hex(0xFFFDF5));
    }
    cairo_restore(cr);
    // Fangs come after the clip is lifted, so their own outlines stay whole. Even indices go to
    // the -x side and odd ones to +x, at fixed places, so a third fang would land exactly on the
    // first.
    for (int i = 0; i < fangs; ++i) {
        const double side = (i % 2 == 0) ? -1 : 1;
        const double fx = cx + side * w * 0.28;
        cairo_move_to(cr, fx - w * 0.08, cy - 0.2);
        cairo_line_to(cr, fx + w * 0.08, cy - 0.2);
        cairo_line_to(cr, fx, cy - h * 0.62);
        cairo_close_path(cr);
        Painter::flat(cr, Painter::hex(0xFFFDF5), kInk, lw * 0.5);
    }
    // Stroked last, so the lip line covers the fang bases and the cut edges of tongue and teeth.
    path();
    Painter::stroke(cr, kInk, lw);
}

void MonsterParts::blush(cairo_t* cr, double cx, double cy, double r) {
    Painter::gloss(cr, cx, cy, r, r * 0.62, 0.0);
    cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(pat, 0, 1.0, 0.42, 0.55, 0.55);
    cairo_pattern_add_color_stop_rgba(pat, 1, 1.0, 0.42, 0.55, 0.0);
    Painter::ellipse(cr, cx, cy, r, r * 0.62);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

void MonsterParts::cloud(cairo_t* cr, double cx, double cy, double rx, double ry, int bumps,
                         double bumpR, const Rgba& fillColor, const Rgba& outline, double lw) {
    auto addPath = [&] {
        cairo_new_path(cr);
        Painter::ellipse(cr, cx, cy, rx, ry);
        for (int i = 0; i < bumps; ++i) {
            const double a = 2 * M_PI * i / bumps + 0.3;
            Painter::ellipse(cr, cx + std::cos(a) * rx, cy + std::sin(a) * ry, bumpR, bumpR);
        }
    };
    // The outline goes down first at double width, and the fill then hides its inner half along
    // with the lines where bumps overlap. With lw = 2.5 the stroke is 5 wide and 2.5 stays visible
    // outside.
    addPath();
    Painter::setSource(cr, outline);
    cairo_set_line_width(cr, lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    addPath();
    // Overlapping ellipses must fill as one blob; the even-odd rule would punch holes where two of
    // them meet. The rule stays set on the context afterwards.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Painter::shade(cr, fillColor, outline, 0);
}

void MonsterParts::claw(cairo_t* cr, double x, double y, double size, double angleDeg, double lw) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // At angle 0 the tip is at (0.45, -1) times size, pointing down in y-up space. Positive angles
    // turn it counter-clockwise there, so 90 degrees puts the tip at (1, 0.45) times size.
    cairo_rotate(cr, angleDeg * M_PI / 180.0);
    cairo_move_to(cr, -size * 0.35, 0);
    cairo_curve_to(cr, -size * 0.3, -size * 0.6, size * 0.2, -size * 0.9, size * 0.45, -size);
    cairo_curve_to(cr, size * 0.25, -size * 0.55, size * 0.35, -size * 0.2, size * 0.35, 0);
    cairo_close_path(cr);
    // Restoring drops the transform but not the path, which keeps its place for the paint call.
    cairo_restore(cr);
    Painter::flat(cr, Painter::hex(0xFFF6E0), kInk, lw * 0.6);
}

}  // namespace devour::art
