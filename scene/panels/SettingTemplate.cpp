/*
 * Builds the settings screen and connects its controls in two ways. Switches, close, back, home
 * and reset are handed to SettingsPanel through its fields, while the host page buttons and the
 * language button get their click listeners right here. The host page and language buttons are
 * children of the root, not of the plate, so their positions count from another origin than the
 * other rows. Creation order decides what covers what, which is why the reset question is built at
 * the end.
 */
#include "scene/panels/SettingTemplate.h"

#include "host/MoreScript.h"
#include "host/YszcScripte.h"
#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "scene/panels/PanelWidgets.h"
#include "services/EventHandler.h"
#include "services/Localization.h"
#include "ui/SettingsPanel.h"

namespace devour {

namespace {

// Asked once more before the progress goes: what is lost, and two ways out.
void BuildResetConfirm(Scene& scene, SceneObject& root, SettingsPanel& settings) {
    // The node spans the whole 1080x1920 reference area and carries its own dim, so the question,
    // its backdrop and both answers appear and vanish together when this one object is switched.
    SceneObject& confirm = panels::Node(scene, root, "ResetConfirm", {0, 0}, {1080, 1920});
    panels::Dim(scene, confirm, 0.6f);
    SceneObject& box = panels::Node(scene, confirm, "Panel", {0, 40}, {760, 520});
    panels::AddImage(box, "UI/common/panel", true);
    Label& question = panels::AddText(scene, box, "Text", "settings.reset_question", {0, 80},
                                      {660, 220}, 44, Color(0.32f, 0.2f, 0.38f, 1));
    question.raycastTarget = false;
    SceneObject& yes = panels::Node(scene, box, "Yes", {-160, -150}, {280, 110});
    settings.resetYesBtn = panels::AddButton(yes, "UI/common/button_orange", true);
    panels::AddText(scene, yes, "Text", "settings.reset_yes", {0, 2}, {240, 100}, 46)
        .raycastTarget = false;
    SceneObject& no = panels::Node(scene, box, "No", {160, -150}, {280, 110});
    settings.resetNoBtn = panels::AddButton(no, "UI/common/button_blue", true);
    panels::AddText(scene, no, "Text", "settings.reset_no", {0, 2}, {240, 100}, 46).raycastTarget =
        false;
    // SettingsPanel keeps a reference to the whole question because it starts switched off; the
    // panel needs that reference to bring it up.
    settings.resetConfirm = confirm;
    confirm.SetActive(false);
}

}  // namespace

Template SettingTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = panels::Root(scene, parent, "SettingPanel");
        SettingsPanel& settings = root.AddComponent<SettingsPanel>();
        panels::Dim(scene, root, 0.7f);

        // One plate holds every row: the switches, the language, the reset, the domestic host pages
        // and the way back, so nothing hangs on the dim over the home screen.
        SceneObject& plate = panels::Node(scene, root, "Panel", {0, 40}, {860, 1400});
        panels::AddImage(plate, "UI/common/panel", true);
        SceneObject& header = panels::Node(scene, plate, "Header", {0, 700}, {600, 130});
        panels::AddImage(header, "UI/common/header", true);
        panels::AddText(scene, header, "Title", "settings.title", {0, 4}, {540, 110}, 60);

        // The last argument is the row's height on the plate. The three rows step down by 170:
        // 460, 290, 120.
        const panels::SwitchRow music = panels::AddSwitchRow(
            scene, plate, "Music", "UI/common/icon_music", "settings.music", 460);
        const panels::SwitchRow sound = panels::AddSwitchRow(
            scene, plate, "Sound", "UI/common/icon_sound", "settings.sound", 290);
        const panels::SwitchRow vibration = panels::AddSwitchRow(
            scene, plate, "Vibration", "UI/common/icon_vibration", "settings.vibration", 120);
        // The row hands back pointers, which are dereferenced here without a check, so
        // AddSwitchRow has to fill in toggle, on and off for each row.
        settings.musicToggle = *music.toggle;
        settings.musicImageOn = *music.on;
        settings.musicImageOff = *music.off;
        settings.soundToggle = *sound.toggle;
        // The sound images are bound as scene objects, while music and vibration bind the image
        // components themselves. Keep each assignment in line with its field when copying a row.
        settings.soundImageOn = sound.on->object();
        settings.soundImageOff = sound.off->object();
        settings.vibrationToggle = *vibration.toggle;
        settings.vibrationImageOn = *vibration.on;
        settings.vibrationImageOff = *vibration.off;

        SceneObject& back = panels::Node(scene, plate, "Back", {130, -560}, {320, 130});
        panels::AddImage(back, "UI/common/button_blue", true);
        panels::AddText(scene, back, "Text", "settings.back", {0, 4}, {260, 110}, 52);
        // Back and home use an EventHandler relay on a plain image, unlike close and reset, which
        // are real buttons. SettingsPanel therefore holds two kinds of control.
        settings.backBtn = back.AddComponent<EventHandler>();
        SceneObject& home = panels::Node(scene, plate, "Home", {-170, -560}, {130, 130});
        panels::AddImage(home, "UI/common/icon_home");
        settings.homeBtn = home.AddComponent<EventHandler>();

        // The button sits flush in the plate's top right corner: 370 + 60 = 430 is half the
        // plate's width and 640 + 60 = 700 half its height.
        SceneObject& close = panels::Node(scene, plate, "Close", {370, 640}, {120, 120});
        settings.closeBtn = panels::AddButton(close, "UI/common/close");

        SceneObject& reset = panels::Node(scene, plate, "Reset", {0, -210}, {440, 100});
        settings.resetBtn = panels::AddButton(reset, "UI/common/button_orange", true);
        panels::AddText(scene, reset, "Text", "settings.reset", {0, 2}, {400, 84}, 46)
            .raycastTarget = false;

        // Host pages of domestic builds (on the plate, placed from the screen's middle); each
        // button hides itself elsewhere.
        SceneObject& more = panels::Node(scene, root, "MoreGames", {-200, -320}, {340, 110});
        Button& moreButton = panels::AddButton(more, "UI/common/button_orange", true);
        panels::AddText(scene, more, "Text", "settings.more_games", {0, 4}, {300, 100}, 46)
            .raycastTarget = false;
        // The listener keeps a copy of this Ref and tests it on each click, so a click that comes
        // after the component is gone does nothing.
        Ref<MoreScript> moreScript(&more.AddComponent<MoreScript>());
        moreButton.AddClickListener([moreScript] {
            if (moreScript) moreScript->clickMore();
        });
        SceneObject& privacy = panels::Node(scene, root, "Privacy", {200, -320}, {340, 110});
        Button& privacyButton = panels::AddButton(privacy, "UI/common/button_blue", true);
        panels::AddText(scene, privacy, "Text", "settings.privacy", {0, 4}, {300, 100}, 46)
            .raycastTarget = false;
        Ref<YszcScripte> privacyScript(&privacy.AddComponent<YszcScripte>());
        privacyButton.AddClickListener([privacyScript] {
            if (privacyScript) privacyScript->clickMore();
        });
        // The language of the game, switched at once and kept for the next start. The caption
        // names the current language in that language.
        SceneObject& language = panels::Node(scene, root, "Language", {0, -20}, {560, 110});
        Button& languageButton = panels::AddButton(language, "UI/common/button_blue", true);
        panels::AddText(scene, language, "Text", "settings.language", {0, 4}, {500, 100}, 46)
            .raycastTarget = false;
        // Captures nothing, so it does not depend on the panel's lifetime. The switch goes two
        // ways: Chinese turns to English, and whatever else is current turns to Chinese. A third
        // language would need a different choice here.
        languageButton.AddClickListener([] {
            Localization::ChooseByPlayer(Localization::Current() == Language::Chinese
                                             ? Language::English
                                             : Language::Chinese);
        });
        BuildResetConfirm(scene, root, settings);  // last, so it covers everything above
        return root;
    };
}

}  // namespace devour
