#pragma once
// One row of the panel manager's table: a panel kind and the template its panel is built from.
#include "runtime/Scene.h"
#include "ui/UIPanelType.h"

namespace devour {

struct UIPanelConfig {
    UIPanelType type = UIPanelType::StartPanel;
    // Builds the panel's tree; empty when the scene has no template for this kind.
    Template prefab;
    // Built when the match's HUD first shows (inactive, its components created) rather than
    // at its own first show, for the screens a match brings up: showing one then takes
    // nothing from the heap.
    bool builtWithMatch = false;
};

}  // namespace devour
