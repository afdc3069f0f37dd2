#include "tools/art/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "runtime/render/PixelHalving.h"
#include "tools/art/PngWriter.h"

namespace devour::art {
namespace {

constexpr int kPad = 3;          // transparent gap around every sprite in an atlas
constexpr int kMaxWidth = 2048;  // widest atlas page
// Tallest atlas page: a taller atlas is split into several pages, so no single image the game
// decodes is larger than this square.
constexpr int kMaxHeight = 2048;

double round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

struct Placement {
    const Sprite* sprite;
    int x, y;
};

// Spreads the colour of inked pixels into their transparent neighbours so that filtered
// sampling at sprite edges does not pull in black.
void bleedColours(std::vector<std::uint8_t>& rgba, int w, int h, int passes) {
    std::vector<std::uint8_t> src;
    for (int pass = 0; pass < passes; ++pass) {
        src = rgba;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
                if (p[3] != 0) continue;
                int sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::uint8_t* q = src.data() + (static_cast<size_t>(ny) * w + nx) * 4;
                        if (q[3] == 0 && q[0] == 0 && q[1] == 0 && q[2] == 0) continue;
                        sum[0] += q[0];
                        sum[1] += q[1];
                        sum[2] += q[2];
                        ++count;
                    }
                }
                if (count > 0) {
                    p[0] = static_cast<std::uint8_t>(sum[0] / count);
                    p[1] = static_cast<std::uint8_t>(sum[1] / count);
                    p[2] = static_cast<std::uint8_t>(sum[2] / count);
                }
            }
        }
    }
}

}  // namespace

void SpriteLibrary::setPixelsPerUnit(const std::string& atlas, double ppu) {
    ppu_[atlas] = ppu;
}

double SpriteLibrary::pixelsPerUnit(const std::string& atlas) const {
    auto it = ppu_.find(atlas);
    return it == ppu_.end() ? 200.0 : it->second;
}

void SpriteLibrary::add(const std::string& atlas, const std::string& name,
                        std::shared_ptr<Canvas> canvas, double pivotX, double pivotY,
                        std::optional<std::array<int, 4>> border) {
    if (index_.count(name) != 0) {
        std::fprintf(stderr, "duplicate sprite name %s skipped\n", name.c_str());
        return;
    }
    if (std::find(atlasOrder_.begin(), atlasOrder_.end(), atlas) == atlasOrder_.end()) {
        atlasOrder_.push_back(atlas);
    }
    index_[name] = sprites_.size();
    sprites_.push_back(Sprite{name, atlas, std::move(canvas), pivotX, pivotY, border});
}

void SpriteLibrary::addDrawn(const std::string& atlas, const std::string& name,
                             double pixelsPerDesignUnit, double jointX, double jointY,
                             const Drawing& drawing) {
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(rec);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_scale(cr, pixelsPerDesignUnit, -pixelsPerDesignUnit);
    drawing(cr);
    cairo_destroy(cr);
    double ex, ey, ew, eh;
    cairo_recording_surface_ink_extents(rec, &ex, &ey, &ew, &eh);
    const int margin = 2;
    const int x0 = static_cast<int>(std::floor(ex)) - margin;
    const int y0 = static_cast<int>(std::floor(ey)) - margin;
    const int x1 = static_cast<int>(std::ceil(ex + ew)) + margin;
    const int y1 = static_cast<int>(std::ceil(ey + eh)) + margin;
    auto canvas = std::make_shared<Canvas>(std::max(1, x1 - x0), std::max(1, y1 - y0));
    cairo_set_source_surface(canvas->cr(), rec, -x0, -y0);
    cairo_paint(canvas->cr());
    cairo_surface_destroy(rec);
    const double jx = jointX * pixelsPerDesignUnit - x0;
    const double jy = -jointY * pixelsPerDesignUnit - y0;
    const double pivotX = jx / canvas->width();
    const double pivotY = (canvas->height() - jy) / canvas->height();
    add(atlas, name, std::move(canvas), pivotX, pivotY);
}

const Sprite* SpriteLibrary::find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &sprites_[it->second];
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    for (const Sprite& s : sprites_) out.push_back(s.name);
    return out;
}

std::vector<std::string> SpriteLibrary::atlases() const {
    return atlasOrder_;
}

bool SpriteLibrary::writeAtlases(const std::string& atlasDir) const {
    // Atlases are independent: each one is packed, compressed and written on its own thread.
    // The bytes of every file depend only on its sprites, so the output stays deterministic.
    std::vector<std::thread> workers;
    std::vector<char> results(atlasOrder_.size(), 1);
    for (size_t i = 0; i < atlasOrder_.size(); ++i) {
        workers.emplace_back([this, &atlasDir, &results, i] {
            results[i] = writeAtlas(atlasDir, atlasOrder_[i]) ? 1 : 0;
        });
    }
    for (std::thread& t : workers) t.join();
    return std::all_of(results.begin(), results.end(), [](char r) { return r != 0; });
}

bool SpriteLibrary::writeAtlas(const std::string& atlasDir, const std::string& atlas) const {
    std::vector<const Sprite*> list;
    long area = 0;
    int widest = 0;
    for (const Sprite& s : sprites_) {
        if (s.atlas != atlas) continue;
        list.push_back(&s);
        area += static_cast<long>(s.canvas->width() + kPad) * (s.canvas->height() + kPad);
        widest = std::max(widest, s.canvas->width() + 2 * kPad);
    }
    // Tallest first, then by name, so the layout depends on nothing but the sprites.
    std::stable_sort(list.begin(), list.end(), [](const Sprite* a, const Sprite* b) {
        if (a->canvas->height() != b->canvas->height()) {
            return a->canvas->height() > b->canvas->height();
        }
        return a->name < b->name;
    });
    int width = 256;
    while (width < kMaxWidth && static_cast<long>(width) * width < area * 13 / 10) width *= 2;
    width = std::max(width, std::min(kMaxWidth, widest));
    if (widest > width) width = widest;

    // Shelf packing; `pageHeight` > 0 starts a new page where the next sprite would not fit.
    auto pack = [&](int pageHeight) {
        std::vector<std::vector<Placement>> pages(1);
        int x = kPad, y = kPad, shelf = 0;
        for (const Sprite* s : list) {
            const int w = s->canvas->width();
            const int h = s->canvas->height();
            if (x + w + kPad > width) {
                x = kPad;
                y += shelf + kPad;
                shelf = 0;
            }
            if (pageHeight > 0 && y + h + kPad > pageHeight && !pages.back().empty()) {
                pages.emplace_back();
                x = kPad;
                y = kPad;
                shelf = 0;
            }
            pages.back().push_back({s, x, y});
            x += w + kPad;
            shelf = std::max(shelf, h);
        }
        return pages;
    };
    std::vector<std::vector<Placement>> pages = pack(0);
    int height = 0;
    for (const Placement& p : pages[0]) height = std::max(height, p.y + p.sprite->canvas->height());
    if (height + kPad > kMaxHeight) {
        // Too tall for one page: several pages of at most kMaxHeight, each holding whole folders
        // where it can ("UI/hud", "UI/wheel"), so a screen needs few of them in memory. Folders
        // shown together come first and share a page: the match's HUD with the common pieces,
        // then the match's events, then the screens around it.
        auto folder = [](const Sprite* s) { return s->name.substr(0, s->name.rfind('/')); };
        auto rank = [](const std::string& f) {
            static const char* const kOrder[] = {"UI/common", "UI/hud",    "UI/event",
                                                 "UI/home",   "UI/result", "UI/wheel"};
            int r = 0;
            for (const char* prefix : kOrder) {
                if (f.rfind(prefix, 0) == 0) return r < 2 ? 0 : r;
                ++r;
            }
            return r;
        };
        std::stable_sort(list.begin(), list.end(), [&](const Sprite* a, const Sprite* b) {
            const std::string fa = folder(a), fb = folder(b);
            const int ra = rank(fa), rb = rank(fb);
            return ra != rb ? ra < rb : fa < fb;
        });
        pages = pack(kMaxHeight);
    }

    bool ok = true;
    for (size_t k = 0; k < pages.size(); ++k) {
        const std::vector<Placement>& placed = pages[k];
        // Each page is cut to what its sprites cover, across as well as down: the game keeps a
        // whole page in memory, empty columns included.
        int used = 0, usedAcross = 0;
        for (const Placement& p : placed) {
            used = std::max(used, p.y + p.sprite->canvas->height());
            usedAcross = std::max(usedAcross, p.x + p.sprite->canvas->width());
        }
        const int pageHeight = ((used + kPad + 3) / 4) * 4;
        const int pageWidth = std::min(width, ((usedAcross + kPad + 3) / 4) * 4);
        std::vector<std::uint8_t> page(static_cast<size_t>(pageWidth) * pageHeight * 4, 0);
        nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
        std::vector<Placement> byName = placed;
        std::sort(byName.begin(), byName.end(), [](const Placement& a, const Placement& b) {
            return a.sprite->name < b.sprite->name;
        });
        for (const Placement& p : placed) {
            const std::vector<std::uint8_t> px = p.sprite->canvas->straightRgba();
            const int w = p.sprite->canvas->width();
            for (int row = 0; row < p.sprite->canvas->height(); ++row) {
                std::copy(px.begin() + static_cast<long>(row) * w * 4,
                          px.begin() + static_cast<long>(row + 1) * w * 4,
                          page.begin() + (static_cast<long>(p.y + row) * pageWidth + p.x) * 4);
            }
        }
        for (const Placement& p : byName) {
            nlohmann::ordered_json e;
            e["x"] = p.x;
            e["y"] = p.y;
            e["w"] = p.sprite->canvas->width();
            e["h"] = p.sprite->canvas->height();
            e["pivotX"] = round4(p.sprite->pivotX);
            e["pivotY"] = round4(p.sprite->pivotY);
            if (p.sprite->border) {
                e["border"] = {(*p.sprite->border)[0], (*p.sprite->border)[1],
                               (*p.sprite->border)[2], (*p.sprite->border)[3]};
            }
            sprites[p.sprite->name] = e;
        }
        bleedColours(page, pageWidth, pageHeight, 2);
        // Page 1 is <atlas>.png, further pages <atlas>_2.png, <atlas>_3.png, ...
        const std::string base = k == 0 ? atlas : atlas + "_" + std::to_string(k + 1);
        const std::string png = base + ".png";
        if (!PngWriter::write(atlasDir + "/" + png, pageWidth, pageHeight, page)) {
            std::fprintf(stderr, "cannot write %s\n", png.c_str());
            ok = false;
        }
        // The same page at half size, for screens at most half the art's height: the game
        // then reads a quarter of the pixels instead of halving the full page itself.
        const std::string halfPng = base + ".half.png";
        std::vector<std::uint8_t> half;
        int halfW = 0, halfH = 0;
        HalvePixels(page.data(), pageWidth, pageHeight, pageWidth * 4, half, halfW, halfH);
        if (!PngWriter::write(atlasDir + "/" + halfPng, halfW, halfH, half)) {
            std::fprintf(stderr, "cannot write %s\n", halfPng.c_str());
            ok = false;
        }
        nlohmann::ordered_json index;
        index["image"] = png;
        index["halfImage"] = halfPng;
        index["pixelsPerUnit"] = pixelsPerUnit(atlas);
        index["sprites"] = sprites;
        std::ofstream file(atlasDir + "/" + base + ".json", std::ios::trunc);
        file << index.dump(1) << "\n";
        if (!file) ok = false;
    }
    return ok;
}

}  // namespace devour::art
