/*
 * Reads atlas index files into a table of pages and named sprites, and looks sprites up by name.
 * An index passes from LoadFolder through LoadIndex to LoadIndexText, which checks it and stores
 * what is good through AddPage and AddSprite. The table can be shared between atlases and is
 * copied on write: own_ is set only while this atlas may change the table in place, and changes go
 * through Writable, which copies first when it is null. version_ rises with each page, sprite or
 * adopted table.
 */
#include "runtime/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/assets/Assets.h"

namespace devour {

SpriteAtlas::SpriteAtlas(Engine& engine) : assets_(&engine.Use<Assets>()) {
    // Makes the first, empty table, so that Find can follow table_ without a null test.
    Writable();
}

// assets_ is set from ownAssets_, so ownAssets_ must be declared before it in the class.
SpriteAtlas::SpriteAtlas() : ownAssets_(std::make_unique<Assets>()), assets_(ownAssets_.get()) {
    Writable();
}

SpriteAtlas::~SpriteAtlas() = default;

int SpriteAtlas::LoadFolder(const std::string& assetDir, Log& log) {
    Writable().assetDir = assetDir;
    const std::string folder = assetDir.empty() ? "atlas" : assetDir + "/atlas";
    std::vector<std::string> files;
    // The length test passes over a file named just ".json".
    for (const std::string& name : assets_->source().List(folder))
        if (name.size() > 5 && name.ends_with(".json")) files.push_back(folder + "/" + name);
    if (files.empty()) {
        log.Warning("no atlas folder: " + folder);
        return 0;
    }
    const int before = spriteCount();
    // An index that fails is logged and skipped; the others still load.
    for (const auto& f : files) LoadIndex(f, log);
    return spriteCount() - before;
}

namespace {

using nlohmann::json;

// A whole number in [lo, hi]; false for anything else (a string, a fraction, a number too
// large for an int).
bool IntFrom(const json& v, int lo, int hi, int& out) {
    double d = 0;
    // The library counts unsigned numbers as integers too, so they are kept out here and read as
    // uint64_t below, where large ones do not turn negative.
    if (v.is_number_integer() && !v.is_number_unsigned())
        d = static_cast<double>(v.get<int64_t>());
    else if (v.is_number_unsigned())
        d = static_cast<double>(v.get<uint64_t>());
    else if (v.is_number_float())
        d = v.get<double>();
    else
        return false;
    // Compared as doubles before any conversion: a float beyond int's range must not be cast.
    if (!(d >= lo && d <= hi) || d != std::floor(d)) return false;
    // 12.0 arrives here as 12, while 12.5 was refused above. On failure `out` keeps its old value.
    out = static_cast<int>(d);
    return true;
}

// An optional whole-number field in [lo, hi].
bool ReadInt(const json& j, const char* key, int lo, int hi, int& out) {
    const auto it = j.find(key);
    // A missing key is no error: `out` keeps the default the caller gave it.
    if (it == j.end()) return true;
    return IntFrom(*it, lo, hi, out);
}

// An optional finite number field in [lo, hi].
bool ReadFloat(const json& j, const char* key, double lo, double hi, float& out) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return false;
    const double d = it->get<double>();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(d >= lo && d <= hi)) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

bool SpriteAtlas::LoadIndex(const std::string& jsonPath, Log& log) {
    const std::optional<AssetBytes> text = assets_->source().Read(jsonPath);
    if (!text) {
        log.Error("cannot read atlas index " + jsonPath);
        return false;
    }
    return LoadIndexText(text->text(), jsonPath, log);
}

bool SpriteAtlas::LoadIndexText(std::string_view text, const std::string& jsonPath, Log& log) {
    const AssetSource& source = assets_->source();
    // With exceptions off, malformed text comes back as a discarded value, which the next test
    // catches first.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("image") || !j["image"].is_string() ||
        !j.contains("sprites") || !j["sprites"].is_object()) {
        log.Error("bad atlas index " + jsonPath);
        return false;
    }
    float ppu = 100.0f;
    // Checked before AddPage, so a refused index leaves the table and version_ as they were.
    if (!ReadFloat(j, "pixelsPerUnit", 1e-3, 1e6, ppu)) {
        log.Error("bad atlas index " + jsonPath + ": pixelsPerUnit is not a number in range");
        return false;
    }
    const size_t slash = jsonPath.rfind('/');
    // Image names are relative to the index: "a/atlas/ui.json" gives "a/atlas/", slash included,
    // and a path without a slash gives "".
    const std::string dir = slash == std::string::npos ? "" : jsonPath.substr(0, slash + 1);
    AtlasPage atlasPage;
    atlasPage.imagePath = dir + j["image"].get<std::string>();
    atlasPage.jsonPath = jsonPath;
    // The half-size page is optional: when its file is missing, halfImagePath stays unset and the
    // index still loads.
    if (j.contains("halfImage") && j["halfImage"].is_string()) {
        const std::string half = dir + j["halfImage"].get<std::string>();
        if (source.Contains(half))
            atlasPage.halfImagePath = half;
        else
            log.Warning("atlas index " + jsonPath + " names a missing half-size page");
    }
    // The page goes in before its sprites, because each of them stores its number and AddSprite
    // widens that page's used area.
    const int page = AddPage(std::move(atlasPage));
    for (const auto& [name, s] : j["sprites"].items()) {
        if (!s.is_object()) continue;
        SpriteInfo info;
        info.name = name;
        info.page = page;
        bool ok = ReadInt(s, "x", 0, kMaxAtlasPixels, info.x) &&
                  ReadInt(s, "y", 0, kMaxAtlasPixels, info.y) &&
                  ReadInt(s, "w", 0, kMaxAtlasPixels, info.w) &&
                  ReadInt(s, "h", 0, kMaxAtlasPixels, info.h) &&
                  ReadFloat(s, "pivotX", -1e6, 1e6, info.pivotX) &&
                  ReadFloat(s, "pivotY", -1e6, 1e6, info.pivotY);
        // A border that is not an array of four is ignored, but a bad number inside one refuses
        // the whole sprite.
        if (const auto b = s.find("border"); ok && b != s.end() && b->is_array() && b->size() == 4)
            for (size_t i = 0; ok && i < 4; ++i)
                ok = IntFrom((*b)[i], 0, kMaxAtlasPixels, info.border[i]);
        // Only this sprite is dropped; the rest of the index loads and the result is still true.
        if (!ok) {
            log.Error("bad sprite \"" + name + "\" in " + jsonPath);
            continue;
        }
        info.pixelsPerUnit = ppu;
        if (info.w <= 0 || info.h <= 0) {
            log.Error("sprite \"" + name + "\" has no size in " + jsonPath);
            continue;
        }
        // Only a warning: the later definition replaces the earlier one in AddSprite.
        if (table_->sprites.count(name))
            log.Warning("sprite \"" + name + "\" defined twice: " + jsonPath);
        AddSprite(std::move(info));
    }
    return true;
}

SpriteAtlas::Table& SpriteAtlas::Writable() {
    // Other holders of a shared table keep it unchanged, since from here on this atlas works on
    // its copy. own_ is taken before the move, which empties `copy`.
    if (!own_) {
        auto copy = table_ ? std::make_shared<Table>(*table_) : std::make_shared<Table>();
        own_ = copy.get();
        table_ = std::move(copy);
    }
    return *own_;
}

int SpriteAtlas::AddPage(AtlasPage page) {
    Table& table = Writable();
    table.pages.push_back(std::move(page));
    ++version_;
    return static_cast<int>(table.pages.size()) - 1;
}

void SpriteAtlas::AddSprite(SpriteInfo info) {
    Table& table = Writable();
    // The used area reaches the furthest sprite edge: x = 100 with w = 50 makes usedW at least
    // 150. A sprite with a page number outside the table is stored without touching any page.
    if (info.page >= 0 && info.page < static_cast<int>(table.pages.size())) {
        AtlasPage& p = table.pages[static_cast<size_t>(info.page)];
        p.usedW = std::max(p.usedW, info.x + info.w);
        p.usedH = std::max(p.usedH, info.y + info.h);
    }
    ++version_;
    // Spare entries serve new names only: inserting a node under a name already present would
    // leave the old sprite in place.
    if (!spareSprites_.empty() && !table.sprites.count(info.name)) {
        SpriteMap::node_type node = std::move(spareSprites_.back());
        spareSprites_.pop_back();
        // The name is copied into the room the spare key kept, and before info is moved away on
        // the next line.
        node.key().assign(info.name);
        node.mapped() = std::move(info);
        table.sprites.insert(std::move(node));
        return;
    }
    // A separate copy, since info, with its name, is moved in the same call.
    std::string key = info.name;
    table.sprites.insert_or_assign(std::move(key), std::move(info));
}

void SpriteAtlas::Reserve(size_t count, size_t nameRoom) {
    // `count` is the number of spares to have in total, not how many to add.
    if (spareSprites_.size() >= count) return;
    // A shared table is copied now, not when the first picture arrives in play.
    Table& table = Writable();
    table.pages.reserve(table.pages.size() + count);
    table.sprites.reserve(table.sprites.size() + count);
    spareSprites_.reserve(count);
    // A made entry taken out again keeps its memory (and its name's room) for AddSprite.
    for (size_t n = 0; spareSprites_.size() < count; ++n) {
        // Spaces followed by a counter make each key different and at least nameRoom long, so its
        // memory later holds a name of that length.
        std::string key(nameRoom, ' ');
        key.append(std::to_string(n));
        const auto made = table.sprites.try_emplace(std::move(key));
        if (!made.second) continue;  // a sprite of that name: not ours to take
        spareSprites_.push_back(table.sprites.extract(made.first));
        spareSprites_.back().key().clear();
    }
}

const SpriteInfo* SpriteAtlas::Find(std::string_view name) const {
    // The pointer leads into the current table, so it may end when that table is replaced by Adopt
    // or by the copy Writable makes.
    auto it = table_->sprites.find(name);
    return it == table_->sprites.end() ? nullptr : &it->second;
}

SpriteAtlas::Shared SpriteAtlas::Share() {
    // The next change here will copy the table, so the one handed out does not change under its
    // holders.
    own_ = nullptr;
    return table_;
}

void SpriteAtlas::Adopt(Shared table) {
    // A null table is ignored, which keeps table_ set at all times.
    if (!table) return;
    table_ = std::move(table);
    // Others may hold the adopted table, so it must be copied before this atlas changes it.
    own_ = nullptr;
    ++version_;
}

}  // namespace devour
