/*
 * Builds the home screen's quit question and gives its two buttons to the QuitPanel on the root,
 * which holds the behaviour; nothing here reacts to a press. The question, header and buttons are
 * children of the plate and are placed from its centre.
 */
#include "scene/panels/QuitTemplate.h"

#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "scene/panels/PanelWidgets.h"
#include "ui/QuitPanel.h"

namespace devour {

Template QuitTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = panels::Root(scene, parent, "QuitPanel");
        QuitPanel& quit = root.AddComponent<QuitPanel>();
        panels::Dim(scene, root, 0.6f);
        SceneObject& plate = panels::Node(scene, root, "Panel", {0, 40}, {760, 560});
        panels::AddImage(plate, "UI/common/panel", true);
        // At 280, half the plate's height of 560, the header straddles the top edge.
        SceneObject& header = panels::Node(scene, plate, "Header", {0, 280}, {560, 130});
        panels::AddImage(header, "UI/common/header", true);
        panels::AddText(scene, header, "Title", "quit.title", {0, 4}, {500, 110}, 60);
        panels::AddText(scene, plate, "Text", "quit.question", {0, 70}, {680, 200}, 44,
                        Color(0.32f, 0.2f, 0.38f, 1))
            .raycastTarget = false;
        // Each button is 280 wide and 160 off the middle, so this one spans -300 to -20 and the
        // other 20 to 300, leaving a 40 pixel gap.
        SceneObject& yes = panels::Node(scene, plate, "Quit", {-160, -160}, {280, 120});
        quit.quitButton = panels::AddButton(yes, "UI/common/button_orange", true);
        panels::AddText(scene, yes, "Text", "quit.yes", {0, 2}, {240, 100}, 48).raycastTarget =
            false;
        SceneObject& no = panels::Node(scene, plate, "Stay", {160, -160}, {280, 120});
        quit.stayButton = panels::AddButton(no, "UI/common/button_green", true);
        panels::AddText(scene, no, "Text", "quit.no", {0, 2}, {240, 100}, 48).raycastTarget = false;
        return root;
    };
}

}  // namespace devour
