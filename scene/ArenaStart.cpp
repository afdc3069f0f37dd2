#include "scene/ArenaStart.h"

#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "ui/GamePanel.h"

namespace devour {

void ArenaStart::OnFirstFrame() {
    DevouringController* director = DevouringController::Instance();
    GameManager* gm = GameManager::Instance();
    if (!director || !gm) return;
    gm->StartGame();
    director->Reset();
    if (!dismissGuide) return;
    if (GamePanel* hud = GamePanel::Instance())
        hud->onClickGuide();
    else
        director->InitGame();
}

}  // namespace devour
