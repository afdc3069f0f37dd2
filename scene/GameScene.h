#pragma once
// Builds the game's one scene: every manager, template and editor-set reference.
#include <optional>

#include "content/TextRow.h"
#include "runtime/Engine.h"

namespace devour {

struct GameSceneDesc {
    // Which screen the app starts on ("home", "match", "arena"); empty: the default.
    const char* start = "";
    // The market of the build: domestic (Chinese market: Chinese host toasts, its own widgets,
    // no timed interstitials) or overseas.
    bool domestic = false;
    // The language asked for; none: chosen when the scene starts (Localization::Choose).
    std::optional<content::Language> language = {};
    // The desktop's language, used off a phone when nothing else decides.
    content::Language desktopLanguage = content::Language::English;
};

// Builds the scene into `engine`. Returns false (and logs why) when it cannot.
bool BuildGameScene(Engine& engine, const GameSceneDesc& desc);

}  // namespace devour
