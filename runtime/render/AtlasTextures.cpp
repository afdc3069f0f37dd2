#include "runtime/render/AtlasTextures.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "runtime/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/render/SpriteAtlas.h"

namespace devour {

namespace {

constexpr int kSheetPad = 2;
// Pages that may join the atlas after it is first drawn (pictures downloaded for ads).
constexpr size_t kRoomForDownloads = 16;
// Texels kept around the sprites of a cropped page: filtering, and the software renderer's scaled
// copies of nine-slice corners, read a few past a sprite's edge (2 showed in screenshots).
constexpr int kCropPad = 8;

bool PackedPage(const AtlasPage& p, int sheetSize) {
    return p.usedW > 0 && p.usedH > 0 && p.usedW + kSheetPad <= sheetSize / 2 &&
           p.usedH + kSheetPad <= sheetSize / 2 &&
           static_cast<long>(p.usedW) * p.usedH <= static_cast<long>(sheetSize) * sheetSize / 8;
}

// The size a PNG's header gives; false when the bytes are not a PNG.
bool PngSize(std::span<const unsigned char> png, int& width, int& height) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()))
        return false;
    const auto big32 = [&](size_t at) {
        return (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) |
               (uint32_t{png[at + 2]} << 8) | uint32_t{png[at + 3]};
    };
    const uint32_t w = big32(16), h = big32(20);
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

AtlasTextures::~AtlasTextures() {
    if (readAhead_.joinable()) readAhead_.join();
}

void AtlasTextures::Begin(Engine& engine, RenderBackend& backend, const SpriteAtlas* atlas) {
    engine_ = &engine;
    backend_ = &backend;
    atlas_ = atlas;
}

void AtlasTextures::SetDownscale(int downscale) {
    if (downscale == downscale_) return;
    for (int id : ownedTextures_) backend_->DestroyTexture(id);
    for (int id : retired_) backend_->DestroyTexture(id);
    ownedTextures_.clear();
    retired_.clear();
    places_.clear();
    parts_.clear();
    pageDone_.clear();
    downscale_ = downscale;
    prefetch_ = true;
    prefetched_.clear();
}

void AtlasTextures::Release(RenderBackend& backend) {
    for (int id : ownedTextures_) backend.DestroyTexture(id);
    for (int id : retired_) backend.DestroyTexture(id);
    if (checker_.id) backend.DestroyTexture(checker_.id);
    Forget();
}

void AtlasTextures::Forget() {
    places_.clear();
    parts_.clear();
    pageDone_.clear();
    prefetch_ = true;
    prefetched_.clear();
    ownedTextures_.clear();
    retired_.clear();
    checker_ = {};
}

void AtlasTextures::Grow() {
    const size_t n = atlas_->pages().size();
    if (places_.size() < n) {
        // Downloaded pictures join the atlas as pages in play: room for them is made now.
        const bool fresh = places_.empty();
        const size_t room = places_.capacity() >= n ? places_.capacity() : n + kRoomForDownloads;
        group_.reserve(room);
        placed_.reserve(room);
        places_.reserve(room);
        pageDone_.reserve(room);
        packable_.reserve(room);
        sheetParts_.reserve(room);
        ownedTextures_.reserve(room);
        places_.resize(n);
        pageDone_.resize(n, 0);
        if (fresh) ReserveSpare();
    }
}

void AtlasTextures::ReserveSpare() {
    const auto& pages = atlas_->pages();
    const int sheetSize = SheetSize();
    size_t largest = 0;
    for (const AtlasPage& page : pages) {
        if (page.pixels || !PackedPage(page, sheetSize)) continue;
        int halvings = AtlasPageReader::Halvings(downscale_);
        const std::string& path = AtlasPageReader::FileFor(page, halvings);
        const std::optional<AssetBytes> file = source().Map(path);
        int w = 0, h = 0;
        if (!file || !PngSize(file->bytes(), w, h)) continue;
        for (int k = 0; k < halvings; ++k) {
            w = (w + 1) / 2;
            h = (h + 1) / 2;
        }
        largest = std::max(largest, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    }
    spareRoom_ = std::max(spareRoom_, largest);
    spare_.reserve(spareRoom_);
}

void AtlasTextures::KeepSpare(std::vector<uint8_t>& rgba) {
    if (rgba.capacity() > spare_.capacity() && rgba.capacity() <= spareRoom_) spare_.swap(rgba);
    std::vector<uint8_t>().swap(rgba);
}

int AtlasTextures::SheetSize() const {
    return std::min(backend_->maxTextureSize(), 4096);
}

int AtlasTextures::CheckerTexture() {
    if (checker_.id) return checker_.id;
    constexpr int kSize = 16;
    uint8_t px[kSize * kSize * 4];
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            uint8_t* p = px + (y * kSize + x) * 4;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    checker_ = backend_->CreateTexture(kSize, kSize, px);
    return checker_.id;
}

void AtlasTextures::LogMissing(std::string_view name) {
    if (missingLogged_.find(name) != missingLogged_.end()) return;
    missingLogged_.emplace(name);
    engine_->log().Warning("missing sprite \"" + std::string(name) + "\": drawn as a checker");
}

// Reads a page's pixels at the texture scale. False when the backend has no pixel access or
// the page cannot be read (the caller then loads the PNG as a texture of its own).
bool AtlasTextures::LoadPagePixels(size_t page, LoadedPage& out, std::string& error,
                                   bool intoSpare) {
    if (auto it = prefetched_.find(page); it != prefetched_.end()) {
        out = std::move(it->second);
        prefetched_.erase(it);
        return true;
    }
    out.page = page;
    if (intoSpare) out.rgba.swap(spare_);
    const int wanted = AtlasPageReader::Halvings(downscale_);
    const PageInput in = AtlasPageReader::Open(atlas_->pages()[page], page, wanted, source());
    RenderBackend& backend = *backend_;
    const auto read = [&backend](std::span<const unsigned char> png, int halvings, int& w, int& h,
                                 std::vector<uint8_t>& rgba, std::string& why) {
        return backend.LoadImagePixels(png, halvings, w, h, rgba, why);
    };
    if (!AtlasPageReader::ReadPage(in, read, out.w, out.h, out.rgba, error)) return false;
    out.scale = 1.0f / static_cast<float>(1 << wanted);
    out.stride = out.w;
    return true;
}

// A page as a texture of its own, from its full-size file; {} when it cannot be loaded.
TextureInfo AtlasTextures::LoadPageTexture(size_t page, std::string& error) {
    const std::string& path = atlas_->pages()[page].imagePath;
    const std::optional<AssetBytes> png = source().Map(path);
    if (!png) {
        error = "not among the assets";
        return {};
    }
    return backend_->LoadTexture(png->bytes(), error);
}

const AssetSource& AtlasTextures::source() const {
    return engine_->Use<Assets>().source();
}

// A page of its own: the big ones (the UI and the backgrounds), read only when first drawn. Unless
// `whole`, only the area the frame's marked sprites cover becomes the texture.
void AtlasTextures::LoadSinglePage(size_t page, bool whole) {
    const std::string& path = atlas_->pages()[page].imagePath;
    LoadedPage l;
    std::string error;
    if (!LoadPagePixels(page, l, error)) {
        const TextureInfo t = LoadPageTexture(page, error);
        if (!t.id)
            engine_->log().Error("cannot load atlas page " + path + ": " + error);
        else
            ownedTextures_.push_back(t.id);
        places_[page] = {t.id, t.width, t.height, 0, 0, 1};
        return;
    }
    parts_.resize(places_.size());
    parts_[page].clear();
    std::vector<TexturePart> cuts;
    int w = 0, h = 0;
    if (!whole && PackWantedSprites(page, l, cuts, w, h)) {
        const TextureInfo t = backend_->CreateTextureFromParts(w, h, cuts, 1);
        if (t.id) {
            ownedTextures_.push_back(t.id);
            places_[page] = {t.id, w, h, 0, 0, l.scale, true};
            return;
        }
        parts_[page].clear();  // too large after all: whole below
    }
    const TextureInfo t = backend_->CreateTexture(l.w, l.h, l.rgba.data());
    if (!t.id)
        engine_->log().Error("atlas page too large: " + path);
    else
        ownedTextures_.push_back(t.id);
    places_[page] = {t.id, l.w, l.h, 0, 0, l.scale};
}

// Lays out the sprites the frame marked on the page, each with a margin, in rows of a `width` x
// `height` texture: `cuts` are their parts, read from `l`'s pixels. False when nothing is marked
// or that would save little.
bool AtlasTextures::PackWantedSprites(size_t page, const LoadedPage& l,
                                      std::vector<TexturePart>& placed, int& width, int& height) {
    if (page >= wantedSprites_.size() || wantedSprites_[page].empty()) return false;
    std::vector<const SpriteInfo*>& sprites = wantedSprites_[page];
    // In page order, so the layout is the same on every run.
    std::sort(sprites.begin(), sprites.end(), [](const SpriteInfo* a, const SpriteInfo* b) {
        return std::tie(a->y, a->x, a->w, a->h, a->name) <
               std::tie(b->y, b->x, b->w, b->h, b->name);
    });
    sprites.erase(std::unique(sprites.begin(), sprites.end()), sprites.end());
    struct Cut {
        const SpriteInfo* sprite;
        int x0, y0, w, h;  // in the page's texels
        int toX = 0, toY = 0;
    };
    std::vector<Cut> cuts;
    const float k = l.scale;
    for (const SpriteInfo* s : sprites) {
        const int x0 =
            std::max(0, static_cast<int>(std::floor(static_cast<float>(s->x) * k)) - kCropPad);
        const int y0 =
            std::max(0, static_cast<int>(std::floor(static_cast<float>(s->y) * k)) - kCropPad);
        const int x1 = std::min(
            l.w, static_cast<int>(std::ceil(static_cast<float>(s->x + s->w) * k)) + kCropPad);
        const int y1 = std::min(
            l.h, static_cast<int>(std::ceil(static_cast<float>(s->y + s->h) * k)) + kCropPad);
        if (x1 > x0 && y1 > y0) cuts.push_back({s, x0, y0, x1 - x0, y1 - y0});
    }
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const Cut& a, const Cut& b) { return a.h > b.h; });
    // Rows as wide as the page at most, tallest first.
    int x = 0, y = 0, row = 0;
    width = 0;
    for (Cut& cut : cuts) {
        if (x > 0 && x + cut.w > l.w) {
            x = 0;
            y += row;
            row = 0;
        }
        cut.toX = x;
        cut.toY = y;
        x += cut.w;
        width = std::max(width, x);
        row = std::max(row, cut.h);
    }
    height = y + row;
    // Most of the page in use (its sprites all on one screen): kept whole, so a sprite shown
    // later does not read the page again.
    if (cuts.empty() || static_cast<long>(width) * height * 4 > static_cast<long>(l.w) * l.h * 3)
        return false;
    placed.clear();
    placed.reserve(cuts.size());
    for (const Cut& cut : cuts) {
        placed.push_back(
            {cut.toX, cut.toY, cut.w, cut.h,
             l.rgba.data() + (static_cast<size_t>(cut.y0) * static_cast<size_t>(l.stride) +
                              static_cast<size_t>(cut.x0)) *
                                 4,
             l.stride});
        parts_[page].push_back({cut.sprite, cut.toX - cut.x0, cut.toY - cut.y0});
    }
    return true;
}

const AtlasTextures::SpritePart* AtlasTextures::FindPart(const SpriteInfo& info) const {
    const auto page = static_cast<size_t>(info.page);
    if (page >= parts_.size()) return nullptr;
    for (const SpritePart& part : parts_[page])
        if (part.sprite == &info) return &part;
    return nullptr;
}

void AtlasTextures::MakeWhole(size_t page) {
    // The batch may still hold quads of the part texture: it goes once the frame is drawn.
    retired_.push_back(places_[page].texture);
    std::erase(ownedTextures_, places_[page].texture);
    LoadSinglePage(page, true);
}

// A packed page is made when first drawn, in one sheet with the other packed pages read ahead
// for the same frame: pages the scene never draws cost neither a decode nor texture memory.
void AtlasTextures::EnsurePage(size_t page) {
    const auto& pages = atlas_->pages();
    Grow();
    if (pageDone_[page]) return;
    const int sheetSize = SheetSize();
    constexpr int kPad = kSheetPad;
    auto small = [&](size_t i) { return PackedPage(pages[i], sheetSize); };
    if (!small(page)) {
        pageDone_[page] = 1;
        LoadSinglePage(page, false);
        return;
    }
    std::vector<size_t>& group = group_;
    group.assign(1, page);
    for (const auto& [i, pixels] : prefetched_)
        if (i != page && i < pages.size() && !pageDone_[i] && small(i)) group.push_back(i);
    std::vector<LoadedPage>& packable = packable_;
    packable.clear();
    for (size_t i : group) {
        pageDone_[i] = 1;
        LoadedPage l;
        std::string error;
        if (!LoadPagePixels(i, l, error, true)) {
            KeepSpare(l.rgba);
            const TextureInfo t = LoadPageTexture(i, error);
            if (!t.id)
                engine_->log().Error("cannot load atlas page " + pages[i].imagePath + ": " + error);
            else
                ownedTextures_.push_back(t.id);
            places_[i] = {t.id, t.width, t.height, 0, 0, 1};
            continue;
        }
        // Only the part the sprites use is copied into the sheet. (Packed pages stay whole: the
        // effects and attachments they hold show up in play, where reading a page again stalls.)
        const AtlasPage& p = pages[i];
        l.w = std::min(l.w, static_cast<int>(std::ceil(static_cast<float>(p.usedW) * l.scale)));
        l.h = std::min(l.h, static_cast<int>(std::ceil(static_cast<float>(p.usedH) * l.scale)));
        packable.push_back(std::move(l));
    }
    std::sort(packable.begin(), packable.end(),
              [](const LoadedPage& a, const LoadedPage& b) { return a.h > b.h; });
    // Shelf packing: rows of pages, tallest first; a full sheet starts the next one.
    size_t next = 0;
    while (next < packable.size()) {
        int x = 0, y = 0, shelf = 0, usedW = 0;
        auto& placed = placed_;
        placed.clear();
        for (; next < packable.size(); ++next) {
            const LoadedPage& l = packable[next];
            if (x + l.w + kPad > sheetSize) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            if (y + l.h + kPad > sheetSize) break;
            placed.push_back({next, {x, y}});
            x += l.w + kPad;
            usedW = std::max(usedW, x);
            shelf = std::max(shelf, l.h + kPad);
        }
        const int usedH = y + shelf;
        // Rows keep the width they were read with; only the used part goes to the sheet.
        std::vector<TexturePart>& sheetParts = sheetParts_;
        sheetParts.clear();
        for (const auto& [index, at] : placed) {
            const LoadedPage& l = packable[index];
            sheetParts.push_back({at.first, at.second, l.w, l.h, l.rgba.data(), l.stride});
        }
        const TextureInfo t = backend_->CreateTextureFromParts(usedW, usedH, sheetParts, kPad);
        for (const auto& [index, at] : placed) KeepSpare(packable[index].rgba);
        if (t.id)
            ownedTextures_.push_back(t.id);
        else
            engine_->log().Error("cannot create an atlas sheet");
        for (const auto& [index, at] : placed)
            places_[packable[index].page] = {t.id,     usedW,     usedH,
                                             at.first, at.second, packable[index].scale};
    }
}

void AtlasTextures::Want(const SpriteInfo* info, bool shown) {
    if (!atlas_ || !info) return;
    const size_t n = atlas_->pages().size();
    if (wanted_.size() < n) wanted_.resize(n, 0);
    if (info->page < 0 || static_cast<size_t>(info->page) >= n) return;
    const auto page = static_cast<size_t>(info->page);
    if (shown) wanted_[page] = 1;
    if (wantedSprites_.size() < n) wantedSprites_.resize(n);
    wantedSprites_[page].push_back(info);
}

std::vector<size_t> AtlasTextures::TakeWanted() {
    std::vector<size_t> todo;
    if (!atlas_) return todo;
    const size_t n = atlas_->pages().size();
    Grow();
    if (wanted_.size() < n) wanted_.resize(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (wanted_[i] && !pageDone_[i] && !prefetched_.contains(i)) todo.push_back(i);
    std::fill(wanted_.begin(), wanted_.end(), 0);
    return todo;
}

void AtlasTextures::Prefetch() {
    prefetch_ = false;
    if (!atlas_) return;
    // What was read ahead for graphics this frame does not draw after all is not made.
    Grow();
    if (wanted_.size() < pageDone_.size()) wanted_.resize(pageDone_.size(), 0);
    std::erase_if(prefetched_, [this](const auto& read) { return !wanted_[read.first]; });
    std::vector<size_t> todo = TakeWanted();
    if (todo.size() < 2) return;  // nothing to gain over reading it when drawn
    RenderBackend& backend = *backend_;
    std::vector<LoadedPage> loaded = AtlasPageReader::ReadMany(
        atlas_->pages(), todo, AtlasPageReader::Halvings(downscale_), source(),
        [&backend](std::span<const unsigned char> png, int halvings, int& w, int& h,
                   std::vector<uint8_t>& rgba, std::string& error) {
            return backend.LoadImagePixels(png, halvings, w, h, rgba, error);
        });
    // A page that failed is read again when drawn, where the reason gets logged.
    for (LoadedPage& l : loaded)
        if (!l.rgba.empty()) prefetched_.emplace(l.page, std::move(l));
}

void AtlasTextures::StartReadAhead(std::vector<size_t> todo, int downscale,
                                   AtlasPageReader::PixelReader read) {
    readAheadDownscale_ = downscale;
    // The files are taken from the source here, on the main thread; the worker only decodes.
    std::vector<PageInput> inputs;
    inputs.reserve(todo.size());
    const int halvings = AtlasPageReader::Halvings(downscale);
    for (size_t i : todo)
        inputs.push_back(AtlasPageReader::Open(atlas_->pages()[i], i, halvings, source()));
    readAhead_ = std::thread([this, inputs = std::move(inputs), read = std::move(read)]() mutable {
        readAheadPages_ = AtlasPageReader::ReadMany(std::move(inputs), read);
    });
}

void AtlasTextures::TakeReadAhead() {
    if (!readAhead_.joinable()) return;
    readAhead_.join();
    if (readAheadDownscale_ == downscale_)
        for (LoadedPage& l : readAheadPages_)
            if (!l.rgba.empty() && (l.page >= pageDone_.size() || !pageDone_[l.page]))
                prefetched_.emplace(l.page, std::move(l));
    readAheadPages_.clear();
}

void AtlasTextures::EndFrame() {
    prefetched_.clear();
    for (std::vector<const SpriteInfo*>& sprites : wantedSprites_) sprites.clear();
    if (!backend_) return;
    for (int id : retired_) backend_->DestroyTexture(id);
    retired_.clear();
}

const AtlasTextures::PagePlace* AtlasTextures::PageTexture(int page) {
    if (page < 0 || !atlas_ || page >= static_cast<int>(atlas_->pages().size())) return nullptr;
    EnsurePage(static_cast<size_t>(page));
    const PagePlace& p = places_[static_cast<size_t>(page)];
    return p.texture ? &p : nullptr;
}

bool AtlasTextures::SpriteTexture(const SpriteInfo* info, int& texture, UvRect& uv) {
    if (!info) return false;
    const PagePlace* page = PageTexture(info->page);
    if (!page) return false;
    int dx = page->x, dy = page->y;
    if (page->cropped) {
        if (const SpritePart* part = FindPart(*info)) {
            dx = part->dx;
            dy = part->dy;
        } else {
            MakeWhole(static_cast<size_t>(info->page));
            page = PageTexture(info->page);
            if (!page) return false;
            dx = page->x;
            dy = page->y;
        }
    }
    texture = page->texture;
    const float pw = static_cast<float>(page->sheetW), ph = static_cast<float>(page->sheetH);
    const float k = page->scale;
    const float x = static_cast<float>(dx) + static_cast<float>(info->x) * k,
                y = static_cast<float>(dy) + static_cast<float>(info->y) * k;
    uv = {x / pw, y / ph, (x + static_cast<float>(info->w) * k) / pw,
          (y + static_cast<float>(info->h) * k) / ph};
    return true;
}

}  // namespace devour
