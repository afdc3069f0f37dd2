#pragma once
// Builds the game's one scene: every manager, template and editor-set reference.
#include "runtime/Engine.h"

namespace devour {

struct GameSceneDesc {
    // Which screen the app starts on ("home", "match", "arena"); empty: the default.
    const char* start = "";
};

// Builds the scene into `engine`. Returns false (and logs why) when it cannot.
bool BuildGameScene(Engine& engine, const GameSceneDesc& desc);

}  // namespace devour
