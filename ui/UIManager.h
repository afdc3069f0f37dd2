#pragma once
// The single owner of every screen. A panel is built from its configured template the first
// time it is shown (or when the match's HUD first shows, when its row says so), kept for the rest
// of the run, and from then on only shown and hidden by activating its root. Also places the camera
// for the home screen and shows toasts.
//
//   ui.panelConfigs = {{UIPanelType::MessageToast, ToastTemplate()}, ...};  // before creation
//   Transform* panel = UIManager::Instance()->ShowUIPanel(UIPanelType::LuckyDrawPanel, true);
//
// When ShowUIPanel(type, true) returns, the panel exists, is active, and its components' created
// (first show) and enabled steps have run, so callers may configure it afterwards. The returned
// transform is for immediate use; keep an ObjectRef to hold on to a panel.
#include <map>
#include <string_view>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "ui/UIPanelConfig.h"
#include "ui/UIPanelType.h"

namespace devour {

class Transform;

class UIManager : public Component {
  public:
    static UIManager* Instance();  // the one of the engine this code runs in
    ~UIManager() override;

    // Set with the scene, before the manager is created.
    std::vector<UIPanelConfig> panelConfigs;
    // Background cover shown together with the home screen.
    ObjectRef coverBG;

    // Built when the manager is created: the last row of a kind wins.
    std::map<UIPanelType, UIPanelConfig> panelConfigMap;
    // Every panel created so far, shown or hidden; entries are never removed.
    std::map<UIPanelType, ObjectRef> activePanels;

    Transform* ShowUIPanel(UIPanelType type, bool show);
    Transform* ShowHomePanel();
    Transform* HideHomePanel();
    void ShowMessageToast(std::string_view message);

    Transform* ShowSettingPanel() { return ShowUIPanel(UIPanelType::SettingPanel, true); }
    Transform* HideSettingPanel() { return ShowUIPanel(UIPanelType::SettingPanel, false); }
    Transform* ShowGamePanel() { return ShowUIPanel(UIPanelType::GamePanel, true); }
    Transform* HideGamePanel() { return ShowUIPanel(UIPanelType::GamePanel, false); }
    Transform* ShowPausePanel() { return ShowUIPanel(UIPanelType::PausePanel, true); }
    Transform* HidePausePanel() { return ShowUIPanel(UIPanelType::PausePanel, false); }
    Transform* ShowResultPanel() { return ShowUIPanel(UIPanelType::ResultPanel, true); }
    Transform* HideResultPanel() { return ShowUIPanel(UIPanelType::ResultPanel, false); }
    Transform* ShowScorePanel() { return ShowUIPanel(UIPanelType::ScorePanel, true); }
    Transform* HideScorePanel() { return ShowUIPanel(UIPanelType::ScorePanel, false); }
    Transform* ShowLuckyDrawPanel() { return ShowUIPanel(UIPanelType::LuckyDrawPanel, true); }
    Transform* HideLuckyDrawPanel() { return ShowUIPanel(UIPanelType::LuckyDrawPanel, false); }

    // Orthographic half-height and rig position of the home screen's view.
    static constexpr float kHomeOrthographicSize = 3.84f;

  protected:
    void OnCreated() override;

  private:
    Transform* ShowPanel(const UIPanelConfig& config);
    Transform* HidePanel(const UIPanelConfig& config);
    Transform* GetOrCreatePanel(const UIPanelConfig& config);
    SceneObject& BuildPanel(const UIPanelConfig& config);
    // The screens a match brings up, built when its HUD first shows (once).
    void BuildMatchScreens();
    void AnswerPortRequests();

    // Panels built with the scene and not shown yet: the first show puts one above the others,
    // as a panel built at its first show is.
    std::vector<UIPanelType> notShownYet_;
    bool matchScreensBuilt_ = false;
};

}  // namespace devour
