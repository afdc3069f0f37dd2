#include "scene/panels/PauseTemplate.h"

#include "core/GameManager.h"
#include "host/InertEnable.h"
#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "scene/panels/PanelWidgets.h"

namespace devour {

Template PauseTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = panels::Root(scene, parent, "PausePanel");
        // Pauses count towards the bridge's start count; from there each pause asks for an
        // interstitial (the bridge spaces them). Checked at once: game time stands still here.
        root.AddComponent<InertEnable>();
        panels::Dim(scene, root, 0.6f);
        SceneObject& plate = panels::Node(scene, root, "Panel", {0, 60}, {760, 640});
        panels::AddImage(plate, "UI/common/panel", true);
        SceneObject& header = panels::Node(scene, plate, "Header", {0, 320}, {560, 130});
        panels::AddImage(header, "UI/common/header", true);
        panels::AddText(scene, header, "Title", "pause.title", {0, 4}, {500, 110}, 60);
        panels::AddText(scene, plate, "Text", "pause.note", {0, 70}, {640, 120}, 52,
                        Color(0.3f, 0.2f, 0.35f, 1));

        SceneObject& resume = panels::Node(scene, plate, "ResumeButton", {0, -150}, {400, 150});
        Button& button = panels::AddButton(resume, "UI/common/button_green", true);
        panels::AddText(scene, resume, "Text", "common.continue", {0, 4}, {340, 120}, 56)
            .raycastTarget = false;
        button.AddClickListener([] {
            if (GameManager* game = GameManager::Instance()) game->ResumeGame(true);
        });
        return root;
    };
}

}  // namespace devour
