#include "ui/UIManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/MatchPanels.h"
#include "host/FallbackToast.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/render/Camera.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Label.h"

namespace devour {

namespace {
// The name of a panel built with the scene until its first show (its room serves the real one).
constexpr std::string_view kNotShownYet = "(not shown yet) ";
}  // namespace

UIManager* UIManager::Instance() {
    return Engine::CurrentInstance<UIManager>();
}

UIManager::~UIManager() {
    engine().slots().Release(this);
}

void UIManager::OnCreated() {
    engine().slots().Get<UIManager*>() = this;
    for (const UIPanelConfig& config : panelConfigs) panelConfigMap[config.type] = config;
    // Each screen's first showing (the result screen's in a match) builds from kept memory.
    std::vector<Scene::Reservation> screens;
    for (const auto& [type, config] : panelConfigMap)
        screens.push_back({.of = &config.prefab, .count = 1, .dress = nullptr});
    object().scene().Reserve(screens);
    AnswerPortRequests();
}

void UIManager::BuildMatchScreens() {
    if (matchScreensBuilt_) return;
    matchScreensBuilt_ = true;
    for (const auto& [type, config] : panelConfigMap) {
        if (!config.builtWithMatch || !config.prefab || activePanels.count(type)) continue;
        SceneObject& panel = BuildPanel(config);
        panel.CreateComponents();
        // Found by its name only from its first show, as a panel built then is.
        panel.SetName(std::string(kNotShownYet).append(UIPanelTypeName(type)));
        activePanels[type] = ObjectRef(panel);
        notShownYet_.push_back(type);
    }
}

// The layers below ask for screens through their ports (MatchPanels, FallbackToast); the result
// screen answers its own request once it exists, since only it knows how to show a win or a loss.
void UIManager::AnswerPortRequests() {
    auto& panels = engine().Use<MatchPanels>();
    Ref<UIManager> self(this);
    panels.showHome = [self] {
        if (self) self->ShowHomePanel();
    };
    panels.hideHome = [self] {
        if (self) self->HideHomePanel();
    };
    panels.showGame = [self] {
        if (self) self->ShowGamePanel();
    };
    panels.showPause = [self](bool show) {
        if (self) self->ShowUIPanel(UIPanelType::PausePanel, show);
    };
    // A host message with no host to show it comes up as the game's own toast.
    engine().Use<FallbackToast>().show = [self](std::string_view message) {
        if (self) self->ShowMessageToast(message);
    };
}

Transform* UIManager::ShowUIPanel(UIPanelType type, bool show) {
    auto found = panelConfigMap.find(type);
    if (found == panelConfigMap.end()) {
        engine().log().Error("Panel config not found for type: {0}", UIPanelTypeName(type));
        return nullptr;
    }
    return show ? ShowPanel(found->second) : HidePanel(found->second);
}

Transform* UIManager::ShowPanel(const UIPanelConfig& config) {
    if (config.type == UIPanelType::GamePanel) BuildMatchScreens();
    Transform* panel = GetOrCreatePanel(config);
    if (panel) {
        if (auto early = std::find(notShownYet_.begin(), notShownYet_.end(), config.type);
            early != notShownYet_.end()) {
            panel->object().SetAsLastSibling();
            panel->object().SetName(UIPanelTypeName(config.type));
            notShownYet_.erase(early);
        }
        panel->object().SetActive(true);
        activePanels[config.type] = ObjectRef(panel->object());
    }
    engine().log().Info("Panel {0} shown: {1}", UIPanelTypeName(config.type), panel != nullptr);
    return panel;
}

Transform* UIManager::HidePanel(const UIPanelConfig& config) {
    auto found = activePanels.find(config.type);
    if (found == activePanels.end() || !found->second) return nullptr;
    found->second->SetActive(false);
    return &found->second->transform();
}

Transform* UIManager::GetOrCreatePanel(const UIPanelConfig& config) {
    auto found = activePanels.find(config.type);
    if (found != activePanels.end() && found->second) return &found->second->transform();
    if (!config.prefab) {
        engine().log().Error("Failed to load panel prefab: UIPanelConfig");
        return nullptr;
    }
    return &BuildPanel(config).transform();
}

SceneObject& UIManager::BuildPanel(const UIPanelConfig& config) {
    // Built inactive and woken by ShowPanel, so its components are created under their final
    // name and parent; the copy is the last child and draws above every earlier panel.
    SceneObject& panel = object().scene().Instantiate(config.prefab, &object(), false);
    if (panel.parent() != &object()) panel.SetParent(&object(), false);
    panel.SetAsLastSibling();
    panel.SetName(UIPanelTypeName(config.type));
    return panel;
}

Transform* UIManager::ShowHomePanel() {
    GameManager* game = GameManager::Instance();
    if (game && game->mainCamera) {
        SceneObject& rig = *game->mainCamera;
        if (Camera* camera = rig.GetComponentInChildren<Camera>(true))
            camera->orthographicSize = kHomeOrthographicSize;
        rig.transform().SetLocalPosition({6, 0, 0});
        rig.transform().SetLocalRotation(0);
    }
    if (coverBG) coverBG->SetActive(true);
    return ShowUIPanel(UIPanelType::StartPanel, true);
}

Transform* UIManager::HideHomePanel() {
    GameManager* game = GameManager::Instance();
    if (game && game->mainCamera) {
        game->mainCamera->transform().SetLocalPosition({0, 0, 0});
        game->mainCamera->transform().SetLocalRotation(0);
    }
    if (coverBG) coverBG->SetActive(false);
    return ShowUIPanel(UIPanelType::StartPanel, false);
}

void UIManager::ShowMessageToast(std::string_view message) {
    Transform* panel = ShowUIPanel(UIPanelType::MessageToast, true);
    if (!panel) return;
    SceneObject* bg = panel->object().Find("Bg");
    if (!bg) {
        engine().log().Warning("MessageToast has no child \"Bg\": the message is not shown");
        return;
    }
    if (SceneObject* text = bg->Find("Text"))
        if (Label* label = text->GetComponent<Label>()) label->text = std::string(message);
    Transform& scale = bg->transform();
    scale.SetLocalScale(Vector3::Zero());
    // A toast over a running one starts its own sequence; the older one's shrink closes both.
    auto& tweens = engine().Use<TweenManager>();
    tweens.Sequence()
        .Append(tweens.Scale(scale, 1.2f, 0.1f))
        .Append(tweens.Scale(scale, 1.0f, 0.1f))
        .AppendInterval(2.0f)
        .Append(tweens.Scale(scale, 0.0f, 0.05f))
        .SetTarget(scale);
}

}  // namespace devour
