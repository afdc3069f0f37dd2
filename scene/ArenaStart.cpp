#include "scene/ArenaStart.h"

#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "ui/GamePanel.h"
#include "ui/UIManager.h"
#include "ui/UIPanelType.h"

namespace devour {

void ArenaStart::OnFirstFrame() {
    DevouringController* director = DevouringController::Instance();
    GameManager* gm = GameManager::Instance();
    if (!director || !gm) return;
    gm->StartGame();
    director->Reset();
    if (!dismissGuide) return;
    if (GamePanel* hud = GamePanel::Instance()) {
        hud->onClickGuide();
        // The arena goes straight to play: the wheel the tap opened closes before it pauses.
        if (UIManager* ui = UIManager::Instance())
            ui->ShowUIPanel(UIPanelType::LuckyDrawPanel, false);
    } else
        director->InitGame();
}

}  // namespace devour
