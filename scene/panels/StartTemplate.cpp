/*
 * Builds the home screen under one root and passes the controls it drives to StartPanel. The main
 * template lays out the title, energy meter, buttons, guide and toast, then calls two helpers for
 * the domestic notice and the lucky box pop-up. Later siblings lie over earlier ones, so the order
 * of creation is part of the layout: the guide must follow the start button, and the overlays must
 * come last. Some parts begin inactive and wait to be switched on. Texts and counts set here are
 * starting values.
 */
#include "scene/panels/StartTemplate.h"

#include "effects/UIScaleAnimation.h"
#include "host/ADGGType.h"
#include "host/guoneishow.h"
#include "host/loadingEnable.h"
#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "scene/panels/PanelWidgets.h"
#include "services/EnergyManager.h"
#include "services/EventHandler.h"
#include "ui/StartPanel.h"

namespace devour {

namespace {

const Color kInk(0.32f, 0.2f, 0.38f, 1);

// A label that lets touches through to the button under it.
Label& Caption(Scene& scene, SceneObject& parent, content::TextKey key, Vector2 position,
               Vector2 size, int fontSize, Color color = Color::White()) {
    Label& label = panels::AddText(scene, parent, "Text", key, position, size, fontSize, color);
    label.raycastTarget = false;
    return label;
}

// Fills in LuckyTransform and LuckyBackground on the panel; the buttons and labels inside are not
// bound to fields, so their object names and nesting are the only handle on them and should not be
// changed lightly.
SceneObject& BuildLuckyBox(Scene& scene, SceneObject& root, StartPanel& home) {
    SceneObject& lucky = scene.CreateObject("Lucky", &root);
    // Stretched to the root instead of given a fixed size, so the dim also covers screens taller
    // than the reference. The CanvasGroup lets the whole pop-up fade through a single alpha.
    lucky.AddComponent<RectTransform>().Stretch();
    lucky.AddComponent<CanvasGroup>();
    panels::Dim(scene, lucky, 0.7f);

    SceneObject& background = panels::Node(scene, lucky, "Background", {0, 40}, {860, 1040});
    panels::AddImage(background, "UI/common/panel", true);
    SceneObject& header = panels::Node(scene, background, "Header", {0, 520}, {600, 130});
    panels::AddImage(header, "UI/common/header", true);
    panels::AddText(scene, header, "Title", "lucky.title", {0, 4}, {540, 110}, 60);
    SceneObject& gift = panels::Node(scene, background, "Gift", {0, 270}, {260, 260});
    panels::AddImage(gift, "UI/home/lucky_box").raycastTarget = false;

    SceneObject& claim = panels::Node(scene, background, "Claim", {0, 40}, {740, 200});
    panels::AddText(scene, claim, "Text", "lucky.offer", {0, 0}, {740, 200}, 46, kInk);

    // Takes the same place and size as "Claim", so only one of the two may be active at a time.
    // The pop-up starts with the offer shown and this countdown hidden.
    SceneObject& claimed = panels::Node(scene, background, "Claimed", {0, 40}, {740, 200});
    panels::AddText(scene, claimed, "Text", "lucky.free_left", {0, 60}, {740, 80}, 46, kInk);
    SceneObject& remain = panels::Node(scene, claimed, "Remain", {0, -40}, {500, 100});
    panels::AddLabel(scene, remain, "Time", "00:00:00", {0, 0}, {500, 100}, 72,
                     Color(0.9f, 0.45f, 0.1f, 1))
        .bold = true;
    claimed.SetActive(false);

    SceneObject& watch = panels::Node(scene, background, "Watch", {0, -150}, {460, 140});
    watch.AddComponent<ADGGType>();  // the buff is earned with videos
    panels::AddButton(watch, "UI/common/button_green", true);
    Caption(scene, watch, "lucky.watch", {30, 4}, {300, 110}, 54);
    SceneObject& videoIcon = panels::Node(scene, watch, "Icon", {-150, 4}, {90, 90});
    panels::AddImage(videoIcon, "UI/common/icon_video").raycastTarget = false;
    // A child of the watch button, so it moves and hides with it. At -130 it hangs below the
    // button, whose lower edge is at -70. The picture matches the first entry of ADSprites.
    SceneObject& times = panels::Node(scene, watch, "Times", {0, -130}, {300, 100});
    panels::AddImage(times, "UI/home/ad_count_0").raycastTarget = false;

    SceneObject& next = panels::Node(scene, background, "Continue", {0, -400}, {360, 130});
    panels::AddButton(next, "UI/common/button_orange", true);
    Caption(scene, next, "common.continue", {0, 4}, {300, 110}, 52);

    SceneObject& close = panels::Node(scene, background, "Close", {370, 460}, {120, 120});
    panels::AddButton(close, "UI/common/close");

    // The overlay and its plate are handed over separately, so the plate can be animated while the
    // dim stays put.
    home.LuckyTransform = lucky.GetComponent<RectTransform>();
    home.LuckyBackground = background.GetComponent<RectTransform>();
    return lucky;
}

// The health notice that domestic builds carry on the home screen, and a loading cover over
// the whole screen the first time it appears in a run. Overseas both stay hidden.
void BuildDomesticNotice(Scene& scene, SceneObject& root) {
    SceneObject& notice = panels::Node(scene, root, "HealthNotice", {0, -860}, {1000, 150});
    Caption(scene, notice, "home.health_notice", {0, 0}, {1000, 150}, 30, Color(1, 1, 1, 0.85f));

    // Created after the notice so that it covers it, and stretched to reach the screen's edges.
    // The fill has no sprite and an alpha of 1, so nothing shows through.
    SceneObject& loading = scene.CreateObject("Loading", &root);
    loading.AddComponent<RectTransform>().Stretch();
    loading.AddComponent<Image>().color = Color(0.16f, 0.1f, 0.22f, 1);
    Caption(scene, loading, "common.loading", {0, 0}, {600, 120}, 60);
    loading.AddComponent<loadingEnable>();
    loading.SetActive(false);
    // The notice carries the script and holds the reference to the cover, which is inactive and so
    // has to be switched on from outside.
    notice.AddComponent<guoneishow>().loading = loading;
}

}  // namespace

Template StartTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = panels::Root(scene, parent, "StartPanel");
        StartPanel& home = root.AddComponent<StartPanel>();
        // The position in the list equals the number in the sprite's name, 0 to 3. Keep that
        // order, since an index is the only thing that tells the entries apart.
        home.ADSprites = {"UI/home/ad_count_0", "UI/home/ad_count_1", "UI/home/ad_count_2",
                          "UI/home/ad_count_3"};

        SceneObject& title = panels::Node(scene, root, "Title", {0, 560}, {800, 360});
        panels::AddImage(title, "UI/home/title_plate").raycastTarget = false;
        // The plate carries the art; the name sits under it, above the cover's figures.
        panels::AddText(scene, title, "Text", "home.title", {0, -240}, {800, 140}, 110,
                        Color(1, 0.97f, 0.86f, 1))
            .bold = true;

        SceneObject& energy = panels::Node(scene, root, "Energy", {-60, 830}, {420, 100});
        panels::AddImage(energy, "UI/home/energy_bar").raycastTarget = false;
        SceneObject& bolt = panels::Node(scene, energy, "Icon", {-200, 0}, {120, 120});
        panels::AddImage(bolt, "UI/common/icon_energy").raycastTarget = false;
        Label& count = panels::AddLabel(scene, energy, "Count", "20/20", {20, 2}, {260, 90}, 52);
        count.bold = true;
        Label& countdown =
            panels::AddLabel(scene, energy, "Countdown", "", {20, -90}, {300, 60}, 38);
        // The meter is added first and given its labels afterwards, so it cannot count on them
        // while it is being added. The panel receives this same instance, not a second meter.
        EnergyManager& meter = energy.AddComponent<EnergyManager>();
        meter.energyText = count;
        meter.countdownText = countdown;
        home.energyManager = meter;

        SceneObject& settings = panels::Node(scene, root, "SettingBtn", {420, 830}, {130, 130});
        home.SettingBtn = panels::AddButton(settings, "UI/common/icon_settings");

        SceneObject& box = panels::Node(scene, root, "LuckyBox", {-370, -240}, {220, 220});
        home.LuckyBox = panels::AddButton(box, "UI/home/lucky_box");
        // The button reaches 110 below its middle and the caption spans 105 to 175 below, so the
        // name sits just under the picture.
        Caption(scene, box, "home.lucky_box", {0, -140}, {300, 70}, 40);

        SceneObject& start = panels::Node(scene, root, "StartBtn", {0, -470}, {560, 200});
        home.StartBtn = panels::AddButton(start, "UI/home/start_button");
        Caption(scene, start, "home.start", {40, 8}, {380, 150}, 72).bold = true;
        start.AddComponent<EventHandler>();
        start.AddComponent<UIScaleAnimation>();

        // The guide points at the start button; a tap on the hand starts too.
        SceneObject& guide = panels::Node(scene, root, "Guide", {0, -470}, {560, 200});
        home.GuideBtn = guide.AddComponent<Button>();
        SceneObject& arrow = panels::Node(scene, guide, "Arrow", {210, -110}, {230, 240});
        SceneObject& hand = scene.CreateObject("Hand", &arrow);
        hand.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {230, 240}, {0.2f, 0.9f});
        // The guide object has no image of its own, so the hand's image, two levels down, serves
        // as the button's graphic.
        home.GuideBtn->targetGraphic = panels::AddImage(hand, "UI/hud/finger");

        SceneObject& toast = panels::Node(scene, root, "EnergyToast", {0, -300}, {200, 120});
        // Both pieces share one spot and start hidden, so at most one should be shown at a time.
        // The sprite is picked by the first letter: "Free" gets the free picture, and a name with
        // any other initial gets the cost picture.
        for (const char* name : {"Free", "Cost"}) {
            SceneObject& piece = panels::Node(scene, toast, name, {0, 0}, {200, 120});
            panels::AddImage(
                piece, name[0] == 'F' ? "UI/home/energy_toast_free" : "UI/home/energy_toast_cost")
                .raycastTarget = false;
            piece.SetActive(false);
        }
        // The panel gets the parent, which stays active; only its two children are switched off.
        home.EnergyToast = toast;

        // Under the lucky box's overlay, over everything else.
        BuildDomesticNotice(scene, root);
        BuildLuckyBox(scene, root, home);
        return root;
    };
}

}  // namespace devour
