#pragma once
// One row of the panel manager's table: a panel kind and the template its panel is built from.
#include "runtime/Scene.h"
#include "ui/UIPanelType.h"

namespace devour {

struct UIPanelConfig {
    UIPanelType type = UIPanelType::StartPanel;
    // Builds the panel's tree; empty when the scene has no template for this kind.
    Template prefab;
};

}  // namespace devour
