#pragma once

#include <cairo.h>

#include <cstdint>

namespace devour::art {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// Drawing helpers shared by every piece of art: the house style is a bright fill with a soft
// top-left light, a darker rim and a clean outline in a darker shade of the fill.
class Painter {
  public:
    static Rgba hex(std::uint32_t rgb, double alpha = 1.0);
    static Rgba mix(const Rgba& a, const Rgba& b, double t);
    static Rgba darker(const Rgba& c, double amount);   // towards a deep, saturated shade
    static Rgba lighter(const Rgba& c, double amount);  // towards white
    static Rgba withAlpha(const Rgba& c, double alpha);

    static void setSource(cairo_t* cr, const Rgba& c);
    static void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
    static void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
    static void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                     double rotationDeg);

    // Fills the current path with a lit gradient of `base`, then outlines it (`lineWidth` in
    // user units; 0 for none). Consumes the path.
    static void shade(cairo_t* cr, const Rgba& base, const Rgba& outline, double lineWidth);
    static void flat(cairo_t* cr, const Rgba& fill, const Rgba& outline, double lineWidth);
    static void fill(cairo_t* cr, const Rgba& fill);
    static void stroke(cairo_t* cr, const Rgba& color, double lineWidth);

    // A rounded limb from (x0, y0) to (x1, y1), outlined.
    static void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width,
                     const Rgba& fill, const Rgba& outline, double lineWidth);
    // A soft white highlight spot.
    static void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
    // True when the user space has y pointing up (the model drawings do).
    static bool yUp(cairo_t* cr);
};

}  // namespace devour::art
