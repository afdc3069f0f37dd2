/*
 * Builds the pause screen and connects it to the PausePanel on its root. The two switches come
 * from the shared row builder, whose relay and pictures are copied into the panel's fields, while
 * resume and home are ordinary buttons. Everything but the dim layer hangs under the plate, so
 * moving the plate moves the whole dialog.
 */
#include "scene/panels/PauseTemplate.h"

#include "host/InertEnable.h"
#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "scene/panels/PanelWidgets.h"
#include "services/EventHandler.h"
#include "ui/PausePanel.h"

namespace devour {

Template PauseTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = panels::Root(scene, parent, "PausePanel");
        PausePanel& pause = root.AddComponent<PausePanel>();
        // Pauses count towards the bridge's start count; from there each pause asks for an
        // interstitial (the bridge spaces them). Checked at once: game time stands still here.
        root.AddComponent<InertEnable>();
        panels::Dim(scene, root, 0.6f);
        SceneObject& plate = panels::Node(scene, root, "Panel", {0, 40}, {760, 1000});
        panels::AddImage(plate, "UI/common/panel", true);
        // Half the plate's height of 1000 is 500, so the header's centre lies on the plate's top
        // edge; change both together.
        SceneObject& header = panels::Node(scene, plate, "Header", {0, 500}, {560, 130});
        panels::AddImage(header, "UI/common/header", true);
        panels::AddText(scene, header, "Title", "pause.title", {0, 4}, {500, 110}, 60);
        panels::AddText(scene, plate, "Text", "pause.note", {0, 350}, {640, 110}, 52,
                        Color(0.3f, 0.2f, 0.35f, 1));

        // Rows are 150 high: this one covers 125 to 275 and the next -35 to 115, which leaves 10
        // pixels between them.
        const panels::SwitchRow music = panels::AddSwitchRow(
            scene, plate, "Music", "UI/common/icon_music", "settings.music", 200);
        const panels::SwitchRow sound = panels::AddSwitchRow(
            scene, plate, "Sound", "UI/common/icon_sound", "settings.sound", 40);
        // AddSwitchRow fills all three pointers, so they can be dereferenced without a check.
        pause.musicToggle = *music.toggle;
        pause.musicImageOn = *music.on;
        pause.musicImageOff = *music.off;
        pause.soundToggle = *sound.toggle;
        pause.soundImageOn = *sound.on;
        pause.soundImageOff = *sound.off;

        SceneObject& resume = panels::Node(scene, plate, "ResumeButton", {0, -160}, {400, 150});
        pause.resumeButton = panels::AddButton(resume, "UI/common/button_green", true);
        // Touches must pass through the caption to the button under it.
        panels::AddText(scene, resume, "Text", "common.continue", {0, 4}, {340, 120}, 56)
            .raycastTarget = false;
        SceneObject& home = panels::Node(scene, plate, "HomeButton", {0, -340}, {400, 130});
        pause.homeButton = panels::AddButton(home, "UI/common/button_orange", true);
        panels::AddText(scene, home, "Text", "pause.home", {0, 4}, {340, 110}, 52).raycastTarget =
            false;
        return root;
    };
}

}  // namespace devour
