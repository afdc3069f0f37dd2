#pragma once

#include <cairo.h>

#include "tools/art/Painter.h"

namespace devour::art {

enum class EyeStyle { Cute, Sleepy, Angry, Slit, Glow };

// Faces and body bits shared by the monster designs. All take y-up design coordinates.
class MonsterParts {
  public:
    // `lidTilt` in degrees: positive lowers the lid towards -x (an angry inner corner on the
    // front eye), negative towards +x.
    static void eye(cairo_t* cr, double cx, double cy, double r, EyeStyle style, const Rgba& iris,
                    const Rgba& lid, double lidTilt, double lw);
    static void smile(cairo_t* cr, double cx, double cy, double w, double lw);
    // An open mouth below the line y = cy; `fangs` white fangs at its top corners.
    static void openMouth(cairo_t* cr, double cx, double cy, double w, double h, int fangs,
                          bool teethRow, bool tongue, double lw);
    static void blush(cairo_t* cr, double cx, double cy, double r);
    // Round blob of fur or wool: a ring of bumps around an ellipse, outlined outside only.
    static void cloud(cairo_t* cr, double cx, double cy, double rx, double ry, int bumps,
                      double bumpR, const Rgba& fill, const Rgba& outline, double lw);
    static void claw(cairo_t* cr, double x, double y, double size, double angleDeg, double lw);
    static Rgba outlineOf(const Rgba& c);
};

}  // namespace devour::art
