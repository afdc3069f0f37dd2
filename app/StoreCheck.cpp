/*
 * Loads the saved store's text into a private engine and reports its state in one line. Each early
 * return names how far it got: absent, unreadable or damaged; only a store that loads has its
 * values read.
 */
#include "app/StoreCheck.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "services/DataSaveKeys.h"
#include "services/DataSaveManager.h"
#include "ui/ScorePanel.h"

namespace devour {

StoreCheckResult CheckStore(const std::string& dataDir) {
    StoreCheckResult r;
    const std::filesystem::path path = std::filesystem::path(dataDir) / PreferenceStore::kFileName;
    std::error_code ec;
    // No file counts as whole, since there is nothing to be damaged.
    if (!std::filesystem::exists(path, ec)) {
        r.whole = true;
        r.report = "absent";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.report = std::string("unreadable: ") + std::strerror(errno);
        return r;
    }
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // An engine of its own, without a folder: the enciphered values are read through it.
    Engine engine;
    engine.log().SetEcho(false);
    PreferenceStore& store = engine.Use<PreferenceStore>();
    std::string reason;
    // On failure whole keeps its default false, and the report carries the byte count and the
    // loader's reason.
    if (!store.LoadText(text, &reason)) {
        r.report = "damaged (" + std::to_string(text.size()) + " bytes): " + reason;
        return r;
    }
    // The enciphered settings and score are read back the way the game reads them.
    DataSaveManager::Bind(&store);
    r.whole = true;
    // Fallbacks show in the line: a missing energy reads -1, which sets it apart from a stored 0.
    r.report =
        "whole highest_score=" + std::to_string(store.GetInt(ScorePanel::HIGH_SCORE_KEY, 0)) +
        " best_score=" + std::to_string(DataSaveKeys::GetBestScore()) +
        " music=" + std::to_string(DataSaveKeys::IsMusicEnabled()) +
        " sound=" + std::to_string(DataSaveKeys::IsSoundEnabled()) +
        " vibration=" + std::to_string(DataSaveKeys::IsVibrationEnabled()) +
        " energy=" + std::to_string(store.GetInt("CurrentEnergy", -1));
    return r;
}

}  // namespace devour
