/*
 * Renders one monster on a green tile at several pixel sizes and saves the results as PNG files in
 * an icons folder. The folder is made first, and nothing is drawn if that fails. Each size is then
 * drawn afresh on its own canvas rather than scaled from a bigger picture, which is why the
 * measures in the drawing code are fractions of the canvas width. A PNG that fails to save doesn't
 * stop the remaining sizes, but it makes the final result false.
 */
#include "tools/art/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/art/Canvas.h"
#include "tools/art/PngWriter.h"

namespace devour::art {

namespace {

// Builds the path without painting it. cairo joins one corner arc to the next with a straight
// line, and those lines are the sides.
void roundedSquare(cairo_t* cr, double x, double y, double size, double radius) {
    const double pi = std::acos(-1.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + size - radius, y + radius, radius, -pi / 2, 0);
    cairo_arc(cr, x + size - radius, y + size - radius, radius, 0, pi / 2);
    cairo_arc(cr, x + radius, y + size - radius, radius, pi / 2, pi);
    cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void drawIcon(Canvas& canvas, const SpriteLibrary& sprites, const Skeleton& monster) {
    const double size = canvas.width();
    cairo_t* cr = canvas.cr();
    // The tile: the arena's grass green, lighter at the top, with a darker rim.
    const double inset = size * 0.04;
    roundedSquare(cr, inset, inset, size - 2 * inset, size * 0.2);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.56, 0.84, 0.36);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.22, 0.56, 0.24);
    cairo_set_source(cr, fill);
    // Keeps the path, so that the rim below is stroked along the same outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, std::max(1.0, size * 0.03));
    cairo_set_source_rgb(cr, 0.12, 0.36, 0.16);
    cairo_stroke(cr);

    // The monster, fitted into the tile with a margin; the skeleton's frame is y-up.
    const auto b = monster.bounds(sprites);
    const double w = b[2] - b[0];
    const double h = b[3] - b[1];
    const double room = size * 0.74;
    const double k = std::min(room / w, room / h);
    cairo_save(cr);
    // The y scale is negative, so a skeleton point at height v lands at the translation minus v *
    // k. Adding the middle height times k therefore puts the monster's middle at 0.52 of the tile.
    cairo_translate(cr, size / 2.0 - (b[0] + w / 2) * k, size * 0.52 + (b[1] + h / 2) * k);
    cairo_scale(cr, k, -k);
    monster.draw(cr, sprites, "", 0);
    cairo_restore(cr);
}

}  // namespace

bool AppIcon::write(const std::string& outDir, const SpriteLibrary& sprites,
                    const Skeleton& monster) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(outDir) / "icons";
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return false;
    }
    bool ok = true;
    for (const int size : kSizes) {
        Canvas canvas(size, size);
        drawIcon(canvas, sprites, monster);
        const fs::path path = folder / ("devour_" + std::to_string(size) + ".png");
        // The write stands left of the &&, so it still runs after an earlier size has failed.
        ok = PngWriter::write(path.string(), size, size, canvas.straightRgba()) && ok;
    }
    return ok;
}

}  // namespace devour::art
