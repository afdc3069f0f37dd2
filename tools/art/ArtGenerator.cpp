/*
 * Builds all sprites and skeletons in memory first, then writes them out as atlases, loose
 * pictures, skeleton files and a contact sheet. The library and both skeleton lists have to be
 * complete before the sheet thread starts, since that thread reads them while the main thread goes
 * on writing. Once the folders exist, a failed output doesn't stop the later ones; the failures
 * are gathered into the one result.
 */
#include "tools/art/ArtGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "content/AssetNames.h"
#include "tools/art/AdPicture.h"
#include "tools/art/AppIcon.h"
#include "tools/art/BackgroundArt.h"
#include "tools/art/ContactSheet.h"
#include "tools/art/ItemArt.h"
#include "tools/art/MonsterArt.h"
#include "tools/art/PngWriter.h"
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
    BackgroundArt::addSprites(sprites);

    // The contact sheet is drawn while the atlases are written.
    bool sheetOk = true;
    // The lambda captures by reference, so the library, both lists and sheetOk must stay alive,
    // and the lists unchanged, until the join.
    std::thread sheet([&] {
        sheetOk = ContactSheet::write((fs::path(outDir) / "contact_sheet.png").string(), sprites,
                                      monsters, others);
    });
    // Being set is enough: even an empty value turns the printout on. It gives the x range and
    // then the y range of each monster's bounds.
    if (std::getenv("DEVOUR_ART_METRICS") != nullptr) {
        for (const Skeleton& m : monsters) {
            const auto b = m.bounds(sprites);
            std::printf("%s x %.3f..%.3f y %.3f..%.3f\n", m.name.c_str(), b[0], b[2], b[1], b[3]);
        }
    }
    // Pages of an earlier run that this one no longer writes would still be loaded: clear them.
    for (const auto& e : fs::directory_iterator(fs::path(outDir) / "atlas", ec)) {
        const auto ext = e.path().extension();
        if (ext == ".png" || ext == ".json") fs::remove(e.path(), ec);
    }
    bool ok = sprites.writeAtlases((fs::path(outDir) / "atlas").string());
    // The native ad card reads its button's background as a loose file by name.
    if (const Sprite* button = sprites.find("UI/common/button_green")) {
        const std::string path =
            (fs::path(outDir) / (std::string(assets::kNativeAdButton) + ".png")).string();
        // Writing before the && keeps an earlier atlas failure from skipping this file.
        ok = PngWriter::write(path, button->canvas->width(), button->canvas->height(),
                              button->canvas->straightRgba()) &&
             ok;
    }
    // The desktop icon shows the monster a new player starts as, a little grown (level 3).
    ok = AppIcon::write(outDir, sprites, monsters[2]) && ok;
    ok = AdPicture::write(outDir, sprites, monsters) && ok;
    // sheetOk is a plain bool written by the other thread, so it may be read only after this join.
    sheet.join();
    ok = ok && sheetOk;
    for (const Skeleton& s : monsters) {
        ok = s.write((fs::path(outDir) / "skeleton" / (s.name + ".json")).string()) && ok;
    }
    for (const Skeleton& s : others) {
        ok = s.write((fs::path(outDir) / "skeleton" / (s.name + ".json")).string()) && ok;
    }
    return ok;
}

}  // namespace devour::art
