#pragma once
// The root of the user interface: a screen-space canvas on the 1080x1920 reference resolution
// carrying the panel manager, which is woken only once its panel table is set.
//
//   UIManager& ui = BuildUIRoot(scene, {{UIPanelType::MessageToast, ToastTemplate()},
//                                       {UIPanelType::LuckyDrawPanel, LuckyDrawTemplate()},
//                                       {UIPanelType::PausePanel, PauseTemplate()}, ...}, cover);
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Scene.h"
#include "ui/UIPanelConfig.h"

namespace devour {

class UIManager;

UIManager& BuildUIRoot(Scene& scene, std::vector<UIPanelConfig> panelConfigs,
                       ObjectRef coverBG = {});

}  // namespace devour
