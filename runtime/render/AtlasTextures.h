#pragma once
// The atlas pages as textures: which texture holds each page and where, loaded when first drawn.
//
// A page becomes a texture when a sprite on it is first drawn, never before: a scene pays only
// for the art it shows. Small pages (every monster has its own) drawn by the same frame are
// packed together into a sheet sized to what they hold, so sprites of different pages still share
// draw calls; pages whose sprites cover more than an eighth of a sheet (the UI, the backgrounds)
// stay alone. A lone page first drawn by a frame that marked what it draws (the first frame after
// attaching a device) keeps only those sprites, packed in rows; a sprite it lacks later makes
// the page whole, once. Pages are
// kept at `downscale` atlas pixels per texel. Pages can be read ahead, on worker threads, before
// they are drawn: the pixels wait here until their page is first needed. Page files are read
// through the engine's AssetSource.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/render/AtlasPageReader.h"
#include "runtime/render/QuadBatch.h"
#include "runtime/render/RenderBackend.h"

namespace devour {

class AssetSource;
class Engine;
class SpriteAtlas;
struct SpriteInfo;

class AtlasTextures {
  public:
    AtlasTextures() = default;
    ~AtlasTextures();
    AtlasTextures(const AtlasTextures&) = delete;
    AtlasTextures& operator=(const AtlasTextures&) = delete;

    // Where an atlas page lies: a texture (usually a sheet shared with other pages) and its
    // offset in it.
    struct PagePlace {
        int texture = 0;
        int sheetW = 0, sheetH = 0;
        int x = 0, y = 0;  // where the page's top-left corner falls, in texture pixels
        float scale = 1;   // texture pixels per atlas pixel (pages kept at reduced size)
        // Only the sprites the first frame marked are held (see parts_), not the whole page.
        bool cropped = false;
    };

    // What the calls until the next Begin load through and log to. `atlas` may be null.
    void Begin(Engine& engine, RenderBackend& backend, const SpriteAtlas* atlas);
    // Keeps pages at `downscale` atlas pixels per texel from now on; a change frees the pages.
    void SetDownscale(int downscale);
    int downscale() const { return downscale_; }
    // Frees every texture it made (the device still exists).
    void Release(RenderBackend& backend);
    // Forgets every texture (the device dropped them already), so they load again on demand.
    void Forget();

    // Texture and UVs of a sprite; false when it must be drawn as the missing checker.
    bool SpriteTexture(const SpriteInfo* info, int& texture, UvRect& uv);
    // The magenta and black stand-in for missing sprites.
    int CheckerTexture();
    // Logs a missing sprite, once per name.
    void LogMissing(std::string_view name);

    // Marks the page of `info` as drawn by the frame being collected; when not `shown` (faded
    // out for now, say), only as a sprite the part of its page kept should hold.
    void Want(const SpriteInfo* info, bool shown);
    // The pages marked since the last call that are neither loaded nor read ahead already.
    // Clears the marks.
    std::vector<size_t> TakeWanted();
    // Whether the next frame should read its pages in parallel before drawing.
    bool prefetchDue() const { return prefetch_; }
    // Reads the marked pages in parallel now, through the backend.
    void Prefetch();
    // Starts reading `todo` on a worker thread at `downscale`, through `read`.
    void StartReadAhead(std::vector<size_t> todo, int downscale, AtlasPageReader::PixelReader read);
    bool readingAhead() const { return readAhead_.joinable(); }
    // Waits for the worker, keeping what it read when it read at the current downscale.
    void TakeReadAhead();
    // After the frame's draw calls: frees the pixels of pages read ahead that the frame did not
    // draw after all (a page becomes a texture only when drawn), and the textures replaced while
    // drawing.
    void EndFrame();

  private:
    void Grow();
    void EnsurePage(size_t page);
    void LoadSinglePage(size_t page, bool whole);
    // A sprite of a cropped page: where it lies in the page's texture, in texels, is its place in
    // the page plus (dx, dy).
    struct SpritePart {
        const SpriteInfo* sprite;
        int dx, dy;
    };
    bool PackWantedSprites(size_t page, const LoadedPage& l, std::vector<TexturePart>& placed,
                           int& width, int& height);
    const SpritePart* FindPart(const SpriteInfo& info) const;
    // Replaces a cropped page's texture by the whole page (a sprite it lacks is drawn).
    void MakeWhole(size_t page);
    // Into the kept buffer when `intoSpare` (packed pages, which it is sized for).
    bool LoadPagePixels(size_t page, LoadedPage& out, std::string& error, bool intoSpare = false);
    // Sizes the kept pixel buffer for the largest packed page at the current downscale.
    void ReserveSpare();
    // Keeps the pixels' buffer for the next packed page read when it is the larger one and no
    // larger than that page needs; frees it otherwise.
    void KeepSpare(std::vector<uint8_t>& rgba);
    TextureInfo LoadPageTexture(size_t page, std::string& error);
    const AssetSource& source() const;
    const PagePlace* PageTexture(int page);
    int SheetSize() const;

    Engine* engine_ = nullptr;
    RenderBackend* backend_ = nullptr;
    const SpriteAtlas* atlas_ = nullptr;

    std::vector<PagePlace> places_;  // by atlas page
    std::vector<uint8_t> pageDone_;  // by atlas page: read (or tried) already
    std::vector<uint8_t> wanted_;    // by atlas page: drawn by the frame being collected
    // By atlas page: the sprites marked (shown or not), until the end of the frame they were
    // marked for.
    std::vector<std::vector<const SpriteInfo*>> wantedSprites_;
    std::vector<std::vector<SpritePart>> parts_;  // by atlas page, while it is cropped
    std::vector<int> retired_;  // textures replaced during the frame, destroyed after it
    int downscale_ = 1;         // atlas pixels per texture pixel
    bool prefetch_ = true;      // read the pages the next frame needs, in parallel, first
    std::unordered_map<size_t, LoadedPage> prefetched_;  // read ahead, not uploaded yet
    // The read-ahead worker and what it read, for the first frame drawn at that downscale.
    std::thread readAhead_;
    std::vector<LoadedPage> readAheadPages_;
    int readAheadDownscale_ = 0;
    std::vector<int> ownedTextures_;  // the sheets and lone pages
    // Kept from call to call, so a page first drawn in play costs no heap work: the pages of one
    // sheet, where they go, the parts uploaded, and the buffer a page's pixels are read into
    // (reserved, untouched, for the largest packed page: the memory is only used when read).
    std::vector<size_t> group_;
    std::vector<LoadedPage> packable_;
    std::vector<std::pair<size_t, std::pair<int, int>>> placed_;
    std::vector<TexturePart> sheetParts_;
    std::vector<uint8_t> spare_;
    size_t spareRoom_ = 0;  // the bytes reserved for it
    TextureInfo checker_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> missingLogged_;
};

}  // namespace devour
