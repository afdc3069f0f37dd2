/*
 * Draws one tall overview page in three bands: monsters in several poses, the other skeletons at a
 * few moments, and a grid of loose sprites. The width is fixed, but the height depends on the
 * content, so all band sizes are worked out before the canvas is made. Drawing then walks down the
 * page with a running y in the same order. A change to a band's step must also be made in the
 * height sum, or the lower part falls off the page.
 */
#include "tools/art/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "content/AssetNames.h"
#include "tools/art/Canvas.h"
#include "tools/art/Painter.h"
#include "tools/art/PngWriter.h"

namespace devour::art {
namespace {

void label(cairo_t* cr, double x, double y, const std::string& text, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgba(cr, 0.2, 0.15, 0.3, 0.85);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// The clip cuts the last cells to the box. A 260 pixel box needs 22 cells of 12, and the last one
// shows just 8 pixels.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    const double cell = 12;
    for (int j = 0; j * cell < h; ++j) {
        for (int i = 0; i * cell < w; ++i) {
            const double v = ((i + j) % 2 == 0) ? 0.86 : 0.78;
            cairo_set_source_rgb(cr, v, v, v + 0.03);
            cairo_rectangle(cr, x + i * cell, y + j * cell, cell, cell);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

}  // namespace

bool ContactSheet::write(const std::string& path, const SpriteLibrary& sprites,
                         const std::vector<Skeleton>& monsters,
                         const std::vector<Skeleton>& others) {
    const double k = 110;  // sheet pixels per world unit for the monster rows
    const int width = 3000;
    // Lay out the monster row: each monster's setup bounds, side by side.
    std::vector<std::array<double, 4>> bounds;
    double rowWidth = 0;
    for (const Skeleton& m : monsters) {
        bounds.push_back(m.bounds(sprites));
        rowWidth += (bounds.back()[2] - bounds.back()[0]) * k + 24;
    }
    // Shrinks the row to fit and never enlarges it. A row of 5880 pixels gets 2940 / 5880 = 0.5,
    // so a world unit takes 55 pixels instead of 110.
    const double scale = std::min(1.0, (width - 60) / rowWidth);
    const double kk = k * scale;
    // Room for the tallest monster's nominal height plus a quarter, with 40 pixels for the caption
    // and ground.
    const double rowHeight = assets::MonsterHeight(assets::kMonsterKinds) * kk * 1.25 + 40;
    const char* rowNames[] = {"setup", "walk 1/4", "walk 3/4", "idle 1/2 (breath)", "idle blink"};
    const int monsterRows = 5;

    // Other skeletons: 5 moments each in a strip.
    const double otherCell = 260;
    const double othersHeight = static_cast<double>(others.size()) * (otherCell + 30);

    // Sprites grid (monster parts excluded: they are seen assembled above).
    std::vector<const Sprite*> loose;
    for (const std::string& n : sprites.names()) {
        const Sprite* s = sprites.find(n);
        // Skips names that start with a lower-case m and a digit. Names such as Model/shadow have
        // a capital and stay in. The cast is needed because isdigit is undefined for negative char
        // values.
        if (s->name.size() > 1 && s->name[0] == 'm' &&
            std::isdigit(static_cast<unsigned char>(s->name[1])))
            continue;
        loose.push_back(s);
    }
    const double cell = 200;
    const int cols = static_cast<int>((width - 40) / (cell + 16));
    // Rounds up: with 13 columns, 27 sprites give (27 + 12) / 13 = 3 rows.
    const int gridRows = static_cast<int>((loose.size() + cols - 1) / cols);
    const double gridHeight = gridRows * (cell + 36);

    // The sum counts 40 for each gap between bands while the drawing steps 20, which leaves some
    // spare room at the bottom.
    const int height =
        static_cast<int>(60 + rowHeight * monsterRows + 40 + othersHeight + 40 + gridHeight + 40);
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.97, 0.96, 0.92);
    cairo_paint(cr);
    label(cr, 20, 40, "devour generated assets - monsters at in-game relative size", 28);

    double y = 60;
    for (int row = 0; row < monsterRows; ++row) {
        const double ground = y + rowHeight - 30;
        cairo_set_source_rgba(cr, 0.55, 0.75, 0.45, 0.35);
        cairo_rectangle(cr, 0, ground, width, 8);
        cairo_fill(cr);
        label(cr, 20, y + 24, rowNames[row], 20);
        double x = 30;
        for (size_t i = 0; i < monsters.size(); ++i) {
            const Skeleton& m = monsters[i];
            const auto& b = bounds[i];
            // Row 0 matches none of the cases below and is drawn with an empty name at time 0, as
            // is a monster that lacks the animation.
            std::string anim;
            double t = 0;
            const Animation* walk = m.findAnimation(std::string(assets::kWalkAnimation));
            const Animation* idle = m.findAnimation(std::string(assets::kIdleAnimation));
            if (row == 1 && walk) {
                anim = walk->name;
                t = walk->duration * 0.25;
            }
            if (row == 2 && walk) {
                anim = walk->name;
                t = walk->duration * 0.75;
            }
            if (row == 3 && idle) {
                anim = idle->name;
                t = idle->duration * 0.5;
            }
            if (row == 4 && idle) {
                anim = idle->name;
                t = idle->duration * 0.655;
            }
            cairo_save(cr);
            // Puts the left edge of the bounds at x and the skeleton's y = 0 on the ground line.
            // The negative scale turns its y-up frame over.
            cairo_translate(cr, x - b[0] * kk, ground);
            cairo_scale(cr, kk, -kk);
            // shadow
            Painter::ellipse(cr, (b[0] + b[2]) / 2, 0, (b[2] - b[0]) * 0.42, 0.08);
            cairo_set_source_rgba(cr, 0.1, 0.1, 0.2, 0.18);
            cairo_fill(cr);
            m.draw(cr, sprites, anim, t);
            cairo_restore(cr);
            if (row == 0) label(cr, x, ground + 24, std::to_string(i + 1), 16);
            // The step is the same width and gap that went into rowWidth, times scale, so the row
            // ends where the layout expected.
            x += (b[2] - b[0]) * kk + 24 * scale;
        }
        y += rowHeight;
    }
    y += 20;
    for (const Skeleton& s : others) {
        label(cr, 20, y + 20, s.name, 20);
        const Animation* a = nullptr;
        // One box serves all frames of a skeleton, so its pictures share a scale and can be
        // compared.
        const auto b = s.bounds(sprites, true);
        // Two animations of five frames fill ten cells of 280 pixels, ending at x = 2820. A third
        // would run off the page.
        for (size_t ai = 0; ai < s.animations.size() && ai < 2; ++ai) {
            a = &s.animations[ai];
            for (int f = 0; f < 5; ++f) {
                const double cx = 40 + (ai * 5 + f) * (otherCell + 20) + otherCell / 2;
                const double cy = y + 30 + otherCell / 2;
                checker(cr, cx - otherCell / 2, cy - otherCell / 2, otherCell, otherCell);
                // The minimum avoids dividing by zero when the bounds have no extent.
                const double bw = std::max(b[2] - b[0], 0.1);
                const double bh = std::max(b[3] - b[1], 0.1);
                const double kx = std::min(otherCell * 0.8 / bw, otherCell * 0.8 / bh);
                cairo_save(cr);
                cairo_rectangle(cr, cx - otherCell / 2, cy - otherCell / 2, otherCell, otherCell);
                cairo_clip(cr);
                cairo_translate(cr, cx - (b[0] + bw / 2) * kx, cy + (b[1] + bh / 2) * kx);
                cairo_scale(cr, kx, -kx);
                // Samples the middle of each fifth, avoiding the very start and end, where an
                // effect may be invisible. A 0.8 s animation is shown at 0.08, 0.24, 0.40, 0.56
                // and 0.72.
                s.draw(cr, sprites, a->name, a->duration * (f + 0.5) / 5.0);
                cairo_restore(cr);
                label(cr, cx - otherCell / 2, cy + otherCell / 2 + 14,
                      a->name + " " + std::to_string(f + 1), 12);
            }
        }
        y += otherCell + 30;
    }
    y += 20;
    for (size_t i = 0; i < loose.size(); ++i) {
        const Sprite* s = loose[i];
        const double cx = 30 + (i % cols) * (cell + 16);
        const double cy = y + (i / cols) * (cell + 36);
        checker(cr, cx, cy, cell, cell);
        const double sw = s->canvas->width();
        const double sh = s->canvas->height();
        // Large sprites shrink to the cell and small ones keep their size: 240 x 90 gives 200 /
        // 240, about 0.83.
        const double f = std::min({1.0, cell / sw, cell / sh});
        cairo_save(cr);
        cairo_translate(cr, cx + (cell - sw * f) / 2, cy + (cell - sh * f) / 2);
        cairo_scale(cr, f, f);
        cairo_set_source_surface(cr, s->canvas->surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        label(cr, cx, cy + cell + 14, s->name, 11);
    }
    return PngWriter::write(path, width, height, canvas.straightRgba());
}

}  // namespace devour::art
