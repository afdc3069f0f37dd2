/*
 * Pauses a running match when the app loses focus or goes to the background, and turns a Back
 * press into the action of the screen on top. Back walks the screens in a fixed order and stops at
 * the first one shown, so the order of the tests decides which screen counts as the top one. Both
 * paths pause through PauseRunningMatch, which does nothing unless MatchRunning holds.
 */
#include "ui/LeaveHandler.h"

#include <initializer_list>
#include <string>

#include "core/GameManager.h"
#include "runtime/Engine.h"
#include "runtime/Input.h"
#include "runtime/SceneObject.h"
#include "runtime/ui/RectTransform.h"
#include "ui/LuckyDrawPanel.h"
#include "ui/PausePanel.h"
#include "ui/QuitPanel.h"
#include "ui/ScorePanel.h"
#include "ui/SettingsPanel.h"
#include "ui/StartPanel.h"
#include "ui/UIManager.h"

namespace devour {

namespace {

// The panel of this kind when it is shown, else null.
SceneObject* Shown(UIManager& ui, UIPanelType type) {
    auto found = ui.activePanels.find(type);
    // An entry can exist with an empty reference or a hidden object; both count as not shown.
    if (found == ui.activePanels.end() || !found->second) return nullptr;
    return found->second->activeInHierarchy() ? found->second.get() : nullptr;
}

template <class T>
T* ShownScreen(UIManager& ui, UIPanelType type) {
    SceneObject* panel = Shown(ui, type);
    return panel ? panel->GetComponent<T>() : nullptr;
}

}  // namespace

bool LeaveHandler::MatchRunning() {
    GameManager* game = GameManager::Instance();
    if (!game || game->State != GameState::Playing) return false;
    UIManager* ui = UIManager::Instance();
    // Without a panel manager there can be no wheel to find, so the state alone decides.
    return !ui || !Shown(*ui, UIPanelType::LuckyDrawPanel);
}

void LeaveHandler::PauseRunningMatch(const char* why) {
    // Focus loss and backgrounding can both arrive for one departure; once the state has left
    // Playing, the second has no effect.
    if (!MatchRunning()) return;
    engine().log().Info(std::string("Match paused: ") + why);
    GameManager::Instance()->PauseGame(true);
}

void LeaveHandler::OnAppFocus(bool focused) {
    if (!focused) PauseRunningMatch("the game lost focus");
}

void LeaveHandler::OnAppPause(bool paused) {
    if (paused) PauseRunningMatch("the game went to the background");
}

void LeaveHandler::OnFrame() {
    if (engine().input().TakeKeyDown(Key::Back)) Back();
}

void LeaveHandler::Back() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (auto* quit = ShownScreen<QuitPanel>(*ui, UIPanelType::QuitPanel)) {
        quit->onQuitClick();
        return;
    }
    if (auto* pause = ShownScreen<PausePanel>(*ui, UIPanelType::PausePanel)) {
        pause->onResumeClick();
        return;
    }
    // Returning here swallows the press, so it cannot fall through to the HUD or the home screen
    // below.
    if (Shown(*ui, UIPanelType::ResultPanel)) return;
    if (Shown(*ui, UIPanelType::LuckyDrawPanel)) {
        auto* wheel = ShownScreen<LuckyDrawPanel>(*ui, UIPanelType::LuckyDrawPanel);
        // A drawn segment is stored before the disc turns, so a nonzero reward also blocks Back
        // until the wheel's own close has used it.
        if (wheel && !wheel->isRotating && wheel->selectedReward == 0) wheel->onClickClose();
        return;
    }
    if (auto* settings = ShownScreen<SettingsPanel>(*ui, UIPanelType::SettingPanel)) {
        if (settings->resetConfirm && settings->resetConfirm->activeSelf())
            settings->onResetCancelled();
        else
            settings->onCloseClick();
        return;
    }
    if (auto* score = ShownScreen<ScorePanel>(*ui, UIPanelType::ScorePanel)) {
        score->OnClickContinue();
        return;
    }
    if (Shown(*ui, UIPanelType::GamePanel)) {
        PauseRunningMatch("Back pressed");
        return;
    }
    if (auto* home = ShownScreen<StartPanel>(*ui, UIPanelType::StartPanel)) {
        if (home->LuckyTransform && home->LuckyTransform->object().activeSelf())
            home->onLuckyCloseClick();
        else
            ui->ShowUIPanel(UIPanelType::QuitPanel, true);
    }
}

}  // namespace devour
