#include "runtime/render/SpriteAtlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "runtime/Log.h"

namespace devour {

int SpriteAtlas::LoadFolder(const std::string& assetDir, Log& log) {
    assetDir_ = assetDir;
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(assetDir) / "atlas";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        log.Warning("no atlas folder: " + folder.string());
        return 0;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const int before = spriteCount();
    for (const auto& f : files) LoadIndex(f.string(), log);
    return spriteCount() - before;
}

bool SpriteAtlas::LoadIndex(const std::string& jsonPath, Log& log) {
    std::ifstream in(jsonPath);
    if (!in) {
        log.Error("cannot read atlas index " + jsonPath);
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("image") || !j["image"].is_string() ||
        !j.contains("sprites") || !j["sprites"].is_object()) {
        log.Error("bad atlas index " + jsonPath);
        return false;
    }
    const std::filesystem::path dir = std::filesystem::path(jsonPath).parent_path();
    const float ppu = j.value("pixelsPerUnit", 100.0f);
    AtlasPage atlasPage;
    atlasPage.imagePath = (dir / j["image"].get<std::string>()).string();
    atlasPage.jsonPath = jsonPath;
    if (j.contains("halfImage") && j["halfImage"].is_string()) {
        std::error_code ec;
        const std::filesystem::path half = dir / j["halfImage"].get<std::string>();
        if (std::filesystem::is_regular_file(half, ec))
            atlasPage.halfImagePath = half.string();
        else
            log.Warning("atlas index " + jsonPath + " names a missing half-size page");
    }
    const int page = AddPage(std::move(atlasPage));
    for (const auto& [name, s] : j["sprites"].items()) {
        if (!s.is_object()) continue;
        SpriteInfo info;
        info.name = name;
        info.page = page;
        try {
            info.x = s.value("x", 0);
            info.y = s.value("y", 0);
            info.w = s.value("w", 0);
            info.h = s.value("h", 0);
            info.pivotX = s.value("pivotX", 0.5f);
            info.pivotY = s.value("pivotY", 0.5f);
            if (s.contains("border") && s["border"].is_array() && s["border"].size() == 4)
                for (size_t i = 0; i < 4; ++i) info.border[i] = s["border"][i].get<int>();
        } catch (const nlohmann::json::exception&) {
            log.Error("bad sprite \"" + name + "\" in " + jsonPath);
            continue;
        }
        info.pixelsPerUnit = ppu > 0 ? ppu : 100.0f;
        if (info.w <= 0 || info.h <= 0) {
            log.Error("sprite \"" + name + "\" has no size in " + jsonPath);
            continue;
        }
        if (sprites_.count(name)) log.Warning("sprite \"" + name + "\" defined twice: " + jsonPath);
        AddSprite(std::move(info));
    }
    return true;
}

int SpriteAtlas::AddPage(AtlasPage page) {
    pages_.push_back(std::move(page));
    ++version_;
    return static_cast<int>(pages_.size()) - 1;
}

void SpriteAtlas::AddSprite(SpriteInfo info) {
    if (info.page >= 0 && info.page < static_cast<int>(pages_.size())) {
        AtlasPage& p = pages_[static_cast<size_t>(info.page)];
        p.usedW = std::max(p.usedW, info.x + info.w);
        p.usedH = std::max(p.usedH, info.y + info.h);
    }
    std::string key = info.name;
    sprites_.insert_or_assign(std::move(key), std::move(info));
    ++version_;
}

const SpriteInfo* SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace devour
