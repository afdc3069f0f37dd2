/*
 * Does the colour arithmetic and the basic cairo drawing for the art. Ellipse, roundRect and star
 * only append a closed sub-path, so several can be combined before painting. Shade, flat, fill and
 * stroke then paint the whole current path and clear it, while limb and gloss do both steps
 * themselves. Source colour, line width, caps and joins are left changed on the context, so code
 * that strokes directly must set its own.
 */
#include "tools/art/Painter.h"

#include <algorithm>
#include <cmath>

namespace devour::art {

// Takes 0xRRGGBB and ignores the top byte: 0xFF6F91 gives about (1.0, 0.435, 0.569).
Rgba Painter::hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Blends alpha as well, and does not clamp t; darker() and lighter() clamp before calling.
Rgba Painter::mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba Painter::darker(const Rgba& c, double amount) {
    // Darken while keeping the hue rich: scale down and pull slightly towards deep violet so
    // outlines never go muddy grey.
    const Rgba deep{0.16, 0.08, 0.22, c.a};
    // The target carries the alpha of c, so only the colour moves and the opacity stays.
    return mix(c, deep, std::clamp(amount, 0.0, 1.0));
}

Rgba Painter::lighter(const Rgba& c, double amount) {
    return mix(c, Rgba{1, 1, 1, c.a}, std::clamp(amount, 0.0, 1.0));
}

Rgba Painter::withAlpha(const Rgba& c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}

void Painter::setSource(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void Painter::ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale would make the matrix singular and put the context into an error state, so a
    // flat radius becomes a tiny one.
    cairo_scale(cr, std::max(rx, 1e-6), std::max(ry, 1e-6));
    // Without a new sub-path the arc would be joined by a line to the previous point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Leaving the scaled space before anyone strokes keeps the outline evenly wide; the path
    // itself survives the restore.
    cairo_restore(cr);
}

void Painter::roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Corners may not exceed half the shorter side, or the arcs would overlap: a 10 by 4 box asked
    // for r = 3 gets 2.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void Painter::star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                   double rotationDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate every 180/points degrees, 36 for a five-pointed star,
        // starting with a tip at the top. The sign on y below keeps that tip up on screen in
        // either orientation.
        const double a = rotationDeg * M_PI / 180.0 + M_PI / 2 + i * M_PI / points;
        const double rr = (i % 2 == 0) ? outer : inner;
        const double x = cx + std::cos(a) * rr;
        const double y = cy + std::sin(a) * rr * (yUp(cr) ? 1 : -1);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

bool Painter::yUp(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Reads only the sign of the vertical scale in the current matrix, so ask before applying any
    // large rotation.
    return m.yy < 0;
}

void Painter::shade(cairo_t* cr, const Rgba& base, const Rgba& outline, double lineWidth) {
    double x0, y0, x1, y1;
    // Measured before painting, since the fill consumes the path. For a y-up shape 100 wide and 60
    // high with its corner at the origin, the light centres on (36, 43.2) with radius 85.
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    const double w = x1 - x0;
    const double h = y1 - y0;
    const bool up = yUp(cr);
    const double topY = up ? y1 : y0;
    const double dir = up ? -1 : 1;  // from the top into the shape
    const double hx = x0 + w * 0.36;
    const double hy = topY + dir * h * 0.28;
    const double radius = std::max(w, h) * 0.85;
    cairo_pattern_t* pat = cairo_pattern_create_radial(hx, hy, radius * 0.05, hx, hy, radius);
    const Rgba light = lighter(base, 0.38);
    const Rgba dark = darker(base, 0.28);
    cairo_pattern_add_color_stop_rgba(pat, 0.0, light.r, light.g, light.b, light.a);
    cairo_pattern_add_color_stop_rgba(pat, 0.45, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(pat, 1.0, dark.r, dark.g, dark.b, dark.a);
    cairo_set_source(cr, pat);
    if (lineWidth > 0) {
        cairo_fill_preserve(cr);
        setSource(cr, outline);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(pat);
}

void Painter::flat(cairo_t* cr, const Rgba& fillColor, const Rgba& outline, double lineWidth) {
    setSource(cr, fillColor);
    if (lineWidth > 0) {
        cairo_fill_preserve(cr);
        setSource(cr, outline);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void Painter::fill(cairo_t* cr, const Rgba& fillColor) {
    setSource(cr, fillColor);
    cairo_fill(cr);
}

void Painter::stroke(cairo_t* cr, const Rgba& color, double lineWidth) {
    setSource(cr, color);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Painter::limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width,
                   const Rgba& fillColor, const Rgba& outline, double lineWidth) {
    // The outline is a fatter stroke under the fill: width 10 with lineWidth 2 strokes 14, then 10
    // on top, leaving a rim of 2 that also runs round the caps.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setSource(cr, outline);
    cairo_set_line_width(cr, width + 2 * lineWidth);
    cairo_stroke_preserve(cr);
    setSource(cr, fillColor);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // A lighter streak along the limb gives it some roundness.
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    // The floor avoids dividing by zero when both ends coincide; the offset is then zero.
    const double len = std::max(std::hypot(dx, dy), 1e-6);
    // The streak is shifted along the normal (-dy, dx), so swapping the end points moves it to the
    // other side. A limb of width 10 running straight towards -y gets its streak 2 units towards
    // +x.
    const double ox = -dy / len * width * 0.2;
    const double oy = dx / len * width * 0.2;
    cairo_move_to(cr, x0 + ox - dx * 0.0, y0 + oy);
    cairo_line_to(cr, x0 + ox + dx * 0.75, y0 + oy + dy * 0.75);
    setSource(cr, withAlpha(lighter(fillColor, 0.45), 0.55 * fillColor.a));
    cairo_set_line_width(cr, width * 0.28);
    cairo_stroke(cr);
}

void Painter::gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    // The fade is circular and sized by the larger radius, so with rx = 10 and ry = 5 half of
    // alpha is left at the ellipse's edge on the short axis.
    cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(rx, ry));
    cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(pat, 1, 1, 1, 1, 0);
    ellipse(cr, cx, cy, rx, ry);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

}  // namespace devour::art
