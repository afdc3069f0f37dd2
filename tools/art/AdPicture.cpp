#include "tools/art/AdPicture.h"

#include <algorithm>
#include <filesystem>

#include "content/AssetNames.h"
#include "tools/art/Canvas.h"
#include "tools/art/PngWriter.h"

namespace devour::art {

namespace {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double pi = 3.14159265358979323846;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -pi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, pi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, pi / 2, pi);
    cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Stands `monster` on the ground line `groundY` centred at `x`, `height` pixels tall at most.
void drawStanding(cairo_t* cr, const SpriteLibrary& sprites, const Skeleton& monster, double x,
                  double groundY, double height) {
    const auto b = monster.bounds(sprites);
    const double w = b[2] - b[0];
    const double h = b[3] - b[1];
    const double k = std::min(height / h, height * 1.4 / w);
    cairo_save(cr);
    // The skeleton's frame is y-up: its lowest point goes to the ground line.
    cairo_translate(cr, x - (b[0] + w / 2) * k, groundY + b[1] * k);
    cairo_scale(cr, k, -k);
    monster.draw(cr, sprites, "", 0);
    cairo_restore(cr);
}

}  // namespace

bool AdPicture::write(const std::string& outDir, const SpriteLibrary& sprites,
                      const std::vector<Skeleton>& monsters) {
    if (monsters.size() < 3) return false;
    Canvas canvas(kWidth, kHeight);
    cairo_t* cr = canvas.cr();
    // Sky over the arena's grass, on a rounded card.
    roundedRect(cr, 0, 0, kWidth, kHeight, 28);
    cairo_clip(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHeight);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.82, 0.98);
    cairo_pattern_add_color_stop_rgb(sky, 0.62, 0.84, 0.95, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 0.62, 0.56, 0.84, 0.36);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.32, 0.64, 0.26);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // Small, middling and the top of the ladder: what the game is about.
    const double ground = kHeight * 0.9;
    const Skeleton* shown[] = {&monsters.front(), &monsters[monsters.size() / 2], &monsters.back()};
    const double xs[] = {kWidth * 0.16, kWidth * 0.43, kWidth * 0.76};
    const double heights[] = {kHeight * 0.34, kHeight * 0.56, kHeight * 0.84};
    for (int i = 0; i < 3; ++i) drawStanding(cr, sprites, *shown[i], xs[i], ground, heights[i]);

    const std::filesystem::path path =
        std::filesystem::path(outDir) / (std::string(assets::kSimulatedAdPicture) + ".png");
    return PngWriter::write(path.string(), kWidth, kHeight, canvas.straightRgba());
}

}  // namespace devour::art
