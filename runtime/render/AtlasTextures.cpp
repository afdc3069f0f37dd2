#include "runtime/render/AtlasTextures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/render/SpriteAtlas.h"

namespace devour {

namespace {

constexpr int kSheetPad = 2;
// Texels kept around the sprites of a cropped page: filtering, and the software renderer's scaled
// copies of nine-slice corners, read a few past a sprite's edge (2 showed in screenshots).
constexpr int kCropPad = 8;

bool PackedPage(const AtlasPage& p, int sheetSize) {
    return p.usedW > 0 && p.usedH > 0 && p.usedW + kSheetPad <= sheetSize / 2 &&
           p.usedH + kSheetPad <= sheetSize / 2 &&
           static_cast<long>(p.usedW) * p.usedH <= static_cast<long>(sheetSize) * sheetSize / 8;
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
        places_.resize(n);
        pageDone_.resize(n, 0);
    }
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
bool AtlasTextures::LoadPagePixels(size_t page, LoadedPage& out, std::string& error) {
    if (auto it = prefetched_.find(page); it != prefetched_.end()) {
        out = std::move(it->second);
        prefetched_.erase(it);
        return true;
    }
    out.page = page;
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
    int x0 = 0, y0 = 0, x1 = l.w, y1 = l.h;
    const bool cropped = !whole && WantedPart(page, l.w, l.h, l.scale, x0, y0, x1, y1);
    if (cropped) {
        const int w = x1 - x0, h = y1 - y0;
        std::vector<uint8_t> part(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (int row = 0; row < h; ++row)
            std::copy_n(
                l.rgba.data() + (static_cast<size_t>(y0 + row) * static_cast<size_t>(l.stride) +
                                 static_cast<size_t>(x0)) *
                                    4,
                static_cast<size_t>(w) * 4,
                part.data() + static_cast<size_t>(row) * static_cast<size_t>(w) * 4);
        std::vector<uint8_t>().swap(l.rgba);
        l.rgba.swap(part);
        l.w = w;
        l.h = h;
    }
    const TextureInfo t = backend_->CreateTexture(l.w, l.h, l.rgba.data());
    if (!t.id)
        engine_->log().Error("atlas page too large: " + path);
    else
        ownedTextures_.push_back(t.id);
    places_[page] = {t.id,  l.w, l.h, -x0, -y0, l.scale, cropped && t.id != 0,
                     false, 0,   0,   l.w, l.h};
}

bool AtlasTextures::WantedPart(size_t page, int w, int h, float scale, int& x0, int& y0, int& x1,
                               int& y1) const {
    if (page >= wantedArea_.size() || wantedArea_[page][2] <= wantedArea_[page][0]) return false;
    const std::array<int, 4>& a = wantedArea_[page];
    x0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(a[0]) * scale)) - kCropPad);
    y0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(a[1]) * scale)) - kCropPad);
    x1 = std::min(w, static_cast<int>(std::ceil(static_cast<float>(a[2]) * scale)) + kCropPad);
    y1 = std::min(h, static_cast<int>(std::ceil(static_cast<float>(a[3]) * scale)) + kCropPad);
    // Most of the page in use (a monster's parts, say): kept whole, so an attachment shown later
    // does not read the page again.
    return x1 > x0 && y1 > y0 &&
           static_cast<long>(x1 - x0) * (y1 - y0) * 4 <= static_cast<long>(w) * h * 3;
}

void AtlasTextures::CoverSprite(const SpriteInfo& info) {
    const auto page = static_cast<size_t>(info.page);
    const PagePlace& p = places_[page];
    const float k = p.scale;
    const float x0 = static_cast<float>(p.x) + static_cast<float>(info.x) * k,
                y0 = static_cast<float>(p.y) + static_cast<float>(info.y) * k;
    const float x1 = x0 + static_cast<float>(info.w) * k, y1 = y0 + static_cast<float>(info.h) * k;
    if (x0 >= static_cast<float>(p.heldX) && y0 >= static_cast<float>(p.heldY) &&
        x1 <= static_cast<float>(p.heldX + p.heldW) && y1 <= static_cast<float>(p.heldY + p.heldH))
        return;
    // The batch may still hold quads of the part texture: it goes once the frame is drawn. A
    // sheet stays for its other pages; this page then has a texture of its own.
    if (!p.shared) {
        retired_.push_back(p.texture);
        std::erase(ownedTextures_, p.texture);
    }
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
    std::vector<size_t> group{page};
    for (const auto& [i, pixels] : prefetched_)
        if (i != page && i < pages.size() && !pageDone_[i] && small(i)) group.push_back(i);
    std::vector<LoadedPage> packable;
    for (size_t i : group) {
        pageDone_[i] = 1;
        LoadedPage l;
        std::string error;
        if (!LoadPagePixels(i, l, error)) {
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
        std::vector<std::pair<size_t, std::pair<int, int>>> placed;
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
        std::vector<uint8_t> sheet(static_cast<size_t>(usedW) * static_cast<size_t>(usedH) * 4, 0);
        for (const auto& [index, at] : placed) {
            LoadedPage& l = packable[index];
            // Rows keep the width they were read with; only the used part is copied.
            for (int row = 0; row < l.h; ++row)
                std::copy_n(
                    l.rgba.data() + static_cast<size_t>(row) * static_cast<size_t>(l.stride) * 4,
                    static_cast<size_t>(l.w) * 4,
                    sheet.data() +
                        (static_cast<size_t>(at.second + row) * static_cast<size_t>(usedW) +
                         static_cast<size_t>(at.first)) *
                            4);
            std::vector<uint8_t>().swap(l.rgba);
        }
        const TextureInfo t = backend_->CreateTexture(usedW, usedH, sheet.data());
        if (t.id)
            ownedTextures_.push_back(t.id);
        else
            engine_->log().Error("cannot create an atlas sheet");
        for (const auto& [index, at] : placed)
            places_[packable[index].page] = {
                t.id, usedW, usedH, at.first, at.second, packable[index].scale, false, true};
    }
}

void AtlasTextures::Want(const SpriteInfo* info, bool shown) {
    if (!atlas_ || !info) return;
    const size_t n = atlas_->pages().size();
    if (wanted_.size() < n) wanted_.resize(n, 0);
    if (info->page < 0 || static_cast<size_t>(info->page) >= n) return;
    const auto page = static_cast<size_t>(info->page);
    if (shown) wanted_[page] = 1;
    if (wantedArea_.size() < n) wantedArea_.resize(n, {0, 0, 0, 0});
    std::array<int, 4>& a = wantedArea_[page];
    const int x1 = info->x + info->w, y1 = info->y + info->h;
    if (a[2] <= a[0])
        a = {info->x, info->y, x1, y1};
    else
        a = {std::min(a[0], info->x), std::min(a[1], info->y), std::max(a[2], x1),
             std::max(a[3], y1)};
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
    wantedArea_.clear();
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
    if (page->cropped) {
        CoverSprite(*info);
        page = PageTexture(info->page);
        if (!page) return false;
    }
    texture = page->texture;
    const float pw = static_cast<float>(page->sheetW), ph = static_cast<float>(page->sheetH);
    const float k = page->scale;
    const float x = static_cast<float>(page->x) + static_cast<float>(info->x) * k,
                y = static_cast<float>(page->y) + static_cast<float>(info->y) * k;
    uv = {x / pw, y / ph, (x + static_cast<float>(info->w) * k) / pw,
          (y + static_cast<float>(info->h) * k) / ph};
    return true;
}

}  // namespace devour
