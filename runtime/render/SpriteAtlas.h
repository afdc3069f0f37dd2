#pragma once
// Every sprite of the asset folder's atlases, by resource name ("Monster/1", "UI/hud/bar").
//
// Reads `<assets>/atlas/*.json` (see docs/asset-formats.md) through the engine's asset source
// (runtime/assets/Assets.h). Only the index is read here, so
// headless games know sprite sizes; the renderer loads the PNG pages when it draws.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/EngineSystem.h"
#include "runtime/Vector3.h"
#include "runtime/render/DecodedPicture.h"

namespace devour {

class Engine;
class Log;
class Assets;

// Largest page side and sprite offset an index may name: keeps x + w and the like in range.
inline constexpr int kMaxAtlasPixels = 1 << 16;

struct SpriteInfo {
    std::string name;
    int page = 0;                    // index into pages()
    int x = 0, y = 0, w = 0, h = 0;  // pixels in the page, y down from the top
    float pivotX = 0.5f, pivotY = 0.5f;
    float pixelsPerUnit = 100;
    int border[4] = {0, 0, 0, 0};  // left, bottom, right, top (nine-slice UI images)
    // World size at scale 1.
    Vector2 worldSize() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
};

struct AtlasPage {
    std::string imagePath;  // full path of the PNG
    std::string jsonPath;
    std::string halfImagePath{};  // the same page at half size, when the folder has one
    // The area its sprites cover (pixels from the top-left), known before the PNG is read, so
    // the renderer can decide how to place a page without loading it.
    int usedW = 0, usedH = 0;
    // The page's pixels when they were decoded already (downloads): no file is read for it.
    std::shared_ptr<const DecodedPicture> pixels{};
};

class SpriteAtlas : public EngineSystem {
  public:
    explicit SpriteAtlas(Engine& engine);
    // Outside an engine (tools, tests of index texts): reads through a folder source of its own.
    SpriteAtlas();
    ~SpriteAtlas() override;

    // Loads every atlas/*.json of `assetDir`, adding to what is loaded. Bad files are logged and
    // skipped. Returns the number of sprites added.
    int LoadFolder(const std::string& assetDir, Log& log);
    // Loads one atlas index. False (and a log line) when unreadable.
    bool LoadIndex(const std::string& jsonPath, Log& log);
    // Loads the text of an index read from `jsonPath` (page names are relative to its folder).
    // Every field is checked for its type and range: a bad index-wide field refuses the index,
    // a bad sprite field skips that sprite, each with a log line.
    bool LoadIndexText(std::string_view text, const std::string& jsonPath, Log& log);
    // Adds a sprite by hand (tests, generated textures).
    int AddPage(AtlasPage page);
    void AddSprite(SpriteInfo info);
    // Room for `count` more pages and sprites (names up to `nameRoom` characters), so adding
    // them later (pictures downloaded in play) takes nothing from the heap.
    void Reserve(size_t count, size_t nameRoom);

    // The sprite called `name`, or null.
    const SpriteInfo* Find(std::string_view name) const;
    const std::vector<AtlasPage>& pages() const { return table_->pages; }
    int spriteCount() const { return static_cast<int>(table_->sprites.size()); }

    // What is loaded so far, for other engines' atlases: it never changes once shared (an atlas
    // that adds to a shared table copies it first), so engines on other threads may read it.
    struct Table;
    using Shared = std::shared_ptr<const Table>;
    Shared Share();
    // Reads `table` in place of what this atlas loaded; a later addition copies it first.
    void Adopt(Shared table);
    // Bumped whenever sprites are added, so cached lookups know to look again.
    uint32_t version() const { return version_; }
    const std::string& assetDir() const { return table_->assetDir; }

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using SpriteMap = std::unordered_map<std::string, SpriteInfo, Hash, std::equal_to<>>;
    struct Table {
        std::string assetDir;  // the folder LoadFolder read last
        std::vector<AtlasPage> pages;
        SpriteMap sprites;
    };

  private:
    // The table to add to: a copy of its own when the current one is shared.
    Table& Writable();

    std::shared_ptr<const Table> table_;  // read here, and maybe by other atlases
    Table* own_ = nullptr;  // table_ while no other atlas has it (it may change); else null
    std::vector<SpriteMap::node_type> spareSprites_;  // entries kept by Reserve
    uint32_t version_ = 1;
    std::unique_ptr<Assets> ownAssets_;  // only outside an engine
    const Assets* assets_;               // the engine's; systems live as long as their engine
};

}  // namespace devour
