#include "scene/panels/ResultTemplate.h"

#include <string>

#include "content/AssetNames.h"
#include "host/ADGGType.h"
#include "host/Native_Selfad.h"
#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "scene/panels/PanelWidgets.h"
#include "services/EventHandler.h"
#include "ui/GameResultPanel.h"

namespace devour {

namespace {

// A pressable plate with a caption: the relay takes the touches of the plate.
EventHandler& RelayButton(Scene& scene, SceneObject& parent, const char* name, const char* sprite,
                          content::TextKey caption, Vector2 position, Vector2 size) {
    SceneObject& node = panels::Node(scene, parent, name, position, size);
    panels::AddImage(node, sprite, true);
    panels::AddText(scene, node, "Text", caption, {0, 4}, {size.x - 60, size.y - 20}, 56);
    return node.AddComponent<EventHandler>();
}

// A native ad card above the banners: its body (with the logo and the button) stays hidden
// until the host sends an ad.
void NativeAdCard(Scene& scene, SceneObject& root) {
    SceneObject& node = panels::Node(scene, root, "NativeAd", {0, 760}, {760, 300});
    Native_Selfad& card = node.AddComponent<Native_Selfad>();
    SceneObject& body = panels::Node(scene, node, "BG", {0, 0}, {760, 300});
    card.bg = panels::AddImage(body, "UI/common/panel", true);
    SceneObject& logo = panels::Node(scene, body, "Logo", {-300, 70}, {110, 110});
    card.logo = panels::AddImage(logo, "UI/common/icon_video");
    card.logo->raycastTarget = false;
    SceneObject& button = panels::Node(scene, body, "Btn", {200, -70}, {300, 110});
    Button& click = panels::AddButton(button, "UI/common/button_green", true);
    card.adtext = panels::AddLabel(scene, button, "Text", "", {0, 4}, {270, 90}, 44);
    card.adtext->raycastTarget = false;
    card.clickBtn = button;
    card.btnbgname = std::string(assets::kNativeAdButton);
    Ref<Native_Selfad> self(&card);
    click.AddClickListener([self] {
        if (self) self->onAdClick();
    });
}

}  // namespace

Template ResultTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = panels::Root(scene, parent, "ResultPanel");
        GameResultPanel& result = root.AddComponent<GameResultPanel>();

        SceneObject& bg = scene.CreateObject("BG", &root);
        bg.AddComponent<RectTransform>().Stretch();
        result.BG = bg.AddComponent<Image>();

        SceneObject& win = panels::Node(scene, root, "Win", {0, 120}, {1080, 1400});
        SceneObject& rays = panels::Node(scene, win, "Rays", {0, 260}, {900, 900});
        panels::AddImage(rays, "UI/result/rays").raycastTarget = false;
        SceneObject& winBanner = panels::Node(scene, win, "Banner", {0, 260}, {860, 360});
        panels::AddImage(winBanner, "UI/result/win_banner").raycastTarget = false;
        panels::AddText(scene, winBanner, "Text", "result.win", {0, 20}, {600, 160}, 110,
                        Color(1, 0.97f, 0.85f, 1))
            .bold = true;
        panels::AddText(scene, win, "Note", "result.win_note", {0, -80}, {900, 100}, 54);
        result.continueHandler = RelayButton(scene, win, "Continue", "UI/common/button_green",
                                             "common.continue", {0, -420}, {440, 150});

        SceneObject& lose = panels::Node(scene, root, "Lose", {0, 120}, {1080, 1400});
        SceneObject& loseBanner = panels::Node(scene, lose, "Banner", {0, 260}, {860, 360});
        panels::AddImage(loseBanner, "UI/result/lose_banner").raycastTarget = false;
        panels::AddText(scene, loseBanner, "Text", "result.lose", {0, 20}, {600, 160}, 110,
                        Color(0.95f, 0.93f, 1, 1))
            .bold = true;
        SceneObject& revive = panels::Node(scene, lose, "Revive", {0, -150}, {220, 220});
        panels::AddImage(revive, "UI/result/revive");
        SceneObject& badge = panels::Node(scene, revive, "Video", {80, 80}, {90, 90});
        panels::AddImage(badge, "UI/common/icon_video").raycastTarget = false;
        panels::AddText(scene, revive, "Text", "result.revive", {0, -160}, {420, 80}, 46);
        result.reviveHandler = revive.AddComponent<EventHandler>();
        revive.AddComponent<ADGGType>();  // a revive costs a video
        result.giveupHandler = RelayButton(scene, lose, "Giveup", "UI/common/button_grey",
                                           "result.give_up", {0, -520}, {400, 140});
        lose.SetActive(false);

        // Home, under either layout's buttons.
        SceneObject& back = panels::Node(scene, root, "Back", {0, -700}, {300, 110});
        panels::AddImage(back, "UI/common/button_blue", true);
        SceneObject& homeIcon = panels::Node(scene, back, "Icon", {-90, 4}, {80, 80});
        panels::AddImage(homeIcon, "UI/common/icon_home").raycastTarget = false;
        panels::AddText(scene, back, "Text", "result.home", {30, 4}, {160, 90}, 48);
        result.backHandler = back.AddComponent<EventHandler>();

        NativeAdCard(scene, root);

        result.winPanel = win.GetComponent<RectTransform>();
        result.losePanel = lose.GetComponent<RectTransform>();
        return root;
    };
}

}  // namespace devour
