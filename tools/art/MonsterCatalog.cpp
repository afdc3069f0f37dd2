/*
 * Builds the artwork of one monster for a given level: a MonsterDesign holding named bones and
 * named slots, each slot with a callback that draws one part through cairo. MonsterCatalog::design
 * picks a builder from a table, and the builder sets a line width and palette, adds bones with
 * parents first, then adds the slots. Bones and shapes share one coordinate space, with the feet
 * near y = 0, y growing towards the head and the face turned to +x. Slots go in from the far side
 * to the near side, and shapes count on later ones covering their joints.
 */
#include "tools/art/MonsterCatalog.h"

#include <cmath>
#include <iterator>

#include "content/AssetNames.h"
#include "tools/art/MonsterParts.h"
#include "tools/art/Painter.h"

namespace devour::art {
namespace {

using P = Painter;
using MP = MonsterParts;

// Derives the outline from the fill it is given, so a far limb filled with P::darker(c, 0.12) also
// gets an outline worked out from that darker tone. Parts that should keep the normal outline on a
// darkened fill call P::shade directly with ol(c).
Rgba ol(const Rgba& c) {
    return MP::outlineOf(c);
}
Rgba H(std::uint32_t v) {
    return P::hex(v);
}

void blob(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgba& c, double lw) {
    P::ellipse(cr, cx, cy, rx, ry);
    P::shade(cr, c, ol(c), lw);
}

// The first point is the joint end. The jelly's near arm starts at (36, 34), which is also the
// position of its arm_front bone, so turning the part about that bone leaves the shoulder in
// place. Move one and the other has to follow.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double w, const Rgba& c,
          double lw) {
    P::limb(cr, x0, y0, x1, y1, w, c, ol(c), lw);
}

// Ellipse turned about its own centre. A positive angle turns +x towards +y, so an upright ellipse
// leans its high-y end towards -x: the bunny's far ear, centred on (-14, 88) with ry 17 and 18
// degrees, has its top near (-19.3, 104.2). Markings pass a width of 0 so that no outline
// thickness is asked for.
void rotatedBlob(cairo_t* cr, double cx, double cy, double rx, double ry, double deg, const Rgba& c,
                 double lw) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, deg * M_PI / 180.0);
    P::ellipse(cr, 0, 0, rx, ry);
    // Restoring before painting is deliberate. A cairo path is kept apart from the saved graphics
    // state, so the ellipse stays turned and moved while P::shade runs in the caller's own
    // coordinates.
    cairo_restore(cr);
    P::shade(cr, c, ol(c), lw);
}

// Adds a closed polygon to the current path and paints nothing, so a fill, shade or flat call has
// to follow. It does not clear the path first: anything left there would be painted along with the
// polygon. An empty list adds no points.
void poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts) {
    bool first = true;
    for (const auto& p : pts) {
        if (first) {
            cairo_move_to(cr, p.first, p.second);
            first = false;
        } else {
            cairo_line_to(cr, p.first, p.second);
        }
    }
    cairo_close_path(cr);
}

void foot(cairo_t* cr, double x, double y, double rx, double ry, const Rgba& c, double lw) {
    blob(cr, x, y, rx, ry, c, lw);
}

// Standard skeleton wiring shared by the bipeds.
void biped(MonsterDesign& d, double bodyY, double neckX, double neckY, double eyesX, double eyesY,
           double mouthX, double mouthY) {
    // Positions are absolute drawing coordinates, not offsets from the parent: the jelly's body
    // bone is at (0, 8) and its arm bone, a child of body, is at (-36, 34), exactly where the arm
    // is drawn. Root and body are fixed at x = 0 here. Callers add limbs, ears, wings and tails
    // afterwards, because those name root, body or head as their parent.
    d.bone("root", "", 0, 0);
    d.bone("body", "root", 0, bodyY);
    d.bone("head", "body", neckX, neckY);
    d.bone("eyes", "head", eyesX, eyesY);
    d.bone("mouth", "head", mouthX, mouthY);
}

// ---- level 1: mint jelly -------------------------------------------------------------------
MonsterDesign jelly() {
    MonsterDesign d;
    // The other widths in a builder are this value or multiples of it, so changing it thickens or
    // thins the whole figure in proportion.
    d.lineWidth = 2.8;
    // A local copy lets the [=] callbacks capture one double. Writing d.lineWidth inside them
    // would copy the whole half-built design into every callback.
    const double lw = d.lineWidth;
    const Rgba c = H(0x6BE39B);
    biped(d, 8, 0, 44, 5, 66, 9, 51);
    // Legs are children of root while arms are children of body, so a pose applied to the body
    // takes the arms with it but not the feet.
    d.bone("leg_back", "root", -13, 14);
    d.bone("leg_front", "root", 12, 14);
    d.bone("arm_back", "body", -36, 34);
    d.bone("arm_front", "body", 36, 34);
    d.slot("leg_back", "leg_back",
           [=](cairo_t* cr) { limb(cr, -13, 14, -15, 4, 13, P::darker(c, 0.12), lw); });
    d.slot("arm_back", "arm_back",
           [=](cairo_t* cr) { limb(cr, -36, 34, -47, 26, 11, P::darker(c, 0.12), lw); });
    // A closed dome that runs from the lower left over the top at (0, 52) to the lower right and
    // back underneath. The head reaches down to y = 38 and so overlaps the top of the dome, which
    // is why no neck is drawn.
    d.slot("body", "body", [=](cairo_t* cr) {
        cairo_move_to(cr, -44, 14);
        cairo_curve_to(cr, -50, 42, -30, 52, 0, 52);
        cairo_curve_to(cr, 30, 52, 50, 42, 44, 14);
        cairo_curve_to(cr, 30, 4, -30, 4, -44, 14);
        cairo_close_path(cr);
        P::shade(cr, c, ol(c), lw);
        P::gloss(cr, -22, 36, 9, 6, 0.55);
    });
    d.slot("leg_front", "leg_front", [=](cairo_t* cr) { limb(cr, 12, 14, 15, 4, 14, c, lw); });
    d.slot("head", "head", [=](cairo_t* cr) {
        // sprout
        cairo_move_to(cr, 0, 90);
        cairo_curve_to(cr, 0, 96, 2, 100, 5, 103);
        // Outlined curves are made from two strokes on the same path, a wide dark one and then a
        // narrow coloured one. With lw = 2.8 the widths are 6.16 and 2.8, leaving a rim of 1.68 on
        // each side. The curve is traced again in between so that the second stroke has its own
        // path, and both copies must stay identical or the rim becomes uneven.
        P::stroke(cr, ol(H(0x3BAA4C)), lw * 2.2);
        cairo_move_to(cr, 0, 90);
        cairo_curve_to(cr, 0, 96, 2, 100, 5, 103);
        P::stroke(cr, H(0x3BAA4C), lw * 1.0);
        rotatedBlob(cr, 13, 104, 10, 5, 20, H(0x8EE04A), lw * 0.8);
        rotatedBlob(cr, -4, 106, 8, 4, -30, H(0x8EE04A), lw * 0.8);
        // The head goes on after the sprout, whose stem starts at y = 90, inside the head's top
        // edge at y = 94, so the root of the stem is hidden.
        blob(cr, 3, 66, 40, 28, c, lw);
        P::gloss(cr, -16, 82, 12, 6, 0.7);
        MP::blush(cr, 28, 56, 7);
        MP::blush(cr, -14, 57, 6);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        // The eye at the larger x is the near one and is drawn bigger, 9.5 against 8 here. The
        // other monsters keep the same relation, which is what makes the faces look turned towards
        // +x.
        MP::eye(cr, 18, 66, 9.5, EyeStyle::Cute, H(0x3A2A7A), c, 0, lw);
        MP::eye(cr, -7, 67, 8, EyeStyle::Cute, H(0x3A2A7A), c, 0, lw);
    });
    d.slot("mouth", "mouth",
           [=](cairo_t* cr) { MP::openMouth(cr, 9, 53, 12, 6, 0, false, true, lw * 0.8); });
    d.slot("arm_front", "arm_front", [=](cairo_t* cr) { limb(cr, 36, 34, 48, 25, 12, c, lw); });
    return d;
}

// ---- level 2: pink bunny puff --------------------------------------------------------------
MonsterDesign bunny() {
    MonsterDesign d;
    d.lineWidth = 2.7;
    const double lw = d.lineWidth;
    const Rgba c = H(0xFF8CC6);
    const Rgba inner = H(0xFFD1E6);
    biped(d, 10, 2, 42, 7, 62, 15, 48);
    d.bone("ear_back", "head", -7, 72);
    d.bone("ear_front", "head", 9, 73);
    d.bone("tail", "body", -27, 26);
    d.bone("leg_back", "root", -10, 15);
    d.bone("leg_front", "root", 10, 15);
    d.bone("arm_back", "body", -22, 38);
    d.bone("arm_front", "body", 24, 37);
    d.slot("ear_back", "ear_back", [=](cairo_t* cr) {
        rotatedBlob(cr, -14, 88, 8, 17, 18, P::darker(c, 0.1), lw);
        // The lining repeats the centre and angle of the ear so the two stay concentric. Radii of
        // 4 by 11 inside 8 by 17 leave a border of 4 at the sides and 6 at the ends.
        rotatedBlob(cr, -14, 88, 4, 11, 18, inner, 0);
    });
    d.slot("leg_back", "leg_back", [=](cairo_t* cr) {
        limb(cr, -10, 15, -12, 6, 12, P::darker(c, 0.12), lw);
        foot(cr, -8, 4, 11, 5.5, P::darker(c, 0.12), lw);
    });
    d.slot("arm_back", "arm_back",
           [=](cairo_t* cr) { limb(cr, -22, 38, -31, 26, 9, P::darker(c, 0.12), lw); });
    d.slot("tail", "tail",
           [=](cairo_t* cr) { MP::cloud(cr, -31, 26, 6, 6, 7, 4, H(0xFFFFFF), ol(inner), lw); });
    d.slot("body", "body", [=](cairo_t* cr) {
        blob(cr, 0, 30, 28, 25, c, lw);
        P::ellipse(cr, 5, 26, 16, 16);
        // The belly patch uses its own colour as outline and a width of 0, so it blends into the
        // body without a line around it. The other belly patches that pass the same colour twice
        // work the same way.
        P::shade(cr, inner, inner, 0);
    });
    d.slot("leg_front", "leg_front", [=](cairo_t* cr) {
        limb(cr, 10, 15, 12, 6, 13, c, lw);
        foot(cr, 16, 4, 12, 6, c, lw);
    });
    d.slot("head", "head", [=](cairo_t* cr) {
        blob(cr, 5, 58, 30, 23, c, lw);
        P::gloss(cr, -8, 72, 10, 5, 0.6);
        MP::blush(cr, 26, 52, 6);
        MP::blush(cr, -10, 53, 5);
    });
    d.slot("ear_front", "ear_front", [=](cairo_t* cr) {
        rotatedBlob(cr, 13, 89, 8.5, 18, -10, c, lw);
        rotatedBlob(cr, 13, 89, 4.5, 12, -10, inner, 0);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        MP::eye(cr, 18, 62, 8, EyeStyle::Cute, H(0x6A2A9A), c, 0, lw);
        MP::eye(cr, -3, 63, 6.8, EyeStyle::Cute, H(0x6A2A9A), c, 0, lw);
    });
    d.slot("mouth", "mouth", [=](cairo_t* cr) {
        P::ellipse(cr, 20, 53, 3, 2.2);
        P::fill(cr, H(0xC2185B));
        // Two shallow curves meet at (20, 49) to form the lip. The tooth is painted after them,
        // spanning x from 17.5 to 22.5, so it covers the middle of the line and appears to hang
        // from it.
        cairo_move_to(cr, 14, 49);
        cairo_curve_to(cr, 16, 46, 19, 46, 20, 49);
        cairo_curve_to(cr, 21, 46, 24, 46, 26, 49);
        P::stroke(cr, H(0x2A1638), lw * 0.8);
        P::roundRect(cr, 17.5, 43, 5, 5.5, 1);
        P::flat(cr, H(0xFFFFFF), H(0x2A1638), lw * 0.5);
    });
    d.slot("arm_front", "arm_front", [=](cairo_t* cr) { limb(cr, 24, 37, 33, 25, 10, c, lw); });
    return d;
}

// ---- level 3: sunny chick ------------------------------------------------------------------
MonsterDesign chick() {
    MonsterDesign d;
    d.lineWidth = 2.6;
    const double lw = d.lineWidth;
    const Rgba c = H(0xFFD23F);
    const Rgba wing = H(0xF7B32B);
    const Rgba legC = H(0xFF8C1A);
    biped(d, 12, 2, 52, 8, 72, 24, 62);
    d.bone("leg_back", "root", -8, 14);
    d.bone("leg_front", "root", 8, 14);
    d.bone("arm_back", "body", -20, 44);
    d.bone("arm_front", "body", 18, 42);
    // A factory: it runs at once for each leg and returns the callback that draws later. Both
    // lambdas capture by value, and the inner one needs to, because x and col are parameters of
    // the outer call and col may refer to a temporary made by P::darker. The leg factories in the
    // other builders rely on the same copying.
    auto legDraw = [=](double x, const Rgba& col) {
        return [=](cairo_t* cr) {
            // The shank stops at y = 3, and the foot is two open lines: a sole from x - 7 to x + 8
            // and a short toe slanting down from the ankle.
            limb(cr, x, 14, x, 3, 4.5, col, lw * 0.8);
            cairo_move_to(cr, x - 7, 1.5);
            cairo_line_to(cr, x + 8, 1.5);
            cairo_move_to(cr, x, 3);
            cairo_line_to(cr, x + 5, -0.5);
            // Both foot lines are outlined in one stroke before either is coloured. Outlining and
            // colouring them one by one would leave a dark edge crossing the place where they
            // meet.
            P::stroke(cr, ol(col), lw * 2.2);
            cairo_move_to(cr, x - 7, 1.5);
            cairo_line_to(cr, x + 8, 1.5);
            cairo_move_to(cr, x, 3);
            cairo_line_to(cr, x + 5, -0.5);
            P::stroke(cr, col, lw * 1.0);
        };
    };
    d.slot("leg_back", "leg_back", legDraw(-8, P::darker(legC, 0.12)));
    d.slot("arm_back", "arm_back",
           [=](cairo_t* cr) { rotatedBlob(cr, -28, 36, 8, 15, -35, P::darker(wing, 0.1), lw); });
    d.slot("leg_front", "leg_front", legDraw(8, legC));
    d.slot("body", "body", [=](cairo_t* cr) {
        blob(cr, 0, 36, 27, 26, c, lw);
        P::ellipse(cr, 6, 30, 15, 15);
        P::shade(cr, H(0xFFF0A8), H(0xFFF0A8), 0);
    });
    d.slot("head", "head", [=](cairo_t* cr) {
        // Three crest feathers from one formula: centres (-6, 94), (-2, 96) and (2, 94) with
        // angles -25, 0 and 25. The abs term lowers the outer two by 2. They come before the head,
        // whose top is at y = 91, so their lower ends are hidden.
        for (int i = 0; i < 3; ++i) {
            const double a = -25 + i * 25;
            rotatedBlob(cr, -2 + i * 4 - 4, 96 - std::abs(i - 1) * 2, 3.5, 9, a, wing, lw * 0.8);
        }
        blob(cr, 4, 70, 24, 21, c, lw);
        P::gloss(cr, -6, 82, 8, 4, 0.7);
        MP::blush(cr, 20, 62, 5);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        MP::eye(cr, 16, 74, 6.5, EyeStyle::Cute, H(0x2A1638), c, 0, lw);
        MP::eye(cr, 1, 75, 5.5, EyeStyle::Cute, H(0x2A1638), c, 0, lw);
    });
    d.slot("mouth", "mouth", [=](cairo_t* cr) {
        // The upper half of the beak ends at y = 60 on the face side, where the lower half begins,
        // so the halves share that corner. The lower one has a darker fill but borrows the upper
        // one's outline colour.
        poly(cr, {{20, 66}, {35, 62}, {20, 60}});
        P::shade(cr, H(0xFF9F1C), ol(H(0xFF9F1C)), lw * 0.8);
        poly(cr, {{20, 60}, {31, 58}, {20, 55}});
        P::shade(cr, H(0xF08A00), ol(H(0xFF9F1C)), lw * 0.8);
    });
    d.slot("arm_front", "arm_front",
           [=](cairo_t* cr) { rotatedBlob(cr, 24, 33, 7.5, 14, 35, wing, lw); });
    return d;
}

// ---- level 4: ember fox (on all fours) -----------------------------------------------------
MonsterDesign fox() {
    MonsterDesign d;
    // On four-legged designs the arm_back and arm_front names are kept for the forelegs. Their
    // bones are children of root, like the hind legs, instead of body as on the upright figures.
    d.quadruped = true;
    d.lineWidth = 2.5;
    const double lw = d.lineWidth;
    const Rgba c = H(0xFF8A3D);
    const Rgba cream = H(0xFFE8C9);
    const Rgba sock = H(0x7A3B2E);
    // The bones are written out instead of calling biped, which would place the body bone at x =
    // 0; here it is at x = -4.
    d.bone("root", "", 0, 0);
    d.bone("body", "root", -4, 22);
    d.bone("head", "body", 24, 42);
    d.bone("eyes", "head", 31, 60);
    d.bone("mouth", "head", 44, 46);
    d.bone("tail", "body", -34, 38);
    d.bone("leg_back", "root", -26, 28);
    d.bone("arm_back", "root", 16, 28);
    d.bone("leg_front", "root", -18, 26);
    d.bone("arm_front", "root", 22, 26);
    auto legDraw = [=](double x, const Rgba& col) {
        return [=](cairo_t* cr) {
            // The leg runs from the hip down to y = 6, then a slightly wider sock, 10 against 9.5,
            // is painted over its lower end from y = 9 to y = 4. The order matters, since the sock
            // has to cover the end of the leg.
            limb(cr, x, 28, x + 1, 6, 9.5, col, lw);
            limb(cr, x + 1, 9, x + 2.5, 4, 10, sock, lw * 0.7);
        };
    };
    d.slot("tail", "tail", [=](cairo_t* cr) {
        cairo_move_to(cr, -30, 36);
        cairo_curve_to(cr, -60, 30, -66, 62, -50, 76);
        cairo_curve_to(cr, -46, 62, -36, 52, -26, 46);
        cairo_close_path(cr);
        P::shade(cr, c, ol(c), lw);
        // The pale tip starts and ends at (-50, 76), the point of the tail, so the two shapes
        // agree there. If the tail's point moves, both ends of this path must move too.
        cairo_move_to(cr, -50, 76);
        cairo_curve_to(cr, -60, 66, -58, 58, -55, 56);
        cairo_curve_to(cr, -50, 60, -47, 66, -50, 76);
        cairo_close_path(cr);
        P::flat(cr, cream, ol(c), lw * 0.7);
    });
    d.slot("leg_back", "leg_back", legDraw(-26, P::darker(c, 0.14)));
    d.slot("arm_back", "arm_back", legDraw(16, P::darker(c, 0.14)));
    d.slot("body", "body", [=](cairo_t* cr) {
        blob(cr, -4, 34, 34, 17, c, lw);
        P::ellipse(cr, 6, 27, 20, 8);
        P::shade(cr, cream, cream, 0);
        P::gloss(cr, -14, 45, 12, 3.5, 0.5);
    });
    d.slot("leg_front", "leg_front", legDraw(-18, c));
    d.slot("arm_front", "arm_front", legDraw(22, c));
    d.slot("head", "head", [=](cairo_t* cr) {
        // Ears come before the head so that its blob hides their bases, and the muzzle and nose
        // come after it to lie on top. The lining belongs to the near ear, and its triangle fits
        // inside that ear's.
        poly(cr, {{14, 66}, {16, 92}, {30, 72}});
        P::shade(cr, c, ol(c), lw);
        poly(cr, {{32, 72}, {42, 94}, {46, 68}});
        P::shade(cr, c, ol(c), lw);
        poly(cr, {{36, 74}, {41.5, 88}, {43, 72}});
        P::fill(cr, sock);
        blob(cr, 28, 58, 21, 17, c, lw);
        P::ellipse(cr, 44, 50, 13, 8);
        P::shade(cr, cream, ol(c), lw);
        P::ellipse(cr, 56, 52, 3.2, 2.6);
        P::fill(cr, H(0x2A1638));
        P::gloss(cr, 18, 68, 7, 4, 0.5);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        // The tilt has opposite signs for the two eyes, 8 and -8, so that they mirror each other.
        // Equal signs would slant both the same way. The later designs with tilted eyes follow the
        // same pattern.
        MP::eye(cr, 38, 61, 5.8, EyeStyle::Sleepy, H(0x8A4B00), c, 8, lw);
        MP::eye(cr, 25, 62, 5, EyeStyle::Sleepy, H(0x8A4B00), c, -8, lw);
    });
    d.slot("mouth", "mouth", [=](cairo_t* cr) {
        cairo_move_to(cr, 40, 47);
        cairo_curve_to(cr, 44, 44, 49, 44, 53, 47);
        P::stroke(cr, H(0x2A1638), lw * 0.9);
        poly(cr, {{45, 45.3}, {48, 45.3}, {46.5, 41.5}});
        P::flat(cr, H(0xFFFFFF), H(0x2A1638), lw * 0.4);
    });
    return d;
}

// ---- level 5: peach sheep ------------------------------------------------------------------
MonsterDesign sheep() {
    MonsterDesign d;
    d.quadruped = true;
    d.lineWidth = 2.5;
    const double lw = d.lineWidth;
    const Rgba wool = H(0xFFF6EA);
    const Rgba face = H(0xFFAE8A);
    const Rgba legC = H(0x5E4B63);
    d.bone("root", "", 0, 0);
    d.bone("body", "root", -2, 20);
    d.bone("head", "body", 26, 48);
    d.bone("eyes", "head", 36, 62);
    d.bone("mouth", "head", 40, 50);
    d.bone("tail", "body", -38, 50);
    d.bone("leg_back", "root", -24, 26);
    d.bone("arm_back", "root", 14, 26);
    d.bone("leg_front", "root", -16, 24);
    d.bone("arm_front", "root", 20, 24);
    auto legDraw = [=](double x, const Rgba& col) {
        return [=](cairo_t* cr) {
            limb(cr, x, 26, x, 5, 8, col, lw);
            // The hoof is 10 wide and centred on the leg, from x - 5 to x + 5, and is drawn after
            // the limb so it covers the lower end at y = 5.
            P::roundRect(cr, x - 5, 0.5, 10, 5, 2);
            P::flat(cr, H(0x3A2C40), H(0x2A1638), lw * 0.6);
        };
    };
    d.slot("leg_back", "leg_back", legDraw(-24, P::darker(legC, 0.15)));
    d.slot("arm_back", "arm_back", legDraw(14, P::darker(legC, 0.15)));
    d.slot("tail", "tail",
           [=](cairo_t* cr) { MP::cloud(cr, -42, 52, 5, 5, 6, 4, wool, ol(H(0xE8C9A8)), lw); });
    d.slot("body", "body", [=](cairo_t* cr) {
        MP::cloud(cr, -2, 46, 34, 22, 11, 11, wool, ol(H(0xE8C9A8)), lw);
        P::gloss(cr, -14, 62, 14, 6, 0.6);
    });
    d.slot("leg_front", "leg_front", legDraw(-16, legC));
    d.slot("arm_front", "arm_front", legDraw(20, legC));
    d.slot("head", "head", [=](cairo_t* cr) {
        // Painting order builds the head: the ear lies behind the face, the wool cap covers the
        // forehead, and the horn goes on top of both.
        rotatedBlob(cr, 22, 62, 8, 4, 25, face, lw);  // ear
        blob(cr, 36, 56, 15, 18, face, lw);
        MP::cloud(cr, 32, 74, 10, 5, 7, 6, wool, ol(H(0xE8C9A8)), lw);
        // little curled horns
        cairo_arc(cr, 24, 70, 6, 0, 1.6 * M_PI);
        // The arc covers 288 degrees, so the horn is an open curl with a gap of 72 degrees.
        // cairo_arc draws a joining line from any current point, so the path has to be empty
        // before each arc or a stray line would be stroked with it.
        P::stroke(cr, ol(H(0xF2C39B)), lw * 2.6);
        cairo_arc(cr, 24, 70, 6, 0, 1.6 * M_PI);
        P::stroke(cr, H(0xF2C39B), lw * 1.4);
        MP::blush(cr, 44, 52, 4.5);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        // The eyes are given the face colour and not the wool colour, because the face is what
        // surrounds them.
        MP::eye(cr, 41, 62, 5.2, EyeStyle::Cute, H(0x2A1638), face, 0, lw);
        MP::eye(cr, 30, 63, 4.4, EyeStyle::Cute, H(0x2A1638), face, 0, lw);
    });
    d.slot("mouth", "mouth", [=](cairo_t* cr) { MP::smile(cr, 41, 50, 8, lw); });
    return d;
}

// ---- level 6: tide frog --------------------------------------------------------------------
MonsterDesign frog() {
    MonsterDesign d;
    d.lineWidth = 2.4;
    const double lw = d.lineWidth;
    const Rgba c = H(0x2EC4B6);
    const Rgba belly = H(0xCFF7DD);
    biped(d, 8, 2, 36, 7, 68, 16, 46);
    d.bone("leg_back", "root", -24, 20);
    d.bone("leg_front", "root", 22, 20);
    d.bone("arm_back", "body", -22, 26);
    d.bone("arm_front", "body", 28, 26);
    // The side factor s is 1 or -1 and multiplies each horizontal offset as well as the angle, so
    // one recipe gives mirrored legs. For the near leg, x = 22 and s = 1 put the thigh at x = 30
    // and the longest toe at 44; for the far leg, x = -24 and s = -1 give -32 and -46.
    auto legDraw = [=](double s, double x, const Rgba& col) {
        return [=](cairo_t* cr) {
            rotatedBlob(cr, x + s * 8, 13, 13, 9, s * 25, col, lw);
            poly(cr, {{x + s * 6, 2}, {x + s * 18, 5}, {x + s * 22, -0.5}, {x + s * 2, -0.5}});
            P::shade(cr, col, ol(col), lw * 0.8);
        };
    };
    d.slot("leg_back", "leg_back", legDraw(-1, -24, P::darker(c, 0.12)));
    d.slot("arm_back", "arm_back", [=](cairo_t* cr) {
        limb(cr, -22, 26, -30, 10, 8, P::darker(c, 0.12), lw);
        blob(cr, -31, 8, 6, 3.5, P::darker(c, 0.12), lw * 0.8);
    });
    d.slot("body", "body", [=](cairo_t* cr) {
        blob(cr, 0, 26, 34, 21, c, lw);
        P::ellipse(cr, 6, 22, 22, 13);
        P::shade(cr, belly, belly, 0);
    });
    d.slot("leg_front", "leg_front", legDraw(1, 22, c));
    d.slot("head", "head", [=](cairo_t* cr) {
        // The two eye bumps go in before the wide head, which hides their lower parts. Their tops,
        // at y = 77 and 78, stay above the head's top at y = 68, and the eyes are placed on them
        // at y = 68.
        blob(cr, -8, 66, 12, 11, c, lw);
        blob(cr, 20, 66, 13, 12, c, lw);
        blob(cr, 6, 50, 38, 18, c, lw);
        P::gloss(cr, -12, 60, 12, 4, 0.5);
        // The freckles step down across the cheek at (-20, 52), (-13, 50) and (-6, 48).
        for (int i = 0; i < 3; ++i) {
            P::ellipse(cr, -20 + i * 7, 52 - i * 2, 2.4, 1.8);
            P::fill(cr, P::darker(c, 0.25));
        }
        MP::blush(cr, 34, 48, 5);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        MP::eye(cr, 21, 68, 8, EyeStyle::Sleepy, H(0xE0A000), c, 0, lw);
        MP::eye(cr, -7, 68, 7, EyeStyle::Sleepy, H(0xE0A000), c, 0, lw);
    });
    d.slot("mouth", "mouth", [=](cairo_t* cr) {
        cairo_move_to(cr, -6, 46);
        cairo_curve_to(cr, 6, 38, 30, 38, 40, 47);
        P::stroke(cr, H(0x2A1638), lw * 1.1);
        P::ellipse(cr, 32, 41.5, 4, 2.6);
        P::fill(cr, H(0xFF6F91));
    });
    d.slot("arm_front", "arm_front", [=](cairo_t* cr) {
        limb(cr, 28, 26, 38, 10, 8.5, c, lw);
        blob(cr, 40, 8, 6.5, 3.5, c, lw * 0.8);
    });
    return d;
}

// ---- level 7: sneaker shark ----------------------------------------------------------------
MonsterDesign shark() {
    MonsterDesign d;
    d.lineWidth = 2.3;
    const double lw = d.lineWidth;
    const Rgba c = H(0x3A86FF);
    const Rgba belly = H(0xEAF4FF);
    biped(d, 12, 2, 58, 12, 77, 18, 62);
    d.bone("tail", "body", -22, 34);
    d.bone("leg_back", "root", -8, 16);
    d.bone("leg_front", "root", 8, 16);
    d.bone("arm_back", "body", -16, 46);
    d.bone("arm_front", "body", 18, 44);
    auto legDraw = [=](double x, const Rgba& col) {
        return [=](cairo_t* cr) {
            limb(cr, x, 16, x + 1, 6, 8, col, lw);
            // The shoe is a white block 7 high with a coloured sole 2.5 high painted over its
            // bottom edge. Both start at x - 6 and are 17 wide, so a change to the shoe's width
            // has to be made twice.
            P::roundRect(cr, x - 6, 0, 17, 7, 3.5);
            P::flat(cr, H(0xFFFFFF), H(0x2A1638), lw * 0.7);
            P::roundRect(cr, x - 6, 0, 17, 2.5, 1.2);
            P::fill(cr, H(0xFF4D6D));
        };
    };
    d.slot("tail", "tail", [=](cairo_t* cr) {
        cairo_move_to(cr, -18, 36);
        cairo_curve_to(cr, -30, 40, -40, 52, -44, 58);
        cairo_curve_to(cr, -40, 44, -40, 32, -44, 16);
        cairo_curve_to(cr, -36, 22, -28, 28, -18, 30);
        cairo_close_path(cr);
        P::shade(cr, P::darker(c, 0.1), ol(c), lw);
    });
    d.slot("leg_back", "leg_back", legDraw(-8, P::darker(c, 0.15)));
    d.slot("arm_back", "arm_back", [=](cairo_t* cr) {
        poly(cr, {{-14, 50}, {-32, 34}, {-12, 40}});
        // The far fin has a darker fill but keeps the outline of the plain body colour, so its
        // line matches the near fin's.
        P::shade(cr, P::darker(c, 0.15), ol(c), lw);
    });
    d.slot("body", "body", [=](cairo_t* cr) {
        blob(cr, 0, 40, 23, 30, c, lw);
        P::ellipse(cr, 8, 36, 13, 22);
        P::shade(cr, belly, belly, 0);
    });
    d.slot("leg_front", "leg_front", legDraw(8, c));
    d.slot("head", "head", [=](cairo_t* cr) {
        poly(cr, {{-14, 82}, {-10, 102}, {6, 86}});
        P::shade(cr, c, ol(c), lw);
        cairo_move_to(cr, -18, 64);
        cairo_curve_to(cr, -22, 86, 0, 92, 14, 90);
        cairo_curve_to(cr, 30, 88, 40, 74, 36, 62);
        cairo_curve_to(cr, 28, 56, -8, 54, -18, 64);
        cairo_close_path(cr);
        P::shade(cr, c, ol(c), lw);
        // The pale snout patch is painted over the finished head. Its last curve returns to the
        // starting point (0, 64), so the path needs no separate close.
        cairo_move_to(cr, 0, 64);
        cairo_curve_to(cr, 10, 58, 30, 58, 36, 63);
        cairo_curve_to(cr, 30, 68, 10, 68, 0, 64);
        P::fill(cr, belly);
        // Three gill lines starting at x = -8, -4 and 0, each leaning back by 1 as it drops from y
        // = 74 to y = 67. Each is stroked on its own.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -8 + i * 4, 74);
            cairo_line_to(cr, -9 + i * 4, 67);
            P::stroke(cr, ol(c), lw * 0.7);
        }
        P::gloss(cr, 2, 84, 10, 3, 0.6);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        MP::eye(cr, 22, 78, 5.2, EyeStyle::Angry, H(0x1E3A8A), c, 14, lw);
        MP::eye(cr, 8, 80, 4.4, EyeStyle::Angry, H(0x1E3A8A), c, -14, lw);
    });
    d.slot("mouth", "mouth",
           [=](cairo_t* cr) { MP::openMouth(cr, 20, 67, 22, 6, 0, true, true, lw * 0.9); });
    d.slot("arm_front", "arm_front", [=](cairo_t* cr) {
        poly(cr, {{16, 48}, {36, 30}, {14, 38}});
        P::shade(cr, c, ol(c), lw);
    });
    return d;
}

// ---- level 8: violet imp -------------------------------------------------------------------
MonsterDesign imp() {
    MonsterDesign d;
    d.lineWidth = 2.3;
    const double lw = d.lineWidth;
    const Rgba c = H(0x9B5DE5);
    const Rgba belly = H(0xDCC4FF);
    const Rgba wingC = H(0x6A3FB5);
    const Rgba horn = H(0xFFE8B0);
    biped(d, 12, 2, 52, 8, 68, 14, 55);
    d.bone("wing_back", "body", -10, 50);
    d.bone("wing_front", "body", 6, 52);
    d.bone("tail", "body", -18, 24);
    d.bone("leg_back", "root", -9, 16);
    d.bone("leg_front", "root", 9, 16);
    d.bone("arm_back", "body", -20, 42);
    d.bone("arm_front", "body", 22, 40);
    // All horizontal offsets are multiplied by s, so the same outline serves both sides. The far
    // wing, with x = -10 and s = -1, has its tip at (-56, 86), and the near one, with x = 6 and s
    // = 1, has it at (52, 86).
    auto wingDraw = [=](double s, double x, const Rgba& col) {
        return [=](cairo_t* cr) {
            cairo_move_to(cr, x, 52);
            cairo_curve_to(cr, x + s * 16, 70, x + s * 34, 84, x + s * 46, 86);
            cairo_curve_to(cr, x + s * 44, 74, x + s * 46, 66, x + s * 48, 58);
            cairo_curve_to(cr, x + s * 40, 60, x + s * 38, 54, x + s * 36, 48);
            cairo_curve_to(cr, x + s * 28, 52, x + s * 24, 46, x + s * 22, 40);
            cairo_curve_to(cr, x + s * 14, 44, x + s * 6, 44, x, 44);
            cairo_close_path(cr);
            P::shade(cr, col, ol(col), lw);
        };
    };
    d.slot("wing_back", "wing_back", wingDraw(-1, -10, wingC));
    // The near wing is added before the body, so both wings sit behind the torso. Only its lighter
    // colour sets it apart from the far one.
    d.slot("wing_front", "wing_front", wingDraw(1, 6, P::lighter(wingC, 0.1)));
    d.slot("tail", "tail", [=](cairo_t* cr) {
        cairo_move_to(cr, -18, 24);
        cairo_curve_to(cr, -34, 22, -34, 8, -46, 10);
        P::stroke(cr, ol(c), lw * 3.2);
        cairo_move_to(cr, -18, 24);
        cairo_curve_to(cr, -34, 22, -34, 8, -46, 10);
        P::stroke(cr, c, lw * 1.6);
        // A barbed tail end: the fourth point, (-47, 10), is pulled in towards the tip and makes a
        // notch. The tail stroke ends at x = -46, right beside it, so the two must move together.
        poly(cr, {{-44, 4}, {-56, 10}, {-44, 16}, {-47, 10}});
        P::shade(cr, H(0xE63973), ol(H(0xE63973)), lw * 0.8);
    });
    d.slot("leg_back", "leg_back", [=](cairo_t* cr) {
        limb(cr, -9, 16, -10, 5, 9, P::darker(c, 0.15), lw);
        foot(cr, -7, 3, 8, 4, P::darker(c, 0.15), lw);
    });
    d.slot("arm_back", "arm_back",
           [=](cairo_t* cr) { limb(cr, -20, 42, -28, 28, 7.5, P::darker(c, 0.15), lw); });
    d.slot("body", "body", [=](cairo_t* cr) {
        blob(cr, 0, 36, 24, 25, c, lw);
        P::ellipse(cr, 6, 32, 14, 16);
        P::shade(cr, belly, belly, 0);
    });
    d.slot("leg_front", "leg_front", [=](cairo_t* cr) {
        limb(cr, 9, 16, 10, 5, 9.5, c, lw);
        foot(cr, 13, 3, 9, 4.2, c, lw);
        MP::claw(cr, 20, 3, 3, 90, lw);
    });
    d.slot("head", "head", [=](cairo_t* cr) {
        // horns
        cairo_move_to(cr, -8, 76);
        cairo_curve_to(cr, -14, 86, -12, 94, -4, 100);
        cairo_curve_to(cr, -6, 92, -2, 84, 2, 80);
        cairo_close_path(cr);
        P::shade(cr, horn, ol(horn), lw * 0.8);
        cairo_move_to(cr, 12, 80);
        cairo_curve_to(cr, 14, 90, 20, 96, 28, 98);
        cairo_curve_to(cr, 24, 92, 22, 86, 22, 78);
        cairo_close_path(cr);
        P::shade(cr, horn, ol(horn), lw * 0.8);
        poly(cr, {{-18, 70}, {-34, 80}, {-20, 60}});
        P::shade(cr, c, ol(c), lw);
        blob(cr, 5, 64, 24, 19, c, lw);
        P::gloss(cr, -6, 76, 8, 4, 0.55);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        MP::eye(cr, 16, 68, 6.6, EyeStyle::Angry, H(0xFFC300), c, 12, lw);
        MP::eye(cr, -1, 69, 5.6, EyeStyle::Angry, H(0xFFC300), c, -12, lw);
    });
    d.slot("mouth", "mouth",
           [=](cairo_t* cr) { MP::openMouth(cr, 13, 56, 16, 5, 2, false, true, lw * 0.9); });
    d.slot("arm_front", "arm_front", [=](cairo_t* cr) {
        limb(cr, 22, 40, 30, 27, 8, c, lw);
        MP::claw(cr, 31, 24, 3.5, 10, lw);
    });
    return d;
}

// ---- level 9: blaze crab -------------------------------------------------------------------
MonsterDesign crab() {
    MonsterDesign d;
    d.lineWidth = 2.2;
    const double lw = d.lineWidth;
    const Rgba c = H(0xFF4D4D);
    const Rgba belly = H(0xFFC2B4);
    d.bone("root", "", 0, 0);
    d.bone("body", "root", 0, 14);
    d.bone("head", "body", 8, 46);
    d.bone("eyes", "head", 10, 74);
    d.bone("mouth", "head", 26, 34);
    d.bone("leg_back", "root", -26, 24);
    d.bone("leg_front", "root", 24, 24);
    d.bone("arm_back", "body", -30, 38);
    d.bone("arm_front", "body", 34, 36);
    // One callback draws three legs, so they swing together about a single bone. For s = 1 the
    // hips are at (20, 24), (28, 22) and (36, 20), the knees at (30, 12), (38, 11) and (46, 10),
    // and the tips at x = 34, 42 and 50 with y = 1. The shell is added later and covers the hips.
    auto legsDraw = [=](double s, const Rgba& col) {
        return [=](cairo_t* cr) {
            for (int i = 0; i < 3; ++i) {
                const double x = s * (20 + i * 8);
                limb(cr, x, 24 - i * 2, x + s * 10, 12 - i, 5, col, lw * 0.8);
                limb(cr, x + s * 10, 12 - i, x + s * 14, 1, 4, col, lw * 0.8);
            }
        };
    };
    // The arm runs from (sx, sy) to (ex, ey), and the pincer is placed just past its end. Pincer
    // coordinates are multiples of size, and s flips both the x values and the turn, so the far
    // claw is a smaller mirror image of the near one.
    auto clawDraw = [=](double s, double sx, double sy, double ex, double ey, double size,
                        const Rgba& col) {
        return [=](cairo_t* cr) {
            limb(cr, sx, sy, ex, ey, 8, col, lw);
            cairo_save(cr);
            // For the near claw, with its end at (52, 50) and size 16, the pincer's origin lands
            // at (55.2, 59.6). The turn is in radians, about 17 degrees, unlike the degrees that
            // rotatedBlob takes.
            cairo_translate(cr, ex + s * size * 0.2, ey + size * 0.6);
            cairo_rotate(cr, -s * 0.3);
            cairo_move_to(cr, 0, -size * 0.7);
            cairo_curve_to(cr, -s * size * 1.1, -size * 0.6, -s * size * 1.0, size * 0.9, 0,
                           size * 1.0);
            // This curve drops from the tall finger's tip at (0, size) into the notch between the
            // fingers, and the next one leaves the notch to shape the shorter finger.
            cairo_curve_to(cr, s * size * 0.3, size * 0.5, s * size * 0.1, size * 0.2,
                           -s * size * 0.15, size * 0.1);
            cairo_curve_to(cr, s * size * 0.5, size * 0.1, s * size * 0.9, size * 0.0,
                           s * size * 0.8, -size * 0.3);
            cairo_curve_to(cr, s * size * 0.7, -size * 0.8, s * size * 0.2, -size * 0.8, 0,
                           -size * 0.7);
            cairo_close_path(cr);
            cairo_restore(cr);
            P::shade(cr, col, ol(col), lw);
        };
    };
    d.slot("leg_back", "leg_back", legsDraw(-1, P::darker(c, 0.15)));
    d.slot("arm_back", "arm_back", clawDraw(-1, -30, 38, -44, 52, 13, P::darker(c, 0.12)));
    d.slot("leg_front", "leg_front", legsDraw(1, P::darker(c, 0.05)));
    d.slot("head", "head", [=](cairo_t* cr) {
        // The head slot holds just the eye stalks. They start at y = 46, below the shell's top
        // edge at y = 56, and the body slot follows so that the shell covers their lower ends. The
        // eyes are centred slightly above the stalk tops at y = 70.
        limb(cr, 0, 46, -2, 70, 4, c, lw * 0.8);
        limb(cr, 18, 46, 22, 70, 4, c, lw * 0.8);
    });
    d.slot("body", "body", [=](cairo_t* cr) {
        cairo_move_to(cr, -44, 30);
        cairo_curve_to(cr, -44, 52, -20, 56, 2, 56);
        cairo_curve_to(cr, 24, 56, 48, 52, 46, 30);
        cairo_curve_to(cr, 44, 14, 20, 12, 0, 12);
        cairo_curve_to(cr, -20, 12, -44, 14, -44, 30);
        cairo_close_path(cr);
        P::shade(cr, c, ol(c), lw);
        P::ellipse(cr, 4, 22, 26, 7);
        P::shade(cr, belly, belly, 0);
        for (int i = 0; i < 4; ++i) {
            // The remainder i % 2 lifts every second spot by 3, giving heights 44, 47, 44 and 47
            // in a zigzag.
            P::ellipse(cr, -24 + i * 12, 44 + (i % 2) * 3, 2.6, 2);
            P::fill(cr, P::lighter(c, 0.35));
        }
        P::gloss(cr, -18, 48, 12, 4, 0.5);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        MP::eye(cr, 23, 74, 7, EyeStyle::Angry, H(0x2A1638), c, 14, lw);
        MP::eye(cr, -3, 74, 6.2, EyeStyle::Angry, H(0x2A1638), c, -14, lw);
    });
    d.slot("mouth", "mouth",
           [=](cairo_t* cr) { MP::openMouth(cr, 26, 36, 16, 5, 2, false, false, lw * 0.9); });
    d.slot("arm_front", "arm_front", clawDraw(1, 34, 36, 52, 50, 16, c));
    return d;
}

// ---- level 10: bog crocodile ---------------------------------------------------------------
MonsterDesign croc() {
    MonsterDesign d;
    d.quadruped = true;
    d.lineWidth = 2.2;
    const double lw = d.lineWidth;
    const Rgba c = H(0x3FA34D);
    const Rgba belly = H(0xDDEB9F);
    const Rgba spike = H(0x2A7A3A);
    d.bone("root", "", 0, 0);
    d.bone("body", "root", -6, 16);
    d.bone("head", "body", 26, 38);
    d.bone("eyes", "head", 34, 60);
    d.bone("mouth", "head", 30, 38);
    d.bone("tail", "body", -40, 34);
    d.bone("leg_back", "root", -28, 24);
    d.bone("arm_back", "root", 14, 24);
    d.bone("leg_front", "root", -20, 22);
    d.bone("arm_front", "root", 22, 22);
    // The foot is centred at x + 6 with a half-width of 8, so its front edge is at x + 14, where
    // the claw is placed. Changing the foot's size or position means moving the claw as well.
    auto legDraw = [=](double x, const Rgba& col) {
        return [=](cairo_t* cr) {
            limb(cr, x, 24, x + 3, 6, 11, col, lw);
            foot(cr, x + 6, 4, 8, 4, col, lw);
            MP::claw(cr, x + 14, 3, 3, 90, lw);
        };
    };
    d.slot("tail", "tail", [=](cairo_t* cr) {
        cairo_move_to(cr, -36, 44);
        cairo_curve_to(cr, -52, 42, -58, 30, -68, 20);
        cairo_curve_to(cr, -56, 20, -48, 20, -36, 22);
        cairo_close_path(cr);
        P::shade(cr, c, ol(c), lw);
        // The spikes follow the tail downwards and shrink: their bases step from (-41, 41) to
        // (-62, 26) while the height 7 - i falls from 7 to 4.
        for (int i = 0; i < 4; ++i) {
            const double x = -41 - i * 7;
            const double y = 41 - i * 5;
            poly(cr, {{x - 3.5, y - 1}, {x - 1, y + 7 - i}, {x + 3.5, y}});
            P::shade(cr, spike, ol(spike), lw * 0.7);
        }
    });
    d.slot("leg_back", "leg_back", legDraw(-28, P::darker(c, 0.15)));
    d.slot("arm_back", "arm_back", legDraw(14, P::darker(c, 0.15)));
    d.slot("body", "body", [=](cairo_t* cr) {
        // The back spikes come before the body so that it hides their flat bases. At the first
        // spike, x = -30, the back is at about y = 44.8, just above the base at y = 44.
        for (int i = 0; i < 5; ++i) {
            const double x = -30 + i * 11;
            poly(cr, {{x - 4.5, 44}, {x, 54}, {x + 4.5, 44}});
            P::shade(cr, spike, ol(spike), lw * 0.7);
        }
        blob(cr, -6, 32, 40, 16, c, lw);
        P::ellipse(cr, 0, 23, 28, 6);
        P::shade(cr, belly, belly, 0);
        for (int i = 0; i < 4; ++i) {
            P::ellipse(cr, -26 + i * 12, 38, 3.2, 2.2);
            P::fill(cr, P::darker(c, 0.2));
        }
    });
    d.slot("leg_front", "leg_front", legDraw(-20, c));
    d.slot("arm_front", "arm_front", legDraw(22, c));
    // The jaw is added ahead of the head, unlike the mouths of the other designs, so that the
    // upper jaw overlaps it. The lower teeth point up from y = 39.5 to y = 45, into the area the
    // head covers.
    d.slot("mouth", "mouth", [=](cairo_t* cr) {
        // lower jaw, hinged under the eyes so the bite can open
        cairo_move_to(cr, 24, 38);
        cairo_curve_to(cr, 40, 28, 60, 28, 74, 34);
        cairo_curve_to(cr, 74, 38, 60, 40, 24, 42);
        cairo_close_path(cr);
        P::shade(cr, belly, ol(c), lw);
        for (int i = 0; i < 6; ++i) {
            const double x = 34 + i * 6.5;
            poly(cr, {{x - 2, 39.5}, {x, 45}, {x + 2, 39.5}});
            P::flat(cr, H(0xFFFDF5), H(0x2A1638), lw * 0.4);
        }
    });
    d.slot("head", "head", [=](cairo_t* cr) {
        cairo_move_to(cr, 16, 40);
        cairo_curve_to(cr, 16, 58, 36, 60, 50, 52);
        cairo_curve_to(cr, 62, 48, 76, 48, 78, 42);
        cairo_curve_to(cr, 78, 38, 70, 38, 64, 39);
        cairo_curve_to(cr, 48, 40, 30, 40, 16, 40);
        cairo_close_path(cr);
        P::shade(cr, c, ol(c), lw);
        // The upper teeth point down from y = 40.5 to y = 35.5, over the lower jaw. They begin at
        // x = 40 with a spacing of 7, while the lower ones begin at x = 34 with 6.5, so the rows
        // do not line up.
        for (int i = 0; i < 5; ++i) {
            const double x = 40 + i * 7;
            poly(cr, {{x - 2, 40.5}, {x, 35.5}, {x + 2, 40.5}});
            P::flat(cr, H(0xFFFDF5), H(0x2A1638), lw * 0.4);
        }
        P::ellipse(cr, 72, 46, 2, 1.4);
        P::fill(cr, H(0x2A1638));
        blob(cr, 28, 58, 9, 7, c, lw);
        blob(cr, 40, 57, 10, 8, c, lw);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        MP::eye(cr, 41, 59, 5.8, EyeStyle::Slit, H(0xFFD000), c, 12, lw);
        MP::eye(cr, 28, 60, 4.8, EyeStyle::Slit, H(0xFFD000), c, -12, lw);
    });
    return d;
}

// ---- level 11: iron bull -------------------------------------------------------------------
MonsterDesign bull() {
    MonsterDesign d;
    d.lineWidth = 2.1;
    const double lw = d.lineWidth;
    const Rgba c = H(0xF3EFEA);
    const Rgba patch = H(0x3A3346);
    const Rgba horn = H(0xFFEFC2);
    const Rgba muzzle = H(0xFF9EB3);
    const Rgba hoof = H(0x4A3A45);
    biped(d, 20, 6, 66, 12, 88, 26, 70);
    d.bone("tail", "body", -32, 40);
    d.bone("leg_back", "root", -14, 26);
    d.bone("leg_front", "root", 14, 26);
    d.bone("arm_back", "body", -30, 62);
    d.bone("arm_front", "body", 32, 60);
    auto legDraw = [=](double x, const Rgba& col) {
        return [=](cairo_t* cr) {
            limb(cr, x, 26, x + 1, 8, 17, col, lw);
            P::roundRect(cr, x - 9, 0, 19, 9, 4);
            P::shade(cr, hoof, ol(hoof), lw);
        };
    };
    // The hoof is centred 4 below the end of the arm, so it covers the end: the near arm stops at
    // (44, 32) and its hoof is at (44, 28).
    auto armDraw = [=](double x0, double y0, double x1, double y1, const Rgba& col) {
        return [=](cairo_t* cr) {
            limb(cr, x0, y0, x1, y1, 17, col, lw);
            blob(cr, x1, y1 - 4, 10, 9, hoof, lw);
        };
    };
    d.slot("tail", "tail", [=](cairo_t* cr) {
        cairo_move_to(cr, -30, 40);
        cairo_curve_to(cr, -44, 38, -46, 28, -50, 20);
        P::stroke(cr, ol(c), lw * 3);
        cairo_move_to(cr, -30, 40);
        cairo_curve_to(cr, -44, 38, -46, 28, -50, 20);
        P::stroke(cr, c, lw * 1.4);
        rotatedBlob(cr, -51, 16, 4, 7, 10, patch, lw * 0.7);
    });
    d.slot("leg_back", "leg_back", legDraw(-14, P::darker(c, 0.14)));
    d.slot("arm_back", "arm_back", armDraw(-30, 62, -40, 32, P::darker(c, 0.14)));
    d.slot("body", "body", [=](cairo_t* cr) {
        cairo_move_to(cr, -34, 66);
        cairo_curve_to(cr, -44, 46, -30, 20, 0, 20);
        cairo_curve_to(cr, 30, 20, 44, 46, 36, 66);
        cairo_curve_to(cr, 26, 78, -24, 78, -34, 66);
        cairo_close_path(cr);
        P::shade(cr, c, ol(c), lw);
        // The hide patches must stop at the edge of the body, so its outline is traced a second
        // time as a clip. At y = 50 the edge is near x = -37, while the left patch reaches about
        // -38.5. Any change to the body's curve has to be made in both copies.
        cairo_save(cr);
        cairo_move_to(cr, -34, 66);
        cairo_curve_to(cr, -44, 46, -30, 20, 0, 20);
        cairo_curve_to(cr, 30, 20, 44, 46, 36, 66);
        cairo_curve_to(cr, 26, 78, -24, 78, -34, 66);
        cairo_close_path(cr);
        cairo_clip(cr);
        rotatedBlob(cr, -26, 50, 12, 16, 20, patch, 0);
        rotatedBlob(cr, 22, 30, 10, 8, -10, patch, 0);
        // A cairo clip can only shrink until the saved state is restored, so this has to happen
        // before the belt is drawn. The belt runs from x = -36 to 36, wider than the body at that
        // height, and would otherwise be cut off.
        cairo_restore(cr);
        // belt
        P::roundRect(cr, -36, 26, 72, 8, 3);
        P::shade(cr, H(0x8C4A2F), ol(H(0x8C4A2F)), lw * 0.8);
        P::roundRect(cr, 4, 24.5, 11, 11, 2);
        P::shade(cr, H(0xFFC93C), ol(H(0xFFC93C)), lw * 0.8);
    });
    d.slot("leg_front", "leg_front", legDraw(14, c));
    d.slot("head", "head", [=](cairo_t* cr) {
        cairo_move_to(cr, -6, 90);
        cairo_curve_to(cr, -22, 92, -30, 100, -28, 112);
        cairo_curve_to(cr, -20, 102, -12, 98, -4, 98);
        cairo_close_path(cr);
        P::shade(cr, horn, ol(horn), lw);
        cairo_move_to(cr, 22, 94);
        cairo_curve_to(cr, 36, 96, 44, 104, 44, 116);
        cairo_curve_to(cr, 36, 106, 28, 102, 18, 102);
        cairo_close_path(cr);
        P::shade(cr, horn, ol(horn), lw);
        // The head covers the inner ends of both horns. The patch, muzzle and nose ring follow in
        // that order, each lying on what came before.
        blob(cr, 10, 84, 21, 19, c, lw);
        rotatedBlob(cr, 2, 96, 8, 5, -20, patch, 0);
        P::ellipse(cr, 26, 74, 13, 9);
        P::shade(cr, muzzle, ol(muzzle), lw);
        P::ellipse(cr, 24, 77, 2, 1.5);
        P::fill(cr, H(0x6A2A3A));
        P::ellipse(cr, 32, 77, 2, 1.5);
        P::fill(cr, H(0x6A2A3A));
        cairo_arc(cr, 28, 71, 4.5, M_PI * 0.15, M_PI * 0.85);
        P::stroke(cr, ol(H(0xFFC93C)), lw * 2.2);
        cairo_arc(cr, 28, 71, 4.5, M_PI * 0.15, M_PI * 0.85);
        P::stroke(cr, H(0xFFC93C), lw * 1.1);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        MP::eye(cr, 18, 88, 5.2, EyeStyle::Angry, H(0xE63946), c, 18, lw);
        MP::eye(cr, 5, 89, 4.4, EyeStyle::Angry, H(0xE63946), c, -18, lw);
    });
    d.slot("mouth", "mouth", [=](cairo_t* cr) {
        cairo_move_to(cr, 20, 68.5);
        cairo_curve_to(cr, 24, 70, 30, 70, 35, 68);
        P::stroke(cr, H(0x2A1638), lw);
    });
    d.slot("arm_front", "arm_front", armDraw(32, 60, 44, 32, c));
    return d;
}

// ---- level 12: frost yeti ------------------------------------------------------------------
MonsterDesign yeti() {
    MonsterDesign d;
    d.lineWidth = 2.0;
    const double lw = d.lineWidth;
    const Rgba c = H(0xD4F1FF);
    const Rgba face = H(0x5FA8F0);
    const Rgba horn = H(0x34507A);
    const Rgba ice = H(0x9BE7FF);
    biped(d, 18, 4, 72, 14, 90, 20, 77);
    d.bone("leg_back", "root", -16, 24);
    d.bone("leg_front", "root", 16, 24);
    d.bone("arm_back", "body", -32, 68);
    d.bone("arm_front", "body", 34, 66);
    // The toe claws are stacked in a short column at the front of the foot, at heights 7, 4 and 1,
    // each shifted 0.5 further forward than the one above.
    auto legDraw = [=](double x, const Rgba& col) {
        return [=](cairo_t* cr) {
            limb(cr, x, 24, x + 1, 8, 19, col, lw);
            blob(cr, x + 5, 5, 13, 6, col, lw);
            for (int i = 0; i < 3; ++i) MP::claw(cr, x + 12 + i * 0.5, 7 - i * 3, 3, 95, lw);
        };
    };
    // A fluffy fist covers the end of the arm, and three claws fan out below it: for the near arm,
    // ending at (50, 24), they are at x = 44, 50 and 56 with y = 17. The factor i - 1 gives angles
    // of -14, 0 and 14, so the middle claw stays straight.
    auto armDraw = [=](double x0, double y0, double x1, double y1, const Rgba& col) {
        return [=](cairo_t* cr) {
            limb(cr, x0, y0, x1, y1, 20, col, lw);
            MP::cloud(cr, x1, y1 - 2, 8, 7, 6, 5, col, ol(col), lw);
            for (int i = 0; i < 3; ++i) {
                MP::claw(cr, x1 - 6 + i * 6, y1 - 7, 5, (i - 1) * 14, lw);
            }
        };
    };
    d.slot("leg_back", "leg_back", legDraw(-16, P::darker(c, 0.16)));
    d.slot("arm_back", "arm_back", armDraw(-32, 68, -46, 26, P::darker(c, 0.16)));
    d.slot("body", "body", [=](cairo_t* cr) {
        MP::cloud(cr, 0, 48, 34, 30, 14, 8, c, ol(c), lw);
        P::ellipse(cr, 8, 42, 18, 20);
        P::shade(cr, P::lighter(c, 0.5), P::lighter(c, 0.5), 0);
        // ice shards on the shoulders
        poly(cr, {{-30, 72}, {-26, 90}, {-20, 74}});
        P::shade(cr, ice, ol(ice), lw * 0.8);
        poly(cr, {{-22, 76}, {-16, 94}, {-12, 76}});
        P::shade(cr, ice, ol(ice), lw * 0.8);
    });
    d.slot("leg_front", "leg_front", legDraw(16, c));
    d.slot("head", "head", [=](cairo_t* cr) {
        cairo_move_to(cr, -8, 100);
        cairo_curve_to(cr, -26, 104, -30, 92, -22, 84);
        cairo_curve_to(cr, -16, 90, -20, 96, -8, 94);
        cairo_close_path(cr);
        P::shade(cr, horn, ol(horn), lw);
        cairo_move_to(cr, 18, 102);
        cairo_curve_to(cr, 30, 112, 42, 106, 40, 94);
        cairo_curve_to(cr, 36, 100, 28, 102, 22, 96);
        cairo_close_path(cr);
        P::shade(cr, horn, ol(horn), lw);
        // The fur goes over the inner ends of the horns, and the bare face then goes over the fur.
        // The eyes are given the face colour for that reason.
        MP::cloud(cr, 6, 88, 20, 16, 10, 6, c, ol(c), lw);
        P::ellipse(cr, 16, 84, 15, 12);
        P::shade(cr, face, ol(face), lw);
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        MP::eye(cr, 22, 89, 4.8, EyeStyle::Glow, H(0xFF5A36), face, 20, lw);
        MP::eye(cr, 10, 90, 4.2, EyeStyle::Glow, H(0xFF5A36), face, -20, lw);
    });
    d.slot("mouth", "mouth", [=](cairo_t* cr) {
        MP::openMouth(cr, 19, 80, 16, 6, 0, true, true, lw * 0.9);
        // The tusks are painted after the open mouth so they stand in front of it. Their bases are
        // near y = 74 and their tips at y = 82, so they point upwards.
        poly(cr, {{11, 74}, {13, 82}, {15, 75}});
        P::flat(cr, H(0xFFFDF5), H(0x2A1638), lw * 0.5);
        poly(cr, {{23, 74}, {25, 82}, {27, 74.5}});
        P::flat(cr, H(0xFFFDF5), H(0x2A1638), lw * 0.5);
    });
    d.slot("arm_front", "arm_front", armDraw(34, 66, 50, 24, c));
    return d;
}

// ---- level 13: inferno dragon king ---------------------------------------------------------
MonsterDesign dragon() {
    MonsterDesign d;
    d.lineWidth = 2.0;
    const double lw = d.lineWidth;
    const Rgba c = H(0xD7263D);
    const Rgba belly = H(0xFFC857);
    const Rgba wingC = H(0x7A1F4A);
    const Rgba horn = H(0x3A2434);
    const Rgba gold = H(0xFFD23F);
    biped(d, 18, 6, 70, 18, 92, 32, 80);
    d.bone("wing_back", "body", -12, 66);
    d.bone("wing_front", "body", 4, 68);
    d.bone("tail", "body", -24, 32);
    d.bone("leg_back", "root", -14, 24);
    d.bone("leg_front", "root", 14, 24);
    d.bone("arm_back", "body", -22, 60);
    d.bone("arm_front", "body", 26, 58);
    auto wingDraw = [=](double s, double x, const Rgba& col) {
        return [=](cairo_t* cr) {
            cairo_move_to(cr, x, 70);
            cairo_line_to(cr, x + s * 30, 106);
            cairo_line_to(cr, x + s * 58, 112);
            cairo_curve_to(cr, x + s * 54, 100, x + s * 56, 88, x + s * 60, 76);
            cairo_curve_to(cr, x + s * 50, 80, x + s * 46, 72, x + s * 44, 64);
            cairo_curve_to(cr, x + s * 34, 68, x + s * 30, 60, x + s * 28, 52);
            cairo_curve_to(cr, x + s * 18, 58, x + s * 8, 58, x, 58);
            cairo_close_path(cr);
            P::shade(cr, col, ol(col), lw);
            // Three wing bones spread from the joint at (x + 30s, 106) to the corners where the
            // curves of the trailing edge meet. Each begins with its own move so that one stroke
            // draws separate lines. If a corner of the outline moves, its bone end must move with
            // it.
            cairo_move_to(cr, x + s * 30, 106);
            cairo_line_to(cr, x + s * 44, 64);
            cairo_move_to(cr, x + s * 30, 106);
            cairo_line_to(cr, x + s * 28, 52);
            cairo_move_to(cr, x + s * 30, 106);
            cairo_line_to(cr, x + s * 60, 76);
            P::stroke(cr, ol(col), lw * 0.8);
        };
    };
    auto legDraw = [=](double x, const Rgba& col) {
        return [=](cairo_t* cr) {
            limb(cr, x, 24, x + 2, 8, 18, col, lw);
            blob(cr, x + 6, 5, 12, 5.5, col, lw);
            for (int i = 0; i < 3; ++i) MP::claw(cr, x + 14, 8 - i * 3, 3, 95, lw);
        };
    };
    auto armDraw = [=](double x0, double y0, double x1, double y1, const Rgba& col) {
        return [=](cairo_t* cr) {
            limb(cr, x0, y0, x1, y1, 13, col, lw);
            for (int i = 0; i < 3; ++i) MP::claw(cr, x1 - 4 + i * 4, y1 - 5, 4.5, (i - 1) * 14, lw);
        };
    };
    d.slot("wing_back", "wing_back", wingDraw(-1, -12, wingC));
    d.slot("tail", "tail", [=](cairo_t* cr) {
        cairo_move_to(cr, -20, 40);
        cairo_curve_to(cr, -44, 36, -56, 18, -78, 14);
        cairo_curve_to(cr, -56, 10, -40, 18, -18, 22);
        cairo_close_path(cr);
        P::shade(cr, c, ol(c), lw);
        poly(cr, {{-74, 6}, {-90, 14}, {-74, 22}, {-78, 14}});
        P::shade(cr, horn, ol(horn), lw * 0.8);
        // The spikes are placed at (-32, 36), (-45, 30) and (-58, 24), following the slope of the
        // tail, and each rises 8 above its own y.
        for (int i = 0; i < 3; ++i) {
            const double x = -32 - i * 13;
            const double y = 36 - i * 6;
            poly(cr, {{x - 4, y}, {x - 1, y + 8}, {x + 4, y + 1}});
            P::shade(cr, horn, ol(horn), lw * 0.6);
        }
    });
    d.slot("leg_back", "leg_back", legDraw(-14, P::darker(c, 0.16)));
    d.slot("arm_back", "arm_back", armDraw(-22, 60, -32, 36, P::darker(c, 0.16)));
    d.slot("body", "body", [=](cairo_t* cr) {
        blob(cr, 0, 46, 29, 32, c, lw);
        cairo_save(cr);
        P::ellipse(cr, 8, 42, 17, 26);
        // The preserving form of clip keeps the ellipse as the current path, so the same outline
        // limits the later strokes and is also filled by the next call. A plain cairo_clip would
        // use the path up and leave nothing to shade.
        cairo_clip_preserve(cr);
        P::shade(cr, belly, belly, 0);
        // Belly plates are straight lines at y = 24, 33, 42, 51 and 60. They run from x = -12 to
        // 28, past the ellipse's span of -9 to 25, and the clip trims them to its curve.
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, -12, 24 + i * 9);
            cairo_line_to(cr, 28, 24 + i * 9);
            P::stroke(cr, ol(belly), lw * 0.6);
        }
        cairo_restore(cr);
    });
    // The near wing is added after the body and overlaps it, unlike the imp's. It still comes
    // before the near leg, head and near arm, so they stay in front.
    d.slot("wing_front", "wing_front", wingDraw(1, 4, P::lighter(wingC, 0.12)));
    d.slot("leg_front", "leg_front", legDraw(14, c));
    d.slot("head", "head", [=](cairo_t* cr) {
        cairo_move_to(cr, -4, 96);
        cairo_curve_to(cr, -16, 100, -24, 108, -28, 116);
        cairo_curve_to(cr, -16, 112, -8, 106, 2, 102);
        cairo_close_path(cr);
        P::shade(cr, horn, ol(horn), lw);
        cairo_move_to(cr, -8, 84);
        cairo_curve_to(cr, -10, 100, 10, 104, 20, 100);
        cairo_curve_to(cr, 30, 98, 38, 92, 46, 88);
        cairo_curve_to(cr, 50, 84, 48, 78, 42, 77);
        cairo_curve_to(cr, 26, 76, 4, 72, -8, 84);
        cairo_close_path(cr);
        P::shade(cr, c, ol(c), lw);
        P::ellipse(cr, 43, 85, 1.8, 1.3);
        P::fill(cr, H(0x2A1638));
        // crown
        poly(cr, {{0, 100}, {-2, 114}, {4, 108}, {8, 118}, {12, 108}, {18, 114}, {16, 99}});
        P::shade(cr, gold, ol(gold), lw);
        P::ellipse(cr, 8, 104, 2.4, 2.4);
        P::fill(cr, H(0x3EC1FF));
    });
    d.slot("eyes", "eyes", [=](cairo_t* cr) {
        MP::eye(cr, 24, 92, 5, EyeStyle::Glow, H(0xFF8C00), c, 22, lw);
        MP::eye(cr, 12, 93, 4.2, EyeStyle::Glow, H(0xFF8C00), c, -22, lw);
    });
    d.slot("mouth", "mouth",
           [=](cairo_t* cr) { MP::openMouth(cr, 33, 80, 20, 6, 2, true, false, lw * 0.9); });
    d.slot("arm_front", "arm_front", armDraw(26, 58, 38, 36, c));
    return d;
}

// The drawing of each ladder rung, lowest first.
using DesignFunction = MonsterDesign (*)();
// The order is the mapping: the entry at index level - 1 is the drawing for that level, so jelly
// is level 1 and dragon level 13. Moving an entry gives other levels a different monster.
constexpr DesignFunction kDesigns[] = {jelly, bunny, chick, fox,  sheep, frog,  shark,
                                       imp,   crab,  croc,  bull, yeti,  dragon};
// Stops the build when a kind is added or removed without its drawing. It checks the number of
// entries but cannot notice two that were swapped.
static_assert(std::size(kDesigns) == assets::kMonsterKinds, "one drawing per ladder rung");

}  // namespace

MonsterDesign MonsterCatalog::design(int level) {
    // Off the ladder: the top kind's drawing.
    const bool onLadder = level >= 1 && level <= assets::kMonsterKinds;
    // Level 1 reads index 0 and level 13 reads index 12, while 0, negative values and 14 upwards
    // also read index 12, so the index stays inside the table. The chosen builder runs on every
    // call and returns a new design.
    return kDesigns[onLadder ? level - 1 : assets::kMonsterKinds - 1]();
}

}  // namespace devour::art
