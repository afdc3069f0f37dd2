#include "runtime/render/Renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/Camera.h"
#include "runtime/render/CameraRegistry.h"
#include "runtime/render/ParticleEmitter.h"
#include "runtime/render/Screen.h"
#include "runtime/render/SortingGroup.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"
#include "runtime/render/TrailRenderer.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIEventSystem.h"

namespace devour {

struct Renderer::DrawItem {
    enum class Kind : uint8_t { Sprite, Skeleton, Text, Particles, Trail, WorldCanvas };
    Kind kind = Kind::Sprite;
    // The unit it sorts with: its own key, or that of the sorting group around it.
    int groupOrder = 0;
    float groupZ = 0;
    uint32_t groupSeq = 0;
    // Its place inside the group (zero outside any group).
    int order = 0;
    float z = 0;
    uint32_t seq = 0;
    Component* component = nullptr;
};

namespace {

using DrawItem = Renderer::DrawItem;

bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.groupOrder != b.groupOrder) return a.groupOrder < b.groupOrder;
    if (a.groupZ != b.groupZ) return a.groupZ > b.groupZ;  // farther first
    if (a.groupSeq != b.groupSeq) return a.groupSeq < b.groupSeq;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.seq < b.seq;
}

uint8_t Byte(float v) {
    const float c = v < 0 ? 0 : v > 1 ? 1 : v;
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

struct UvRect {
    float u0 = 0, vTop = 0, u1 = 1, vBottom = 1;
};

constexpr int kArtHeight = 1920;

// Atlas art is made for a 1920-pixel-high screen: on a screen half that high or less the pages
// are kept at half size, a quarter of the memory, with no visible loss.
int DownscaleFor(int screenHeight) {
    return screenHeight * 2 <= kArtHeight ? 2 : 1;
}

struct LoadedPage {
    size_t page = 0;
    int w = 0, h = 0;
    int stride = 0;   // pixels per row as read
    float scale = 1;  // texture pixels per atlas pixel
    std::vector<uint8_t> rgba;
};

struct GroupKey {
    int order = 0;
    float z = 0;
    uint32_t seq = 0;
};

}  // namespace

struct Renderer::Impl {
    std::vector<DrawItem> items;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    int batchTexture = -1;
    std::vector<Renderer::PagePlace> places;  // by atlas page
    std::vector<uint8_t> pageDone;            // by atlas page: read (or tried) already
    int downscale = 1;                        // atlas pixels per texture pixel
    bool prefetch = true;  // read the pages the next frame needs, in parallel, first
    std::unordered_map<size_t, LoadedPage> prefetched;  // read ahead, not uploaded yet
    // ReadAhead's worker and what it read, for the first frame drawn at that downscale.
    std::thread readAhead;
    std::vector<LoadedPage> readAheadPages;
    int readAheadDownscale = 0;
    std::vector<int> ownedTextures;  // the sheets

    TextureInfo checker;
    struct TextEntry {
        TextureInfo texture;
        uint64_t lastFrame = 0;
    };
    std::unordered_map<std::string, TextEntry> texts;
    std::string key;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> missingLogged;
    std::vector<SlotDraw> slots;
    std::vector<UIGraphicEntry> ui;
    uint64_t frame = 0;
    uint32_t seq = 0;
    Affine worldToOut;
    float outHeight = 0;
    float pixelsPerWorldUnit = 1;
};

Renderer::Renderer(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->items.reserve(2048);
    impl_->vertices.reserve(16384);
    impl_->indices.reserve(24576);
    impl_->ui.reserve(512);
    impl_->key.reserve(256);
    impl_->slots.reserve(64);
}

Renderer::~Renderer() {
    if (impl_->readAhead.joinable()) impl_->readAhead.join();
    SetBackend(nullptr);
}

void Renderer::SetBackend(RenderBackend* backend) {
    if (backend_ == backend) return;
    if (backend_) {
        // Free what the old device holds while it still exists.
        for (int id : impl_->ownedTextures) backend_->DestroyTexture(id);
        for (const auto& [k, e] : impl_->texts)
            if (e.texture.id) backend_->DestroyTexture(e.texture.id);
        if (impl_->checker.id) backend_->DestroyTexture(impl_->checker.id);
    }
    backend_ = backend;
    impl_->places.clear();
    impl_->pageDone.clear();
    impl_->prefetch = true;
    impl_->prefetched.clear();
    impl_->ownedTextures.clear();
    impl_->texts.clear();
    impl_->checker = {};
}

void Renderer::ReloadTextures() {
    // The device dropped them already: forget the ids, reload on demand.
    impl_->places.clear();
    impl_->pageDone.clear();
    impl_->prefetch = true;
    impl_->prefetched.clear();
    impl_->ownedTextures.clear();
    impl_->texts.clear();
    impl_->checker = {};
}

void Renderer::Step(FramePhase phase, Engine& /*engine*/) {
    if (phase == FramePhase::Draw && backend_) DrawFrame();
}

namespace {

// Everything DrawFrame needs while it walks, bundled so the helpers stay small.
struct Frame {
    Engine& engine;
    RenderBackend& backend;
    Renderer::Impl& s;
    RenderStats& stats;
    const SpriteAtlas* atlas;
    int textCacheFrames;
};

void Flush(Frame& f) {
    auto& s = f.s;
    if (!s.indices.empty()) {
        f.backend.DrawTriangles(s.batchTexture < 0 ? 0 : s.batchTexture, s.vertices.data(),
                                static_cast<int>(s.vertices.size()), s.indices.data(),
                                static_cast<int>(s.indices.size()));
        ++f.stats.drawCalls;
    }
    s.vertices.clear();
    s.indices.clear();
    s.batchTexture = -1;
}

void UseTexture(Frame& f, int texture) {
    if (f.s.batchTexture != texture && !f.s.indices.empty()) Flush(f);
    f.s.batchTexture = texture;
}

// A quad of local corners (x0, y0)-(x1, y1), y up, mapped by `m` into output pixels.
void Quad(Frame& f, int texture, const Affine& m, float x0, float y0, float x1, float y1, UvRect uv,
          Color c) {
    if (c.a <= 0) return;
    UseTexture(f, texture);
    auto& s = f.s;
    const int base = static_cast<int>(s.vertices.size());
    const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    auto put = [&](float x, float y, float u, float v) {
        const Vector3 p = m.Apply({x, y, 0});
        s.vertices.push_back({p.x, p.y, r, g, b, a, u, v});
    };
    put(x0, y0, uv.u0, uv.vBottom);
    put(x1, y0, uv.u1, uv.vBottom);
    put(x1, y1, uv.u1, uv.vTop);
    put(x0, y1, uv.u0, uv.vTop);
    for (int i : {0, 1, 2, 0, 2, 3}) s.indices.push_back(base + i);
    ++f.stats.quads;
}

int CheckerTexture(Frame& f) {
    if (f.s.checker.id) return f.s.checker.id;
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
    f.s.checker = f.backend.CreateTexture(kSize, kSize, px);
    return f.s.checker.id;
}

void LogMissing(Frame& f, std::string_view name) {
    if (f.s.missingLogged.find(name) != f.s.missingLogged.end()) return;
    f.s.missingLogged.emplace(name);
    f.engine.log().Warning("missing sprite \"" + std::string(name) + "\": drawn as a checker");
}

// The file to read for a page wanted `halvings` times halved: the half-size file when there is
// one, which leaves one halving fewer to do.
const std::string& PageFile(const AtlasPage& page, int& halvings) {
    if (halvings > 0 && !page.halfImagePath.empty()) {
        --halvings;
        return page.halfImagePath;
    }
    return page.imagePath;
}

// Reads a page's pixels at the frame's texture scale. False when the backend has no pixel
// access (the caller then loads the PNG as a texture of its own).
bool LoadPagePixels(Frame& f, size_t page, LoadedPage& out, std::string& error) {
    if (auto it = f.s.prefetched.find(page); it != f.s.prefetched.end()) {
        out = std::move(it->second);
        f.s.prefetched.erase(it);
        return true;
    }
    out.page = page;
    int halvings = 0;
    for (int k = f.s.downscale; k > 1; k /= 2) ++halvings;
    const int wanted = halvings;
    const std::string& file = PageFile(f.atlas->pages()[page], halvings);
    if (!f.backend.LoadImagePixels(file, halvings, out.w, out.h, out.rgba, error)) return false;
    out.scale = 1.0f / static_cast<float>(1 << wanted);
    out.stride = out.w;
    return true;
}

// A page of its own: the big ones (the UI and the backgrounds), read only when first drawn.
void LoadSinglePage(Frame& f, size_t page) {
    auto& s = f.s;
    const std::string& path = f.atlas->pages()[page].imagePath;
    LoadedPage l;
    std::string error;
    if (!LoadPagePixels(f, page, l, error)) {
        const TextureInfo t = f.backend.LoadTexture(path, error);
        if (!t.id)
            f.engine.log().Error("cannot load atlas page " + path + ": " + error);
        else
            s.ownedTextures.push_back(t.id);
        s.places[page] = {t.id, t.width, t.height, 0, 0, 1};
        return;
    }
    const TextureInfo t = f.backend.CreateTexture(l.w, l.h, l.rgba.data());
    if (!t.id)
        f.engine.log().Error("atlas page too large: " + path);
    else
        s.ownedTextures.push_back(t.id);
    s.places[page] = {t.id, l.w, l.h, 0, 0, l.scale};
}

constexpr int kSheetPad = 2;

int SheetSize(const Frame& f) {
    return std::min(f.backend.maxTextureSize(), 4096);
}

bool PackedPage(const AtlasPage& p, int sheetSize) {
    return p.usedW > 0 && p.usedH > 0 && p.usedW + kSheetPad <= sheetSize / 2 &&
           p.usedH + kSheetPad <= sheetSize / 2 &&
           static_cast<long>(p.usedW) * p.usedH <= static_cast<long>(sheetSize) * sheetSize / 8;
}

// Small pages (every monster has its own) are packed together into sheets sized to what they
// hold, so sprites of different pages still share draw calls. Pages whose sprites cover more
// than an eighth of a sheet (the UI, the backgrounds) stay alone and are read lazily.
void EnsurePage(Frame& f, size_t page) {
    auto& s = f.s;
    const auto& pages = f.atlas->pages();
    if (s.places.size() < pages.size()) {
        s.places.resize(pages.size());
        s.pageDone.resize(pages.size(), 0);
    }
    if (s.pageDone[page]) return;
    const int sheetSize = SheetSize(f);
    constexpr int kPad = kSheetPad;
    auto small = [&](size_t i) { return PackedPage(pages[i], sheetSize); };
    if (!small(page)) {
        s.pageDone[page] = 1;
        LoadSinglePage(f, page);
        return;
    }
    std::vector<LoadedPage> packable;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (s.pageDone[i] || !small(i)) continue;
        s.pageDone[i] = 1;
        LoadedPage l;
        std::string error;
        if (!LoadPagePixels(f, i, l, error)) {
            const TextureInfo t = f.backend.LoadTexture(pages[i].imagePath, error);
            if (!t.id)
                f.engine.log().Error("cannot load atlas page " + pages[i].imagePath + ": " + error);
            else
                s.ownedTextures.push_back(t.id);
            s.places[i] = {t.id, t.width, t.height, 0, 0, 1};
            continue;
        }
        // Only the part the sprites use is copied into the sheet.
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
        const TextureInfo t = f.backend.CreateTexture(usedW, usedH, sheet.data());
        if (t.id)
            s.ownedTextures.push_back(t.id);
        else
            f.engine.log().Error("cannot create an atlas sheet");
        for (const auto& [index, at] : placed)
            s.places[packable[index].page] = {t.id,     usedW,     usedH,
                                              at.first, at.second, packable[index].scale};
    }
}

// The pages the collected frame draws (and, when one of them is packed, every packed page)
// that are neither loaded nor read ahead already.
std::vector<size_t> PagesToRead(Frame& f) {
    auto& s = f.s;
    const auto& pages = f.atlas->pages();
    if (s.places.size() < pages.size()) {
        s.places.resize(pages.size());
        s.pageDone.resize(pages.size(), 0);
    }
    std::vector<uint8_t> wanted(pages.size(), 0);
    auto want = [&](const SpriteInfo* info) {
        if (info && info->page >= 0 && static_cast<size_t>(info->page) < pages.size())
            wanted[static_cast<size_t>(info->page)] = 1;
    };
    for (const DrawItem& item : s.items) {
        switch (item.kind) {
            case DrawItem::Kind::Sprite:
                want(static_cast<SpriteRenderer*>(item.component)->spriteInfo());
                break;
            case DrawItem::Kind::Skeleton:
                s.slots.clear();
                static_cast<SkeletonAnimation*>(item.component)->CollectDraws(s.slots);
                for (const SlotDraw& slot : s.slots)
                    if (!slot.sprite.empty()) want(f.atlas->Find(slot.sprite));
                break;
            case DrawItem::Kind::Particles:
                want(static_cast<ParticleEmitter*>(item.component)
                         ->spriteResolver()
                         .Resolve(f.engine));
                break;
            case DrawItem::Kind::Trail:
                want(static_cast<TrailRenderer*>(item.component)
                         ->spriteResolver()
                         .Resolve(f.engine));
                break;
            default:
                break;
        }
    }
    for (const UIGraphicEntry& e : s.ui)
        if (auto* img = dynamic_cast<Image*>(e.graphic); img && !img->sprite().empty())
            want(img->spriteInfo());
    const int sheetSize = SheetSize(f);
    bool anyPacked = false;
    for (size_t i = 0; i < pages.size(); ++i)
        anyPacked = anyPacked || (wanted[i] && PackedPage(pages[i], sheetSize));
    std::vector<size_t> todo;
    for (size_t i = 0; i < pages.size(); ++i)
        if (!s.pageDone[i] && !s.prefetched.contains(i) &&
            (wanted[i] || (anyPacked && PackedPage(pages[i], sheetSize))))
            todo.push_back(i);
    return todo;
}

int Halvings(int downscale) {
    int halvings = 0;
    for (int k = downscale; k > 1; k /= 2) ++halvings;
    return halvings;
}

// Reads `todo` on several threads at once, so start-up waits for the slowest PNG, not for
// all. A page that fails comes back empty.
std::vector<LoadedPage> ReadPages(const std::vector<AtlasPage>& pages, std::vector<size_t> todo,
                                  int halvings, const Renderer::PixelReader& read) {
    // The largest first, so the slowest reads start at once; the full-size pixels in flight
    // are held to a budget, so reading ahead does not raise the peak memory much.
    auto bytes = [&](size_t i) {
        return static_cast<size_t>(pages[i].usedW) * static_cast<size_t>(pages[i].usedH) * 4;
    };
    std::stable_sort(todo.begin(), todo.end(),
                     [&](size_t a, size_t b) { return bytes(a) > bytes(b); });
    constexpr size_t kBytesInFlight = size_t{24} << 20;
    std::vector<LoadedPage> loaded(todo.size());
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0, inFlight = 0;
    auto work = [&] {
        for (;;) {
            size_t k = 0, cost = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] {
                    return next >= todo.size() || inFlight == 0 ||
                           inFlight + bytes(todo[next]) <= kBytesInFlight;
                });
                if (next >= todo.size()) return;
                k = next++;
                cost = bytes(todo[k]);
                inFlight += cost;
            }
            LoadedPage& l = loaded[k];
            std::string error;
            l.page = todo[k];
            int left = halvings;
            const std::string& file = PageFile(pages[todo[k]], left);
            if (!read(file, left, l.w, l.h, l.rgba, error)) l.rgba.clear();
            l.scale = 1.0f / static_cast<float>(1 << halvings);
            l.stride = l.w;
            {
                std::lock_guard lock(mutex);
                inFlight -= cost;
            }
            changed.notify_all();
        }
    };
    const size_t threads =
        std::min<size_t>(todo.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return loaded;
}

// Reads the pages the collected frame needs before drawing it.
void PrefetchPages(Frame& f) {
    auto& s = f.s;
    s.prefetch = false;
    if (!f.atlas) return;
    std::vector<size_t> todo = PagesToRead(f);
    if (todo.size() < 2) return;  // nothing to gain over reading it when drawn
    RenderBackend& backend = f.backend;
    std::vector<LoadedPage> loaded =
        ReadPages(f.atlas->pages(), std::move(todo), Halvings(s.downscale),
                  [&backend](const std::string& path, int halvings, int& w, int& h,
                             std::vector<uint8_t>& rgba, std::string& error) {
                      return backend.LoadImagePixels(path, halvings, w, h, rgba, error);
                  });
    // A page that failed is read again when drawn, where the reason gets logged.
    for (LoadedPage& l : loaded)
        if (!l.rgba.empty()) s.prefetched.emplace(l.page, std::move(l));
}

const Renderer::PagePlace* PageTexture(Frame& f, int page) {
    if (page < 0 || !f.atlas || page >= static_cast<int>(f.atlas->pages().size())) return nullptr;
    EnsurePage(f, static_cast<size_t>(page));
    const Renderer::PagePlace& p = f.s.places[static_cast<size_t>(page)];
    return p.texture ? &p : nullptr;
}

// Texture and UVs of a named sprite; false when it must be drawn as the missing checker.
bool SpriteTexture(Frame& f, const SpriteInfo* info, int& texture, UvRect& uv) {
    if (!info) return false;
    const Renderer::PagePlace* page = PageTexture(f, info->page);
    if (!page) return false;
    texture = page->texture;
    const float pw = static_cast<float>(page->sheetW), ph = static_cast<float>(page->sheetH);
    const float k = page->scale;
    const float x = static_cast<float>(page->x) + static_cast<float>(info->x) * k,
                y = static_cast<float>(page->y) + static_cast<float>(info->y) * k;
    uv = {x / pw, y / ph, (x + static_cast<float>(info->w) * k) / pw,
          (y + static_cast<float>(info->h) * k) / ph};
    return true;
}

const TextureInfo* TextTexture(Frame& f, const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    auto& s = f.s;
    s.key.clear();
    s.key.append(text);
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, style.pixelSize);
    s.key.push_back('\x1f');
    s.key.append(buf, res.ptr);
    s.key.push_back(style.bold ? 'b' : 'r');
    const auto res2 = std::to_chars(buf, buf + sizeof buf, style.wrapWidth);
    s.key.append(buf, res2.ptr);
    s.key.push_back(static_cast<char>('0' + static_cast<int>(style.alignX * 2)));
    auto it = s.texts.find(s.key);
    if (it == s.texts.end()) {
        Renderer::Impl::TextEntry e;
        e.texture = f.backend.RenderText(text, style);
        it = s.texts.emplace(s.key, e).first;
    }
    it->second.lastFrame = s.frame;
    return it->second.texture.id ? &it->second.texture : nullptr;
}

void SweepTexts(Frame& f) {
    auto& s = f.s;
    if (s.frame % 30 != 0) return;
    for (auto it = s.texts.begin(); it != s.texts.end();) {
        if (s.frame - it->second.lastFrame > static_cast<uint64_t>(f.textCacheFrames)) {
            if (it->second.texture.id) f.backend.DestroyTexture(it->second.texture.id);
            it = s.texts.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- world ----

void Collect(Frame& f, SceneObject& o, const GroupKey* group) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    auto& s = f.s;
    GroupKey own;
    if (!group) {
        if (auto* g = o.GetComponent<SortingGroup>(); g && g->isActiveAndEnabled()) {
            own = {g->sortingOrder, o.transform().position().z, s.seq++};
            group = &own;
        }
    }
    auto add = [&](DrawItem::Kind kind, Component* c, int order) {
        DrawItem item;
        item.kind = kind;
        item.component = c;
        const float z = c->transform().position().z;
        const uint32_t seq = s.seq++;
        if (group) {
            item.groupOrder = group->order;
            item.groupZ = group->z;
            item.groupSeq = group->seq;
            item.order = order;
            item.z = z;
            item.seq = seq;
        } else {
            item.groupOrder = order;
            item.groupZ = z;
            item.groupSeq = seq;
        }
        s.items.push_back(item);
    };
    for (int i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (!c->isActiveAndEnabled() || c->destroyPending()) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c)) {
            // Screen canvases draw above the world; a world canvas is one world entry.
            if (canvas->renderMode == CanvasRenderMode::WorldSpace)
                add(DrawItem::Kind::WorldCanvas, c, canvas->sortingOrder);
            return;
        }
        if (auto* sr = dynamic_cast<SpriteRenderer*>(c))
            add(DrawItem::Kind::Sprite, c, sr->sortingOrder);
        else if (dynamic_cast<SkeletonAnimation*>(c))
            add(DrawItem::Kind::Skeleton, c, 0);
        else if (auto* tm = dynamic_cast<TextMesh*>(c))
            add(DrawItem::Kind::Text, c, tm->sortingOrder);
        else if (auto* pe = dynamic_cast<ParticleEmitter*>(c))
            add(DrawItem::Kind::Particles, c, pe->sortingOrder);
        else if (auto* tr = dynamic_cast<TrailRenderer*>(c))
            add(DrawItem::Kind::Trail, c, tr->sortingOrder);
    }
    for (int i = 0; i < o.childCount(); ++i) Collect(f, *o.GetChild(i), group);
}

// Lays out the UI and gathers its graphics for the frame (world canvases draw among the
// sprites, so this comes first).
void CollectUi(Frame& f) {
    f.s.ui.clear();
    if (UIEventSystem* ui = f.engine.FindSystem<UIEventSystem>()) {
        ui->UpdateLayout();
        ui->CollectGraphics(f.s.ui);
    }
}

// Gathers the world's drawables in drawing order.
void CollectWorld(Frame& f) {
    f.s.items.clear();
    f.s.seq = 0;
    for (SceneObject* root : f.engine.scene().roots()) Collect(f, *root, nullptr);
    std::sort(f.s.items.begin(), f.s.items.end(), DrawsBefore);
}

void DrawSprite(Frame& f, SpriteRenderer& sr) {
    if (sr.sprite().empty()) return;
    const Affine m = f.s.worldToOut * sr.transform().LocalToWorld();
    const SpriteInfo* info = sr.spriteInfo();
    int texture = 0;
    UvRect uv;
    if (!SpriteTexture(f, info, texture, uv)) {
        LogMissing(f, sr.sprite());
        const Vector2 size = info ? info->worldSize() : sr.fallbackSize;
        Quad(f, CheckerTexture(f), m, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2, {},
             sr.color);
        return;
    }
    const Vector2 size = info->worldSize();
    float x0 = -info->pivotX * size.x, x1 = x0 + size.x;
    float y0 = -info->pivotY * size.y, y1 = y0 + size.y;
    // A flip mirrors the sprite about its pivot: corners move to the other side with their
    // texels, so the image turns over (swapping the corners too would undo it).
    if (sr.flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (sr.flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    Quad(f, texture, m, x0, y0, x1, y1, uv, sr.color);
}

void DrawSkeleton(Frame& f, const SkeletonAnimation& model) {
    auto& slots = f.s.slots;
    slots.clear();
    model.CollectDraws(slots);
    for (const SlotDraw& slot : slots) {
        if (slot.sprite.empty()) continue;
        const Affine m = f.s.worldToOut * slot.world;
        const SpriteInfo* info = f.atlas ? f.atlas->Find(slot.sprite) : nullptr;
        int texture = 0;
        UvRect uv;
        if (!SpriteTexture(f, info, texture, uv)) {
            LogMissing(f, slot.sprite);
            const Vector2 size = info ? info->worldSize() : Vector2{0.3f, 0.3f};
            Quad(f, CheckerTexture(f), m, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2, {},
                 slot.color);
            continue;
        }
        const Vector2 size = info->worldSize();
        const float x0 = -info->pivotX * size.x, y0 = -info->pivotY * size.y;
        Quad(f, texture, m, x0, y0, x0 + size.x, y0 + size.y, uv, slot.color);
    }
}

void DrawTextMesh(Frame& f, TextMesh& tm) {
    if (tm.text.empty()) return;
    // Render at the size it shows on screen, in steps of 2 pixels so a zoom reuses textures.
    const float worldHeight = static_cast<float>(tm.fontSize) * tm.characterSize;
    const float scaleY = std::fabs(tm.transform().lossyScale().y);
    int px = static_cast<int>(worldHeight * scaleY * f.s.pixelsPerWorldUnit + 0.5f);
    px = std::clamp(px + (px & 1), 6, 256);
    TextStyle style{px, tm.bold, 0, HorizontalFraction(tm.alignment)};
    const TextureInfo* t = TextTexture(f, tm.text, style);
    if (!t) return;
    const float unitsPerPixel = worldHeight / static_cast<float>(px);
    const float w = static_cast<float>(t->width) * unitsPerPixel;
    const float h = static_cast<float>(t->height) * unitsPerPixel;
    const float x0 = -w * HorizontalFraction(tm.alignment);
    const float y0 = -h * VerticalFraction(tm.alignment);
    const Affine m = f.s.worldToOut * tm.transform().LocalToWorld();
    Quad(f, t->id, m, x0, y0, x0 + w, y0 + h, {}, tm.color);
}

void DrawParticles(Frame& f, ParticleEmitter& pe) {
    int texture = 0;
    UvRect uv;
    const SpriteInfo* info = pe.spriteResolver().Resolve(f.engine);
    if (!pe.sprite().empty() && !SpriteTexture(f, info, texture, uv)) {
        LogMissing(f, pe.sprite());
        texture = CheckerTexture(f);
        uv = {};
    }
    for (int i = 0; i < pe.particleCount(); ++i) {
        const Particle& p = pe.particle(i);
        const float half = pe.SizeOf(p) * 0.5f;
        const Affine m = f.s.worldToOut * Affine::Trs(p.position, p.rotation, Vector3::One());
        Quad(f, texture, m, -half, -half, half, half, uv, pe.ColorOf(p));
    }
}

void DrawTrail(Frame& f, TrailRenderer& tr) {
    const int n = tr.pointCount();
    if (n < 2) return;
    int texture = 0;
    UvRect uv;
    const SpriteInfo* info = tr.spriteResolver().Resolve(f.engine);
    if (!tr.sprite().empty() && !SpriteTexture(f, info, texture, uv)) {
        LogMissing(f, tr.sprite());
        texture = CheckerTexture(f);
        uv = {};
    }
    UseTexture(f, texture);
    auto& s = f.s;
    const double now = tr.now();
    const int base = static_cast<int>(s.vertices.size());
    for (int i = 0; i < n; ++i) {
        const Vector3 p = tr.point(i).position;
        const Vector3 prev = tr.point(i > 0 ? i - 1 : 0).position;
        const Vector3 next = tr.point(i < n - 1 ? i + 1 : n - 1).position;
        float dx = next.x - prev.x, dy = next.y - prev.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len > 1e-6f) {
            dx /= len;
            dy /= len;
        } else {
            dx = 1;
            dy = 0;
        }
        const float age =
            tr.time > 0
                ? std::clamp(static_cast<float>((now - tr.point(i).birth) / tr.time), 0.0f, 1.0f)
                : 0.0f;
        const float half = (tr.startWidth + (tr.endWidth - tr.startWidth) * age) * 0.5f;
        const Color c = Color::Lerp(tr.startColor, tr.endColor, age);
        const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
        const float u =
            uv.u0 + (uv.u1 - uv.u0) * (static_cast<float>(i) / static_cast<float>(n - 1));
        const Vector3 left = s.worldToOut.Apply({p.x - dy * half, p.y + dx * half, 0});
        const Vector3 right = s.worldToOut.Apply({p.x + dy * half, p.y - dx * half, 0});
        s.vertices.push_back({left.x, left.y, r, g, b, a, u, uv.vTop});
        s.vertices.push_back({right.x, right.y, r, g, b, a, u, uv.vBottom});
    }
    for (int i = 0; i + 1 < n; ++i) {
        const int k = base + i * 2;
        for (int j : {k, k + 1, k + 3, k, k + 3, k + 2}) s.indices.push_back(j);
        ++f.stats.quads;
    }
}

// ---- user interface ----

void DrawImage(Frame& f, Image& img, const Affine& m, float alpha) {
    const RectTransform* rt = img.rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Color c = img.color * img.tint;
    c.a *= alpha;
    if (c.a <= 0) return;
    int texture = 0;
    UvRect uv;
    const SpriteInfo* info = nullptr;
    if (!img.sprite().empty()) {
        info = img.spriteInfo();
        if (!SpriteTexture(f, info, texture, uv)) {
            LogMissing(f, img.sprite());
            texture = CheckerTexture(f);
            uv = {};
            info = nullptr;
        }
    }
    if (info && img.preserveAspect && info->h > 0 && r.height > 0) {
        const float spriteAspect = static_cast<float>(info->w) / static_cast<float>(info->h);
        if (r.width / r.height > spriteAspect) {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * rt->pivot().x;
            r.width = w;
        } else {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * rt->pivot().y;
            r.height = h;
        }
    }
    if (img.fillHorizontal) {
        const float amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
        if (amount <= 0) return;
        const float w = r.width * amount;
        const float du = (uv.u1 - uv.u0) * amount;
        if (img.fillOrigin == 1) {
            r.x += r.width - w;
            uv.u0 = uv.u1 - du;
        } else {
            uv.u1 = uv.u0 + du;
        }
        r.width = w;
    }
    const bool slice = img.sliced && info && !img.fillHorizontal &&
                       (info->border[0] || info->border[1] || info->border[2] || info->border[3]);
    if (!slice) {
        Quad(f, texture, m, r.x, r.y, r.x + r.width, r.y + r.height, uv, c);
        return;
    }
    // Nine slices: corners keep their pixel size, edges and centre stretch.
    const float bl = static_cast<float>(info->border[0]), bb = static_cast<float>(info->border[1]);
    const float br = static_cast<float>(info->border[2]), bt = static_cast<float>(info->border[3]);
    const float shrink =
        std::min({1.0f, r.width / std::max(bl + br, 1.0f), r.height / std::max(bb + bt, 1.0f)});
    const float xs[4] = {r.x, r.x + bl * shrink, r.x + r.width - br * shrink, r.x + r.width};
    const float ys[4] = {r.y, r.y + bb * shrink, r.y + r.height - bt * shrink, r.y + r.height};
    const float du = (uv.u1 - uv.u0) / static_cast<float>(info->w);
    const float dv = (uv.vBottom - uv.vTop) / static_cast<float>(info->h);
    const float us[4] = {uv.u0, uv.u0 + bl * du, uv.u1 - br * du, uv.u1};
    const float vs[4] = {uv.vBottom, uv.vBottom - bb * dv, uv.vTop + bt * dv, uv.vTop};
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi)
            Quad(f, texture, m, xs[xi], ys[yi], xs[xi + 1], ys[yi + 1],
                 {us[xi], vs[yi + 1], us[xi + 1], vs[yi]}, c);
}

void DrawLabel(Frame& f, Label& label, const Affine& m, float alpha, float pixelsPerUnit) {
    if (label.text.empty()) return;
    const RectTransform* rt = label.rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    Color c = label.color * label.tint;
    c.a *= alpha;
    if (c.a <= 0) return;
    const float k = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    TextStyle style;
    style.pixelSize =
        std::clamp(static_cast<int>(static_cast<float>(label.fontSize) * k + 0.5f), 4, 400);
    style.bold = label.bold;
    style.wrapWidth = label.wrap ? std::max(1, static_cast<int>(r.width * k)) : 0;
    style.alignX = HorizontalFraction(label.alignment);
    const TextureInfo* t = TextTexture(f, label.text, style);
    if (!t) return;
    const float w = static_cast<float>(t->width) / k, h = static_cast<float>(t->height) / k;
    const float x0 = r.x + (r.width - w) * HorizontalFraction(label.alignment);
    const float y0 = r.y + (r.height - h) * VerticalFraction(label.alignment);
    Quad(f, t->id, m, x0, y0, x0 + w, y0 + h, {}, c);
}

void DrawGraphic(Frame& f, const UIGraphicEntry& e, const Affine& canvasToOut,
                 float pixelsPerUnit) {
    const Affine m = canvasToOut * e.graphic->transform().LocalToWorld();
    if (auto* img = dynamic_cast<Image*>(e.graphic))
        DrawImage(f, *img, m, e.alpha);
    else if (auto* label = dynamic_cast<Label*>(e.graphic))
        DrawLabel(f, *label, m, e.alpha, pixelsPerUnit);
}

void DrawWorldCanvas(Frame& f, Canvas& canvas) {
    const float scale = std::fabs(canvas.transform().lossyScale().y);
    for (const UIGraphicEntry& e : f.s.ui)
        if (e.canvas == &canvas) DrawGraphic(f, e, f.s.worldToOut, f.s.pixelsPerWorldUnit * scale);
}

}  // namespace

namespace {

// Stands in for the device while ReadAhead collects what the scene would draw: nothing is
// drawn or created through it.
class NoDevice : public RenderBackend {
  public:
    ViewportRect viewport() const override { return {}; }
    TextureInfo LoadTexture(const std::string&, std::string&) override { return {}; }
    TextureInfo CreateTexture(int, int, const uint8_t*) override { return {}; }
    TextureInfo RenderText(std::string_view, const TextStyle&) override { return {}; }
    void DestroyTexture(int) override {}
    void BeginFrame(Color) override {}
    void DrawTriangles(int, const RenderVertex*, int, const int*, int) override {}
    void EndFrame() override {}
};

}  // namespace

void Renderer::ReadAhead(int screenHeight, PixelReader read) {
    Impl& s = *impl_;
    const SpriteAtlas* atlas = engine_.FindSystem<SpriteAtlas>();
    if (!atlas || s.readAhead.joinable() || !read) return;
    NoDevice none;
    RenderStats stats;
    Frame f{engine_, none, s, stats, atlas, textCacheFrames};
    CollectUi(f);
    CollectWorld(f);
    std::vector<size_t> todo = PagesToRead(f);
    s.items.clear();
    s.ui.clear();
    if (todo.empty()) return;
    s.readAheadDownscale = DownscaleFor(screenHeight);
    // The worker reads from a copy of the page list: the atlas may grow meanwhile.
    s.readAhead =
        std::thread([&s, pages = atlas->pages(), todo = std::move(todo),
                     halvings = Halvings(s.readAheadDownscale), read = std::move(read)]() mutable {
            s.readAheadPages = ReadPages(pages, std::move(todo), halvings, read);
        });
}

void Renderer::DrawFrame() {
    if (!backend_) return;
    if (backend_->TakeTexturesLost()) ReloadTextures();
    Impl& s = *impl_;
    const int downscale = DownscaleFor(backend_->viewport().height);
    if (downscale != s.downscale) {
        for (int id : s.ownedTextures) backend_->DestroyTexture(id);
        s.ownedTextures.clear();
        s.places.clear();
        s.pageDone.clear();
        s.downscale = downscale;
        s.prefetch = true;
        s.prefetched.clear();
    }
    if (s.readAhead.joinable()) {
        s.readAhead.join();
        if (s.readAheadDownscale == s.downscale)
            for (LoadedPage& l : s.readAheadPages)
                if (!l.rgba.empty() && (l.page >= s.pageDone.size() || !s.pageDone[l.page]))
                    s.prefetched.emplace(l.page, std::move(l));
        s.readAheadPages.clear();
    }
    ++s.frame;
    stats_ = {};
    Frame f{engine_, *backend_, s, stats_, engine_.FindSystem<SpriteAtlas>(), textCacheFrames};

    const Screen& screen = engine_.Use<Screen>();
    const float W = static_cast<float>(screen.width()), H = static_cast<float>(screen.height());
    s.outHeight = H;

    Camera* cam = Camera::Main(engine_);
    if (!cam)
        if (auto* reg = engine_.FindSystem<CameraRegistry>())
            for (const Ref<Camera>& r : reg->cameras())
                if (Camera* c = r.get(); c && c->isActiveAndEnabled()) {
                    cam = c;
                    break;
                }
    backend_->BeginFrame(cam ? cam->backgroundColor : Color{0, 0, 0, 1});

    CollectUi(f);

    if (cam) {
        const Vector3 cp = cam->transform().position();
        const float halfH = cam->orthographicSize > 0 ? cam->orthographicSize : 1;
        const float halfW = halfH * (W / H);
        const float sx = W / (2 * halfW), sy = H / (2 * halfH);
        s.worldToOut = Affine{sx, 0, 0, -sy, W / 2 - cp.x * sx, H / 2 + cp.y * sy};
        s.pixelsPerWorldUnit = sy;

        CollectWorld(f);
        if (s.prefetch) PrefetchPages(f);
        for (const DrawItem& item : s.items) {
            switch (item.kind) {
                case DrawItem::Kind::Sprite:
                    DrawSprite(f, *static_cast<SpriteRenderer*>(item.component));
                    break;
                case DrawItem::Kind::Skeleton:
                    DrawSkeleton(f, *static_cast<SkeletonAnimation*>(item.component));
                    break;
                case DrawItem::Kind::Text:
                    DrawTextMesh(f, *static_cast<TextMesh*>(item.component));
                    break;
                case DrawItem::Kind::Particles:
                    DrawParticles(f, *static_cast<ParticleEmitter*>(item.component));
                    break;
                case DrawItem::Kind::Trail:
                    DrawTrail(f, *static_cast<TrailRenderer*>(item.component));
                    break;
                case DrawItem::Kind::WorldCanvas:
                    DrawWorldCanvas(f, *static_cast<Canvas*>(item.component));
                    break;
            }
        }
    }

    if (s.prefetch) {  // no camera: only the canvases draw
        s.items.clear();
        PrefetchPages(f);
    }
    // Screen canvases: canvas coordinates are screen pixels, y up.
    const Affine screenToOut{1, 0, 0, -1, 0, H};
    for (const UIGraphicEntry& e : s.ui)
        if (e.canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay)
            DrawGraphic(f, e, screenToOut, e.canvas->scaleFactor());
    Flush(f);
    // Pages read ahead for graphics that did not draw this frame (faded out, say) become
    // textures now rather than waiting as pixels.
    while (!s.prefetched.empty()) {
        const size_t page = s.prefetched.begin()->first;
        if (page < s.pageDone.size() && !s.pageDone[page])
            EnsurePage(f, page);
        else
            s.prefetched.erase(s.prefetched.begin());
    }
    SweepTexts(f);
    stats_.textTextures = static_cast<int>(s.texts.size());
    backend_->EndFrame();
}

}  // namespace devour
