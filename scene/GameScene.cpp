#include "scene/GameScene.h"

namespace devour {

bool BuildGameScene(Engine& engine, const GameSceneDesc& /*desc*/) {
    engine.scene().CreateObject("Game");
    return true;
}

}  // namespace devour
