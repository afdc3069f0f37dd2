#include "scene/panels/UIRoot.h"

#include "runtime/SceneObject.h"
#include "runtime/ui/Canvas.h"
#include "ui/UIManager.h"

namespace devour {

UIManager& BuildUIRoot(Scene& scene, std::vector<UIPanelConfig> panelConfigs, ObjectRef coverBG) {
    SceneObject& root = scene.CreateObject("UIRoot");
    root.SetActive(false);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {1080, 1920};
    // Portrait phones vary in height more than in width: keep the width.
    canvas.matchWidthOrHeight = 0;
    UIManager& ui = root.AddComponent<UIManager>();
    ui.panelConfigs = std::move(panelConfigs);
    ui.coverBG = coverBG;
    root.SetActive(true);
    return ui;
}

}  // namespace devour
