#include "tools/art/ArtGenerator.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/AssetNames.h"
#include "tools/art/ContactSheet.h"
#include "tools/art/ItemArt.h"
#include "tools/art/MonsterArt.h"
#include "tools/art/Skeleton.h"
#include "tools/art/SpriteLibrary.h"
#include "tools/art/UiArt.h"

namespace devour::art {

bool ArtGenerator::run(const std::string& outDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(outDir) / "atlas", ec);
    fs::create_directories(fs::path(outDir) / "skeleton", ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return false;
    }
    SpriteLibrary sprites;
    std::vector<Skeleton> monsters;
    for (int level = 1; level <= assets::kMonsterKinds; ++level) {
        monsters.push_back(MonsterArt::build(sprites, level));
    }
    for (int level = 1; level <= assets::kMonsterKinds; ++level) {
        MonsterArt::addIcon(sprites, monsters[level - 1], level);
    }
    ItemArt::addSprites(sprites);
    std::vector<Skeleton> others = ItemArt::skeletons();
    UiArt::addSprites(sprites);

    bool ok = sprites.writeAtlases((fs::path(outDir) / "atlas").string());
    for (const Skeleton& s : monsters) {
        ok = s.write((fs::path(outDir) / "skeleton" / (s.name + ".json")).string()) && ok;
    }
    for (const Skeleton& s : others) {
        ok = s.write((fs::path(outDir) / "skeleton" / (s.name + ".json")).string()) && ok;
    }
    ok = ContactSheet::write((fs::path(outDir) / "contact_sheet.png").string(), sprites, monsters,
                             others) &&
         ok;
    return ok;
}

}  // namespace devour::art
