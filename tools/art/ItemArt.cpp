/*
 * Paints the sprites for items, effects and the boss banner, and defines the three skeletons that
 * animate a part of them. Each sprite is drawn in pixels with y down on a canvas of its own and
 * handed to the library under a name. The skeletons work in world units with y up and refer to
 * sprites by those names alone, so renaming one means changing both places. Their slots start out
 * invisible, and an animation shows just the pieces it gives a colour track.
 */
#include "tools/art/ItemArt.h"

#include <cmath>
#include <memory>

#include "content/AssetNames.h"
#include "tools/art/MonsterParts.h"
#include "tools/art/Painter.h"

namespace devour::art {
namespace {

using P = Painter;
using Ptr = std::shared_ptr<Canvas>;
const Rgba kInk = P::hex(0x2A1638);

Ptr canvas(int w, int h) {
    return std::make_shared<Canvas>(w, h);
}

// Fills the current path, which the caller has to build first, with a gradient that is round in
// the current coordinates. Past r the outer colour continues, so an outer alpha of 0 leaves
// nothing visible there.
void radial(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
    cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(pat, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(pat, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

void appleShape(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy - 0.36 * s);
    cairo_curve_to(cr, cx - 0.18 * s, cy - 0.5 * s, cx - 0.52 * s, cy - 0.42 * s, cx - 0.5 * s,
                   cy - 0.02 * s);
    cairo_curve_to(cr, cx - 0.48 * s, cy + 0.36 * s, cx - 0.2 * s, cy + 0.52 * s, cx,
                   cy + 0.42 * s);
    cairo_curve_to(cr, cx + 0.2 * s, cy + 0.52 * s, cx + 0.48 * s, cy + 0.36 * s, cx + 0.5 * s,
                   cy - 0.02 * s);
    cairo_curve_to(cr, cx + 0.52 * s, cy - 0.42 * s, cx + 0.18 * s, cy - 0.5 * s, cx,
                   cy - 0.36 * s);
    cairo_close_path(cr);
}

}  // namespace

// Painted back to front: stem, leaf, fruit, highlight. The fruit comes after the stem and leaf so
// that it hides the stem's foot and the leaf's inner end. All measures scale with s, and the stem
// reaches 0.6 s above cy.
void ItemArt::drawApple(cairo_t* cr, double cx, double cy, double s) {
    const double lw = s * 0.045;
    cairo_move_to(cr, cx, cy - 0.34 * s);
    cairo_curve_to(cr, cx + 0.02 * s, cy - 0.48 * s, cx + 0.06 * s, cy - 0.56 * s, cx + 0.1 * s,
                   cy - 0.6 * s);
    P::stroke(cr, kInk, lw * 2.4);
    cairo_move_to(cr, cx, cy - 0.34 * s);
    cairo_curve_to(cr, cx + 0.02 * s, cy - 0.48 * s, cx + 0.06 * s, cy - 0.56 * s, cx + 0.1 * s,
                   cy - 0.6 * s);
    // The same curve again, thinner, leaves the dark stroke showing as an outline. At s = 100 the
    // widths are 10.8 and 4.95, so about 3 pixels remain on either side.
    P::stroke(cr, P::hex(0x8B5A2B), lw * 1.1);
    cairo_save(cr);
    cairo_translate(cr, cx + 0.2 * s, cy - 0.5 * s);
    cairo_rotate(cr, -0.5);
    P::ellipse(cr, 0, 0, 0.17 * s, 0.08 * s);
    // cairo keeps the path across a restore, so the tilted leaf is still there to be painted while
    // its outline width is no longer affected by the rotation.
    cairo_restore(cr);
    P::shade(cr, P::hex(0x5FD35B), P::darker(P::hex(0x5FD35B), 0.6), lw);
    appleShape(cr, cx, cy, s);
    P::shade(cr, P::hex(0xFF3B4E), P::darker(P::hex(0xFF3B4E), 0.6), lw);
    P::gloss(cr, cx - 0.2 * s, cy - 0.16 * s, 0.1 * s, 0.14 * s, 0.85);
}

void ItemArt::addSprites(SpriteLibrary& sprites) {
    const std::string A = "world";
    // Everything added below goes into this one atlas, so at 200 pixels per unit the canvas size
    // fixes the size in the world: the 84 pixel star is 0.42 units wide.
    sprites.setPixelsPerUnit(A, 200);
    {  // ground shadow, 1 x 0.3 units
        auto c = canvas(200, 60);
        cairo_save(c->cr());
        cairo_translate(c->cr(), 100, 30);
        cairo_scale(c->cr(), 1, 0.3);
        cairo_arc(c->cr(), 0, 0, 98, 0, 2 * M_PI);
        // The squashed circle is already stored in the path, so undoing the scale doesn't change
        // its shape. It does let the gradient that follows be given in plain pixels.
        cairo_restore(c->cr());
        radial(c->cr(), 100, 30, 98, P::hex(0x1A1030, 0.42), P::hex(0x1A1030, 0.0));
        sprites.add(A, "Model/shadow", c);
    }
    {  // the glow ring under the player, 1.2 x 0.45 units
        auto c = canvas(240, 90);
        cairo_t* cr = c->cr();
        // From the widest ring inwards, opacity rises from 0.05 at i = 6 to 0.30 at i = 1. The
        // strokes overlap, so the glow gathers towards the solid ring drawn afterwards.
        for (int i = 6; i >= 1; --i) {
            P::ellipse(cr, 120, 45, 100 + i * 2.5, 34 + i * 1.6);
            P::stroke(cr, P::hex(0xFFE45C, 0.05 * (7 - i)), 6);
        }
        P::ellipse(cr, 120, 45, 100, 34);
        P::stroke(cr, P::hex(0xFFF6B0), 6);
        P::ellipse(cr, 120, 45, 96, 31);
        cairo_set_source_rgba(cr, 1, 0.9, 0.35, 0.22);
        cairo_fill(cr);
        sprites.add(A, "Model/glow_ring", c);
    }
    {  // hit-point bar back plate, 0.75 x 0.25 units, room for three pips
        auto c = canvas(150, 50);
        // A radius of 21 is half the height, which makes the ends fully round. The 4 pixel inset
        // leaves room for the outer half of the outline.
        P::roundRect(c->cr(), 4, 4, 142, 42, 21);
        P::flat(c->cr(), P::hex(0x2B1F47, 0.78), P::hex(0xFFFFFF, 0.9), 3.5);
        sprites.add(A, "Model/hp_bar_bg", c);
    }
    {  // one hit point: a heart, 0.19 units
        auto c = canvas(38, 36);
        cairo_t* cr = c->cr();
        // Runs from the tip at the bottom up the left side to the notch at (19, 10), then back
        // down as a mirror image about x = 19.
        cairo_move_to(cr, 19, 32);
        cairo_curve_to(cr, 4, 22, 1, 14, 4, 9);
        cairo_curve_to(cr, 7, 3, 16, 2, 19, 10);
        cairo_curve_to(cr, 22, 2, 31, 3, 34, 9);
        cairo_curve_to(cr, 37, 14, 34, 22, 19, 32);
        cairo_close_path(cr);
        P::shade(cr, P::hex(0xFF3D6E), P::hex(0x7A0F35), 2.5);
        P::gloss(cr, 11, 11, 4, 3, 0.9);
        sprites.add(A, "Model/hp_pip", c);
    }
    {  // tag behind the "LV n" label, 0.7 x 0.25 units
        auto c = canvas(140, 50);
        P::roundRect(c->cr(), 4, 4, 132, 42, 14);
        P::flat(c->cr(), P::hex(0x3B2A66, 0.85), P::hex(0xFFD84D), 3.5);
        sprites.add(A, "Model/level_tag", c);
    }
    {  // an enemy the player can eat: a smooth green pill with a tick, 0.9 x 0.28 units
        // Both enemy tags use the same canvas size and centre their symbol at x = 29, so one can
        // replace the other without moving anything placed on it. Their outlines differ as well as
        // their colours.
        auto c = canvas(180, 56);
        cairo_t* cr = c->cr();
        P::roundRect(cr, 3, 3, 174, 50, 25);
        P::flat(cr, P::hex(0x1E9E4A, 0.92), P::hex(0xFFFFFF), 3.5);
        P::ellipse(cr, 29, 28, 19, 19);
        P::flat(cr, P::hex(0xFFFFFF), P::hex(0x0F5A2A), 2);
        cairo_move_to(cr, 19, 29);
        cairo_line_to(cr, 26, 36);
        cairo_line_to(cr, 39, 20);
        P::stroke(cr, P::hex(0x1E9E4A), 5);
        sprites.add(A, "Model/tag_edible", c);
    }
    {  // an enemy that hurts: a jagged red plate with a warning sign, 0.9 x 0.28 units
        auto c = canvas(180, 56);
        cairo_t* cr = c->cr();
        const int teeth = 9;
        // Nine teeth share 172 pixels, about 19.1 each, so the first tip is at x = 13.6.
        const double x0 = 4, x1 = 176, step = (x1 - x0) / teeth;
        cairo_move_to(cr, x0, 8);
        for (int i = 0; i < teeth; ++i) {
            cairo_line_to(cr, x0 + step * (i + 0.5), 2);
            cairo_line_to(cr, x0 + step * (i + 1), 8);
        }
        cairo_line_to(cr, x1, 48);
        // Walks back from right to left along the bottom, so that the outline closes without
        // crossing itself.
        for (int i = teeth; i > 0; --i) {
            cairo_line_to(cr, x0 + step * (i - 0.5), 54);
            cairo_line_to(cr, x0 + step * (i - 1), 48);
        }
        cairo_close_path(cr);
        P::flat(cr, P::hex(0xD91E36, 0.95), P::hex(0x3A0510), 3);
        cairo_move_to(cr, 29, 9);
        cairo_line_to(cr, 49, 46);
        cairo_line_to(cr, 9, 46);
        cairo_close_path(cr);
        P::flat(cr, P::hex(0xFFD84D), P::hex(0x3A0510), 2.5);
        cairo_move_to(cr, 29, 20);
        cairo_line_to(cr, 29, 34);
        P::stroke(cr, P::hex(0x3A0510), 5);
        P::ellipse(cr, 29, 41, 2.8, 2.8);
        P::fill(cr, P::hex(0x3A0510));
        sprites.add(A, "Model/tag_danger", c);
    }
    {  // pumpkin head, 1 x 0.9 units; pivot near its bottom so it sits on a head
        auto c = canvas(200, 184);
        cairo_t* cr = c->cr();
        const Rgba orange = P::hex(0xFF8A1F);
        const Rgba ol = P::darker(orange, 0.62);
        cairo_move_to(cr, 100, 34);
        cairo_curve_to(cr, 98, 22, 104, 10, 116, 6);
        P::stroke(cr, ol, 16);
        cairo_move_to(cr, 100, 34);
        cairo_curve_to(cr, 98, 22, 104, 10, 116, 6);
        P::stroke(cr, P::hex(0x6DBE45), 9);
        const double xs[] = {54, 146, 74, 126, 100};
        const double rx[] = {44, 44, 40, 40, 38};
        // Outer lobes first, then the inner pair, then the middle one, which is slightly lighter
        // and overlaps both sides. Their tops reach y = 34, where the stem starts, so they cover
        // its foot.
        for (int i = 0; i < 5; ++i) {
            P::ellipse(cr, xs[i], 104, rx[i], 70);
            P::shade(cr, i == 4 ? P::lighter(orange, 0.08) : orange, ol, 6);
        }
        // carved face, glowing
        auto tri = [&](double x0, double y0, double x1, double y1, double x2, double y2) {
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_line_to(cr, x2, y2);
            cairo_close_path(cr);
        };
        tri(60, 100, 78, 74, 92, 100);
        tri(108, 100, 122, 74, 140, 100);
        cairo_move_to(cr, 52, 122);
        cairo_line_to(cr, 66, 148);
        cairo_line_to(cr, 80, 134);
        cairo_line_to(cr, 92, 150);
        cairo_line_to(cr, 108, 134);
        cairo_line_to(cr, 120, 150);
        cairo_line_to(cr, 134, 134);
        cairo_line_to(cr, 148, 122);
        cairo_curve_to(cr, 120, 132, 80, 132, 52, 122);
        cairo_close_path(cr);
        P::flat(cr, P::hex(0xFFE066), ol, 4);
        // The pivot height counts from the bottom: 0.2 of 184 pixels is about 37 pixels up.
        sprites.add(A, "Item/pumpkin", c, 0.5, 0.2);
    }
    {  // apple parts: 0.5 units across
        auto c = canvas(110, 120);
        // An apple of size 100 is half a unit wide. Its centre is below the canvas middle because
        // the stem reaches 60 pixels up, which leaves 6 pixels at the top.
        drawApple(c->cr(), 55, 66, 100);
        sprites.add(A, "Item/apple", c);
        auto glow = canvas(180, 180);
        P::ellipse(glow->cr(), 90, 90, 86, 86);
        radial(glow->cr(), 90, 90, 86, P::hex(0xFFF3A0, 0.75), P::hex(0xFFD23F, 0.0));
        sprites.add(A, "Item/apple_glow", glow);
        auto shadow = canvas(100, 30);
        cairo_save(shadow->cr());
        cairo_translate(shadow->cr(), 50, 15);
        cairo_scale(shadow->cr(), 1, 0.3);
        cairo_arc(shadow->cr(), 0, 0, 48, 0, 2 * M_PI);
        cairo_restore(shadow->cr());
        radial(shadow->cr(), 50, 15, 48, P::hex(0x1A1030, 0.4), P::hex(0x1A1030, 0.0));
        sprites.add(A, "Item/apple_shadow", shadow);
        auto sparkle = canvas(160, 160);
        cairo_t* cr = sparkle->cr();
        // Rays along the axes are longer and thicker than the diagonal ones. They start 40 pixels
        // out, clear of the star of radius 34 drawn in the middle.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            const double r0 = 40, r1 = i % 2 == 0 ? 76 : 60;
            cairo_move_to(cr, 80 + std::cos(a) * r0, 80 + std::sin(a) * r0);
            cairo_line_to(cr, 80 + std::cos(a) * r1, 80 + std::sin(a) * r1);
            P::stroke(cr, P::hex(0xFFF6C0, 0.95), i % 2 == 0 ? 8 : 5);
        }
        P::star(cr, 80, 80, 34, 12, 4, 0);
        P::flat(cr, P::hex(0xFFFFFF, 0.95), P::hex(0xFFE45C), 3);
        sprites.add(A, "Item/apple_sparkle", sparkle);
    }
    {  // the experience star (0.4 units) and its particle
        auto c = canvas(84, 84);
        P::star(c->cr(), 42, 44, 38, 17, 5, 0);
        P::shade(c->cr(), P::hex(0xFFD23F), P::hex(0xB86B00), 4);
        P::gloss(c->cr(), 34, 34, 8, 6, 0.9);
        sprites.add(A, "FX/star", c);
        auto p = canvas(40, 40);
        P::ellipse(p->cr(), 20, 20, 19, 19);
        // The soft glow goes down first and the sharp four-pointed star on top of it.
        radial(p->cr(), 20, 20, 19, P::hex(0xFFFFFF, 1.0), P::hex(0xFFD23F, 0.0));
        P::star(p->cr(), 20, 20, 18, 4, 4, 0);
        P::fill(p->cr(), P::hex(0xFFFFFF, 0.95));
        sprites.add(A, "FX/star_particle", p);
    }
    {  // trail strip: soft white band, tinted by the trail renderer
        auto c = canvas(256, 64);
        // Opacity varies across the height only, so the strip can be stretched lengthwise without
        // showing a seam.
        cairo_pattern_t* pat = cairo_pattern_create_linear(0, 0, 0, 64);
        cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(pat, 0.5, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(pat, 1, 1, 1, 1, 0);
        cairo_rectangle(c->cr(), 0, 0, 256, 64);
        cairo_set_source(c->cr(), pat);
        cairo_fill(c->cr());
        cairo_pattern_destroy(pat);
        sprites.add(A, "FX/trail", c);
    }
    // Effect pieces.
    {
        auto ring = canvas(200, 200);
        P::ellipse(ring->cr(), 100, 100, 88, 88);
        P::stroke(ring->cr(), P::hex(0xFFFFFF, 0.95), 12);
        P::ellipse(ring->cr(), 100, 100, 80, 80);
        P::stroke(ring->cr(), P::hex(0xFFE45C, 0.7), 6);
        sprites.add(A, "FX/burst_ring", ring);
        auto rays = canvas(240, 240);
        cairo_t* cr = rays->cr();
        // Twelve thin triangles stand on a circle of radius 30, with tips alternately at 116 and
        // 84. The base spans 0.18 radians, about 5 pixels. All go into one path and are painted in
        // one call.
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            const double r1 = i % 2 == 0 ? 116 : 84;
            cairo_move_to(cr, 120 + std::cos(a - 0.09) * 30, 120 + std::sin(a - 0.09) * 30);
            cairo_line_to(cr, 120 + std::cos(a) * r1, 120 + std::sin(a) * r1);
            cairo_line_to(cr, 120 + std::cos(a + 0.09) * 30, 120 + std::sin(a + 0.09) * 30);
            cairo_close_path(cr);
        }
        P::flat(cr, P::hex(0xFFF3B0, 0.95), P::hex(0xFF9F1C, 0.9), 3);
        sprites.add(A, "FX/burst_rays", rays);
        auto spark = canvas(60, 60);
        P::star(spark->cr(), 30, 30, 28, 6, 4, 0);
        P::flat(spark->cr(), P::hex(0xFFFFFF), P::hex(0xFFD23F), 2);
        sprites.add(A, "FX/spark", spark);
        auto arrow = canvas(80, 90);
        // From here cr is pointed at one new canvas after another. A drawing call placed before
        // the switch would still land on the previous sprite.
        cr = arrow->cr();
        cairo_move_to(cr, 40, 6);
        cairo_line_to(cr, 74, 44);
        cairo_line_to(cr, 54, 44);
        cairo_line_to(cr, 54, 84);
        cairo_line_to(cr, 26, 84);
        cairo_line_to(cr, 26, 44);
        cairo_line_to(cr, 6, 44);
        cairo_close_path(cr);
        P::shade(cr, P::hex(0x7CFF6B), P::hex(0x1F7A2E), 5);
        sprites.add(A, "FX/up_arrow", arrow);
        auto pillar = canvas(120, 400);
        cr = pillar->cr();
        cairo_pattern_t* pat = cairo_pattern_create_linear(0, 0, 120, 0);
        cairo_pattern_add_color_stop_rgba(pat, 0, 1, 0.95, 0.6, 0);
        cairo_pattern_add_color_stop_rgba(pat, 0.5, 1, 0.98, 0.8, 0.85);
        cairo_pattern_add_color_stop_rgba(pat, 1, 1, 0.95, 0.6, 0);
        cairo_rectangle(cr, 0, 0, 120, 400);
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
        // fade the top and the bottom
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        // DEST_IN multiplies what is already drawn by the alpha of this gradient, so its black
        // colour doesn't show. At y = 60 the mask is 0.5, which takes the centre line from 0.85 to
        // about 0.43. The operator stays set, so anything painted on this canvas later would act
        // as a mask too.
        pat = cairo_pattern_create_linear(0, 0, 0, 400);
        cairo_pattern_add_color_stop_rgba(pat, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(pat, 0.3, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(pat, 0.85, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(pat, 1, 0, 0, 0, 0);
        cairo_set_source(cr, pat);
        cairo_paint(cr);
        cairo_pattern_destroy(pat);
        // A pivot of 0.15 is 60 pixels above the bottom, just where the lower fade begins, so
        // scaling stretches the pillar mostly upwards.
        sprites.add(A, "FX/light_pillar", pillar, 0.5, 0.15);
        auto bite = canvas(200, 200);
        cr = bite->cr();
        P::star(cr, 100, 100, 92, 52, 9, 10);
        P::flat(cr, P::hex(0xFFFFFF, 0.95), P::hex(0xFF5A7A), 6);
        // chomp marks: two rows of teeth closing
        for (int row = 0; row < 2; ++row) {
            // dir turns the second row over. The upper teeth go from y = 70 down to tips at 92,
            // the lower ones from 130 up to 108, which leaves a gap of 16 pixels between the tips.
            const double y = row == 0 ? 78 : 122;
            const double dir = row == 0 ? 1 : -1;
            for (int i = 0; i < 4; ++i) {
                const double x = 58 + i * 28;
                cairo_move_to(cr, x - 12, y - dir * 8);
                cairo_line_to(cr, x, y + dir * 14);
                cairo_line_to(cr, x + 12, y - dir * 8);
                cairo_close_path(cr);
            }
        }
        // All eight teeth are in one path by now and are painted together over the white star.
        P::flat(cr, P::hex(0xFF5A7A), P::hex(0xB0183F), 3);
        sprites.add(A, "FX/bite", bite);
        auto puff = canvas(100, 100);
        MonsterParts::cloud(puff->cr(), 50, 52, 26, 24, 7, 14, P::hex(0xFFFFFF, 0.95),
                            P::hex(0xC9C3E6), 2.5);
        sprites.add(A, "FX/puff", puff);
    }
    // Meteor pieces.
    {
        auto rock = canvas(220, 220);
        cairo_t* cr = rock->cr();
        // The glow has to come before the rock, which then covers its bright middle and leaves a
        // halo.
        P::ellipse(cr, 110, 110, 104, 104);
        radial(cr, 110, 110, 104, P::hex(0xFFE066, 0.9), P::hex(0xFF6A00, 0.0));
        cairo_move_to(cr, 60, 80);
        cairo_line_to(cr, 110, 48);
        cairo_line_to(cr, 162, 70);
        cairo_line_to(cr, 176, 124);
        cairo_line_to(cr, 140, 170);
        cairo_line_to(cr, 80, 168);
        cairo_line_to(cr, 46, 128);
        cairo_close_path(cr);
        P::shade(cr, P::hex(0x8A5A4A), P::hex(0x3A1F1F), 6);
        // The craters shrink from left to right, with radii 12 x 9, 10 x 8 and 8 x 7; the middle
        // one sits 28 pixels lower.
        for (int i = 0; i < 3; ++i) {
            P::ellipse(cr, 90 + i * 26, 100 + (i % 2) * 28, 12 - i * 2, 9 - i);
            P::flat(cr, P::hex(0x5E3A34), P::hex(0x3A1F1F), 2);
        }
        cairo_move_to(cr, 150, 76);
        cairo_line_to(cr, 172, 122);
        P::stroke(cr, P::hex(0xFFB347), 6);
        sprites.add(A, "FX/meteor_rock", rock);
        auto fire = canvas(420, 160);
        cr = fire->cr();
        const Rgba cols[] = {P::hex(0xFF3D00, 0.85), P::hex(0xFF9100, 0.9), P::hex(0xFFE57F, 0.95)};
        // Three nested tongues, from red outside to pale yellow inside. The half-width w goes 74,
        // 52, 30 and the tail tip moves in from x = 10 to 70 and 130, so each later tongue lies
        // within the one before.
        for (int i = 0; i < 3; ++i) {
            const double w = 74 - i * 22;
            cairo_move_to(cr, 400, 80 - w);
            cairo_curve_to(cr, 300, 80 - w, 120, 70 - w * 0.3, 10 + i * 60, 80);
            cairo_curve_to(cr, 120, 90 + w * 0.3, 300, 80 + w, 400, 80 + w);
            cairo_arc_negative(cr, 400, 80, w, M_PI / 2, -M_PI / 2);
            cairo_close_path(cr);
            P::fill(cr, cols[i]);
        }
        // 0.95 of 420 pixels is x = 399, practically the centre of the flame's head. The skeleton
        // can therefore place and turn the fire by its head, with the tail swinging behind.
        sprites.add(A, "FX/meteor_fire", fire, 0.95, 0.5);
        auto blast = canvas(300, 300);
        cr = blast->cr();
        P::star(cr, 150, 150, 146, 96, 12, 0);
        P::flat(cr, P::hex(0xFF9100, 0.95), P::hex(0xD84315), 5);
        P::star(cr, 150, 150, 110, 70, 12, 15);
        P::fill(cr, P::hex(0xFFD54F));
        P::ellipse(cr, 150, 150, 62, 62);
        radial(cr, 150, 150, 62, P::hex(0xFFFFFF), P::hex(0xFFF59D, 0.6));
        sprites.add(A, "FX/meteor_blast", blast);
    }
    // Boss warning banner pieces (UI scale: 200 px per unit, the banner spans 5.4 units).
    {
        auto banner = canvas(1080, 240);
        cairo_t* cr = banner->cr();
        P::roundRect(cr, 8, 40, 1064, 160, 30);
        cairo_pattern_t* pat = cairo_pattern_create_linear(0, 40, 0, 200);
        cairo_pattern_add_color_stop_rgb(pat, 0, 0.95, 0.2, 0.25);
        cairo_pattern_add_color_stop_rgb(pat, 1, 0.55, 0.04, 0.16);
        cairo_set_source(cr, pat);
        // Keeps the rounded plate as the path, so the gold border follows the same edge.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(pat);
        P::stroke(cr, P::hex(0xFFD23F), 10);
        for (int side = 0; side < 2; ++side) {
            // The two signs are 150 pixels from either end, which makes the banner symmetrical.
            const double cx = side == 0 ? 150 : 930;
            cairo_move_to(cr, cx, 62);
            cairo_line_to(cr, cx + 62, 178);
            cairo_line_to(cr, cx - 62, 178);
            cairo_close_path(cr);
            P::flat(cr, P::hex(0xFFD23F), P::hex(0x3A0A14), 7);
            P::roundRect(cr, cx - 8, 92, 16, 50, 7);
            P::fill(cr, P::hex(0x3A0A14));
            P::ellipse(cr, cx, 160, 9, 9);
            P::fill(cr, P::hex(0x3A0A14));
        }
        sprites.add(A, "UI/event/boss_banner", banner);
        auto stripe = canvas(1080, 40);
        cr = stripe->cr();
        cairo_rectangle(cr, 0, 0, 1080, 40);
        P::fill(cr, P::hex(0x1F1A24));
        // Slanted bars 20 pixels wide repeat every 40. The range runs past both ends of the 1080
        // pixel strip, where the canvas cuts the bars off, so no corner is left without its
        // pattern.
        for (int i = -2; i < 40; ++i) {
            cairo_move_to(cr, i * 40, 40);
            cairo_line_to(cr, i * 40 + 20, 40);
            cairo_line_to(cr, i * 40 + 40, 0);
            cairo_line_to(cr, i * 40 + 20, 0);
            cairo_close_path(cr);
        }
        P::fill(cr, P::hex(0xFFD23F));
        sprites.add(A, "UI/event/boss_stripe", stripe);
        auto icon = canvas(240, 240);
        cr = icon->cr();
        P::ellipse(cr, 120, 130, 96, 96);
        P::shade(cr, P::hex(0x3A1F3F), P::hex(0xFFD23F), 8);
        // Both horns, mirrored about x = 120, go into one path. They are painted after the head
        // and so overlap its edge.
        cairo_move_to(cr, 50, 80);
        cairo_curve_to(cr, 30, 40, 40, 20, 60, 10);
        cairo_curve_to(cr, 62, 40, 76, 56, 86, 64);
        cairo_close_path(cr);
        cairo_move_to(cr, 190, 80);
        cairo_curve_to(cr, 210, 40, 200, 20, 180, 10);
        cairo_curve_to(cr, 178, 40, 164, 56, 154, 64);
        cairo_close_path(cr);
        P::shade(cr, P::hex(0xFFF1C9), P::hex(0x3A0A14), 6);
        cairo_save(cr);
        // Turns the canvas over so that the face parts are drawn with y up, as in a skeleton. The
        // eyes at y = 124 end up 116 pixels from the top and the mouth at 82 ends up 158 from it.
        cairo_translate(cr, 0, 240);
        cairo_scale(cr, 1, -1);
        MonsterParts::eye(cr, 84, 124, 22, EyeStyle::Glow, P::hex(0xFF3D00), P::hex(0x3A1F3F), -20,
                          6);
        MonsterParts::eye(cr, 156, 124, 22, EyeStyle::Glow, P::hex(0xFF3D00), P::hex(0x3A1F3F), 20,
                          6);
        MonsterParts::openMouth(cr, 120, 82, 90, 26, 2, true, false, 5);
        cairo_restore(cr);
        sprites.add(A, "UI/event/boss_icon", icon);
    }
}

// Builds each skeleton in its setup state and then adds the animation keys. Nothing here looks a
// sprite up, so a misspelt sprite name wouldn't be noticed in this method.
std::vector<Skeleton> ItemArt::skeletons() {
    std::vector<Skeleton> out;
    // White with alpha 0. It hides pieces that an animation doesn't use: the die animation, for
    // instance, gives no colour to the pillar or the arrows.
    const std::array<double, 4> hidden{1, 1, 1, 0};
    // Makes a bone under root and a slot that share one name, so the same string serves for both
    // the bone tracks and the slot tracks below. The root bone has to be created before this is
    // called.
    auto slot = [&](Skeleton& s, const std::string& name, const std::string& sprite) {
        s.bone(name).parent = "root";
        s.slots.push_back(SlotDef{name, name, sprite, hidden});
    };
    // Invisible at t0, at peak from t1 to t2, and gone again at t3; the times must rise in that
    // order. The easing name belongs to the stretch that begins at its key, so InQuad shapes the
    // fade-out.
    auto fade = [](double t0, double t1, double t2, double t3, double peak) {
        return std::vector<ColorKey>{{t0, {1, 1, 1, 0}, ""},
                                     {t1, {1, 1, 1, peak}, ""},
                                     {t2, {1, 1, 1, peak}, "InQuad"},
                                     {t3, {1, 1, 1, 0}, ""}};
    };
    {  // hit and level-up effect: about 0.8 units across at scale 1
        Skeleton s;
        s.name = std::string(assets::kEffectSkeleton);
        s.bone("root");
        slot(s, "pillar", "FX/light_pillar");
        slot(s, "rays", "FX/burst_rays");
        slot(s, "ring", "FX/burst_ring");
        for (int i = 0; i < 4; ++i) slot(s, "puff_" + std::to_string(i + 1), "FX/puff");
        slot(s, "bite", "FX/bite");
        for (int i = 0; i < 3; ++i) slot(s, "arrow_" + std::to_string(i + 1), "FX/up_arrow");
        for (int i = 0; i < 6; ++i) slot(s, "spark_" + std::to_string(i + 1), "FX/spark");
        const double up = 0.8;
        Animation& a = s.animation(std::string(assets::kEffectUpAnimation), up, 1);
        // The pillar shoots up from a fifth of its height while widening, then narrows to half its
        // width as it fades.
        a.bones["pillar"].scale = {
            {0, 0.6, 0.2, "OutQuad"}, {0.25, 1, 1.1, ""}, {up, 0.5, 1.2, ""}};
        a.slots["pillar"].color = fade(0, 0.12, 0.45, up, 0.9);
        // The ring is finished at 0.5 s, before the animation ends at 0.8 s; its last colour key
        // has alpha 0, so it stays hidden.
        a.bones["ring"].scale = {{0, 0.2, 0.2, "OutQuad"}, {0.5, 1.5, 1.5, ""}};
        a.slots["ring"].color = fade(0, 0.05, 0.2, 0.5, 1);
        for (int i = 0; i < 3; ++i) {
            const std::string n = "arrow_" + std::to_string(i + 1);
            // The arrows stand at x = -0.28, 0 and 0.28 with scales 0.6, 0.8 and 0.6, and start at
            // 0, 0.08 and 0.16 s.
            const double x = (i - 1) * 0.28;
            const double t0 = 0.08 * i;
            s.bone(n).x = x;
            s.bone(n).scaleX = s.bone(n).scaleY = 0.8 - std::abs(i - 1) * 0.2;
            // An arrow waits 0.2 below the origin until its own start, then rises to 0.75. The
            // last one arrives at 0.16 + 0.55 = 0.71 s, still within the 0.8 s of the animation,
            // so a longer delay or flight needs a longer animation.
            a.bones[n].translate = {
                {0, 0, -0.2, ""}, {t0, 0, -0.2, "OutQuad"}, {t0 + 0.55, 0, 0.75, ""}};
            a.slots[n].color = fade(t0, t0 + 0.1, t0 + 0.35, t0 + 0.55, 1);
        }
        for (int i = 0; i < 6; ++i) {
            const std::string n = "spark_" + std::to_string(i + 1);
            // Six directions 60 degrees apart, turned by 0.4 radians so that none lies flat. The
            // target is also raised by 0.2, which makes the burst drift upwards: spark 1 ends near
            // (0.51, 0.41).
            const double ang = i * M_PI / 3 + 0.4;
            a.bones[n].translate = {{0, 0, 0, "OutQuad"},
                                    {0.6, std::cos(ang) * 0.55, std::sin(ang) * 0.55 + 0.2, ""}};
            a.bones[n].rotate = {{0, 0, 0, ""}, {0.6, 180, 0, ""}};
            a.slots[n].color = fade(0, 0.08, 0.35, 0.6, 1);
        }
        const double die = 0.5;
        // The keys of the first animation have to be complete by now. Adding another one may move
        // those already stored, after which the reference a could no longer be used.
        Animation& d = s.animation(std::string(assets::kEffectDieAnimation), die, 1);
        d.bones["rays"].scale = {{0, 0.3, 0.3, "OutQuad"}, {0.3, 1.3, 1.3, ""}};
        d.bones["rays"].rotate = {{0, 0, 0, ""}, {die, -40, 0, ""}};
        d.slots["rays"].color = fade(0, 0.04, 0.15, 0.35, 1);
        // OutBack overshoots its target a little before settling, which gives the bite a snap at
        // 0.18 s.
        d.bones["bite"].scale = {{0, 0.4, 0.4, "OutBack"}, {0.18, 1, 1, ""}, {die, 1.1, 1.1, ""}};
        d.slots["bite"].color = fade(0, 0.03, 0.25, die, 1);
        d.bones["ring"].scale = {{0, 0.3, 0.3, "OutQuad"}, {0.4, 1.6, 1.6, ""}};
        d.slots["ring"].color = fade(0, 0.03, 0.12, 0.4, 1);
        for (int i = 0; i < 4; ++i) {
            const std::string n = "puff_" + std::to_string(i + 1);
            // The quarter turn steps start at 45 degrees, so the puffs leave along the diagonals
            // and end about 0.35 from the origin on both axes.
            const double ang = i * M_PI / 2 + M_PI / 4;
            d.bones[n].translate = {{0, 0, 0, "OutQuad"},
                                    {die, std::cos(ang) * 0.5, std::sin(ang) * 0.5, ""}};
            d.bones[n].scale = {{0, 0.4, 0.4, "OutQuad"}, {die, 1.1, 1.1, ""}};
            d.slots[n].color = fade(0, 0.05, 0.2, die, 0.9);
        }
        for (int i = 0; i < 6; ++i) {
            const std::string n = "spark_" + std::to_string(i + 1);
            // Without the extra angle and lift of the other animation, these sparks spread evenly
            // to a distance of 0.7.
            const double ang = i * M_PI / 3;
            d.bones[n].translate = {{0, 0, 0, "OutQuad"},
                                    {0.45, std::cos(ang) * 0.7, std::sin(ang) * 0.7, ""}};
            d.slots[n].color = fade(0, 0.03, 0.2, 0.45, 1);
        }
        out.push_back(s);
    }
    {  // boss warning banner, 5.4 units wide (the HUD's width at 200 px per unit)
        Skeleton s;
        s.name = std::string(assets::kBossWarningSkeleton);
        s.bone("root");
        slot(s, "stripe_top", "UI/event/boss_stripe");
        slot(s, "stripe_bottom", "UI/event/boss_stripe");
        slot(s, "banner", "UI/event/boss_banner");
        slot(s, "icon", "UI/event/boss_icon");
        // 0.68 units is 136 pixels. The banner plate reaches 80 pixels from its own middle and a
        // stripe is 20 to either side of its own, so the two don't touch.
        s.bone("stripe_top").y = 0.68;
        s.bone("stripe_bottom").y = -0.68;
        s.bone("icon").y = 0.05;
        const double dur = 3.0;
        Animation& a = s.animation(std::string(assets::kBossWarningAnimation), dur, 1);
        // Opens sideways from zero width, holds still until 2.75 s, and then closes by losing its
        // height while it widens slightly.
        a.bones["banner"].scale = {
            {0, 0, 0.6, "OutBack"}, {0.3, 1, 1, ""}, {2.75, 1, 1, "InQuad"}, {dur, 1.1, 0, ""}};
        a.slots["banner"].color = fade(0, 0.05, 2.75, dur, 1);
        for (const char* n : {"stripe_top", "stripe_bottom"}) {
            // The sign makes the stripes run in opposite directions. The top one goes from x =
            // -5.4 to 0, drifts to 0.6 and leaves at 5.4; the bottom one does the reverse. As 5.4
            // is the full banner width, a stripe starts and ends one whole width away.
            const double dir = std::string(n) == "stripe_top" ? -1 : 1;
            a.bones[n].translate = {{0, dir * 5.4, 0, "OutQuad"},
                                    {0.35, 0, 0, ""},
                                    {2.7, dir * -0.6, 0, "InQuad"},
                                    {dur, dir * -5.4, 0, ""}};
            a.slots[n].color = fade(0, 0.1, 2.7, dur, 1);
        }
        // After popping in, the icon beats three times, peaking at 0.8, 1.6 and 2.4 s, and is back
        // at normal size at 2.8 s, in time to shrink away.
        a.bones["icon"].scale = {{0, 0, 0, "OutBack"},
                                 {0.4, 1, 1, "InOutSine"},
                                 {0.8, 1.18, 1.18, "InOutSine"},
                                 {1.2, 1, 1, "InOutSine"},
                                 {1.6, 1.18, 1.18, "InOutSine"},
                                 {2.0, 1, 1, "InOutSine"},
                                 {2.4, 1.18, 1.18, "InOutSine"},
                                 {2.8, 1, 1, "InQuad"},
                                 {dur, 0, 0, ""}};
        a.slots["icon"].color = fade(0, 0.1, 2.8, dur, 1);
        out.push_back(s);
    }
    {  // meteor strike: the rock comes in from the top right and bursts at the origin
        Skeleton s;
        s.name = std::string(assets::kMeteorSkeleton);
        s.bone("root");
        slot(s, "blast_ring", "FX/burst_ring");
        slot(s, "fire", "FX/meteor_fire");
        slot(s, "rock", "FX/meteor_rock");
        slot(s, "blast", "FX/meteor_blast");
        const double dur = 1.6;
        // The moment of impact, which all tracks below share. Rock and fire end here and both
        // blast pieces begin, so the times have to be moved together through this value.
        const double hit = 0.7;
        Animation& a = s.animation(std::string(assets::kMeteorAnimation), dur, 1);
        // The tail points left in the sprite, at 180 degrees. Adding 236 gives 416, which is 56
        // degrees, and that matches the line to the starting point (3.2, 4.8), whose angle is
        // about 56.3.
        s.bone("fire").rotation = 236;  // the tail trails up and to the right
        s.bone("fire").x = 0.0;
        // InQuad starts slowly and speeds up, so the rock is fastest when it hits.
        a.bones["rock"].translate = {{0, 3.2, 4.8, "InQuad"}, {hit, 0, 0, ""}};
        a.bones["rock"].rotate = {{0, 0, 0, ""}, {hit, -200, 0, ""}};
        a.bones["rock"].scale = {{0, 0.8, 0.8, ""}, {hit, 1.4, 1.4, ""}};
        // Stepped holds full opacity up to the next key, so the rock disappears at once, 0.01 s
        // after impact, instead of fading.
        a.slots["rock"].color = {
            {0, {1, 1, 1, 1}, ""}, {hit, {1, 1, 1, 1}, "Stepped"}, {hit + 0.01, {1, 1, 1, 0}, ""}};
        // These have to stay equal to the rock's translation keys, or the flame comes away from
        // the rock in flight.
        a.bones["fire"].translate = {{0, 3.2, 4.8, "InQuad"}, {hit, 0, 0, ""}};
        a.bones["fire"].scale = {{0, 1, 1, ""}, {hit, 1.6, 1.6, ""}};
        a.slots["fire"].color = {
            {0, {1, 1, 1, 1}, ""}, {hit, {1, 1, 1, 1}, "Stepped"}, {hit + 0.01, {1, 1, 1, 0}, ""}};
        // Kept at a tenth of its size until the impact, then grows quickly to 2.6 at 1.05 s and
        // slowly on to 3.4.
        a.bones["blast"].scale = {{0, 0.1, 0.1, ""},
                                  {hit, 0.1, 0.1, "OutQuad"},
                                  {hit + 0.35, 2.6, 2.6, ""},
                                  {dur, 3.4, 3.4, ""}};
        // The track begins at the impact. The blast is invisible before that, so its earlier angle
        // doesn't matter.
        a.bones["blast"].rotate = {{hit, 0, 0, ""}, {dur, 30, 0, ""}};
        // The reverse of the rock's colour track: hidden until the impact, switched on within 0.01
        // s, full until 1.15 s, then faded out by the end.
        a.slots["blast"].color = {{0, {1, 1, 1, 0}, ""},
                                  {hit, {1, 1, 1, 0}, "Stepped"},
                                  {hit + 0.01, {1, 1, 1, 1}, ""},
                                  {hit + 0.45, {1, 1, 1, 1}, "InQuad"},
                                  {dur, {1, 1, 1, 0}, ""}};
        // The ring's radius is 88 pixels, or 0.44 units, so at scale 6 the shock wave reaches
        // about 2.6 units from the origin.
        a.bones["blast_ring"].scale = {
            {0, 0.2, 0.2, ""}, {hit, 0.2, 0.2, "OutQuad"}, {dur, 6, 6, ""}};
        // Starts to fade as soon as it is switched on, unlike the blast, which stays solid for a
        // while.
        a.slots["blast_ring"].color = {{0, {1, 1, 1, 0}, ""},
                                       {hit, {1, 1, 1, 0}, "Stepped"},
                                       {hit + 0.01, {1, 1, 1, 1}, "InQuad"},
                                       {dur, {1, 1, 1, 0}, ""}};
        out.push_back(s);
    }
    return out;
}

}  // namespace devour::art
