/*
 * Builds the message toast: a root with the MessageToast component, a plate and an empty label,
 * neither of which takes touches.
 */
#include "scene/panels/ToastTemplate.h"

#include "runtime/SceneObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "scene/panels/PanelWidgets.h"
#include "ui/MessageToast.h"

namespace devour {

Template ToastTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = panels::Root(scene, parent, "MessageToast");
        root.AddComponent<MessageToast>();
        // In the lower third, clear of the HUD's bars and of the wheel's buttons.
        SceneObject& bg = panels::Node(scene, root, "Bg", {0, -420}, {820, 140});
        Image& plate = panels::AddImage(bg, "UI/common/toast_bg", true);
        plate.raycastTarget = false;
        Label& text = panels::AddLabel(scene, bg, "Text", "", {0, 0}, {740, 110}, 44);
        text.raycastTarget = false;
        // Zero scale keeps the plate invisible while it stays active, so showing it means scaling
        // it up, not activating it.
        bg.transform().SetLocalScale(Vector3::Zero());
        return root;
    };
}

}  // namespace devour
