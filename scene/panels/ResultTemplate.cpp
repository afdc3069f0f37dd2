/*
 * Builds both outcomes of a match in one tree and wires them to the GameResultPanel on the root.
 * The Win and Lose layouts share one rectangle and Lose starts hidden, so changing the outcome is
 * a matter of switching objects on and off. Scores, the new-best stamp, the home button and the ad
 * card hang on the root instead, and so serve both layouts and must fit the free space of each.
 * The panel's presses come through EventHandler relays; only the ad card uses a Button with a
 * listener.
 */
#include "scene/panels/ResultTemplate.h"

#include <string>

#include "content/AssetNames.h"
#include "content/ResultBanner.h"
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
    // The caption's box is 60 narrower and 20 lower than the plate: 440 by 150 leaves 380 by 130
    // for the word.
    panels::AddText(scene, node, "Text", caption, {0, 4}, {size.x - 60, size.y - 20}, 56);
    return node.AddComponent<EventHandler>();
}

void ScoreCaption(Scene& scene, SceneObject& row, const char* name, content::TextKey key, float x,
                  float width) {
    Label& caption =
        panels::AddText(scene, row, name, key, {x, 2}, {width, 80}, 42, Color(1, 1, 1, 0.85f));
    // One line only, as a second would not fit the row.
    caption.wrap = false;
}

Ref<Label> ScoreValue(Scene& scene, SceneObject& row, const char* name, float x) {
    // A plain label, not a translated text, because it shows a number; "0" stands there until the
    // panel writes the real score.
    Label& value =
        panels::AddLabel(scene, row, name, "0", {x, 2}, {180, 90}, 56, Color(1, 0.85f, 0.3f, 1));
    value.bold = true;
    value.wrap = false;
    return value;
}

SceneObject& BannerNode(Scene& scene, SceneObject& layout, const char* sprite) {
    using B = assets::ResultBanner;
    // Both layouts sit at 120, so either banner has its centre 380 above the canvas centre; the
    // score row and the stamp are placed to suit that.
    SceneObject& node = panels::Node(scene, layout, "Banner", {0, 260}, {B::kWidth, B::kHeight});
    panels::AddImage(node, sprite).raycastTarget = false;
    return node;
}

// The outcome's word on one line inside the banner's plate, drawn smaller if it is wider.
void BannerWord(Scene& scene, SceneObject& banner, content::TextKey key, Color color) {
    using B = assets::ResultBanner;
    // Leaves 30 pixels free at each side of the plate and 8 above and below the word.
    Label& word =
        panels::AddText(scene, banner, "Text", key, {B::PlateCentreX(), B::PlateCentreY()},
                        {B::kPlateWidth - 60, B::kPlateHeight - 16}, 84, color);
    word.bold = true;
    word.wrap = false;
}

// A native ad card at the foot of the screen, under the home button: clear of the HUD's bars
// behind the dim (score, apples, rank, the ladder) and, narrower than the space between them,
// of the HUD's video buttons. Its body (with the logo and the button) stays hidden until the
// host sends an ad.
void NativeAdCard(Scene& scene, SceneObject& root) {
    // Spans -940 to -720: 35 pixels below the home button, which ends at -685, and 20 above the
    // canvas's lower edge at -960.
    SceneObject& node = panels::Node(scene, root, "NativeAd", {0, -830}, {560, 220});
    Native_Selfad& card = node.AddComponent<Native_Selfad>();
    // The card component stays on the outer node and only this body is hidden, so the card itself
    // remains active while it waits for an ad.
    SceneObject& body = panels::Node(scene, node, "BG", {0, 0}, {560, 220});
    card.bg = panels::AddImage(body, "UI/common/panel", true);
    SceneObject& logo = panels::Node(scene, body, "Logo", {-215, 50}, {90, 90});
    card.logo = panels::AddImage(logo, "UI/common/icon_video");
    card.logo->raycastTarget = false;
    SceneObject& button = panels::Node(scene, body, "Btn", {150, -50}, {240, 90});
    Button& click = panels::AddButton(button, "UI/common/button_green", true);
    card.adtext = panels::AddLabel(scene, button, "Text", "", {0, 4}, {220, 76}, 40);
    card.adtext->raycastTarget = false;
    card.clickBtn = button;
    card.btnbgname = std::string(assets::kNativeAdButton);
    // The listener holds a Ref and tests it before the call, so a click that comes after the card
    // is gone does nothing.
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
        // Same centre as the banner, so the rays spread from behind it.
        SceneObject& rays = panels::Node(scene, win, "Rays", {0, 260}, {900, 900});
        panels::AddImage(rays, "UI/result/rays").raycastTarget = false;
        SceneObject& winBanner = BannerNode(scene, win, "UI/result/win_banner");
        BannerWord(scene, winBanner, "result.win", Color(1, 0.97f, 0.85f, 1));
        panels::AddText(scene, win, "Note", "result.win_note", {0, -80}, {900, 100}, 54);
        result.continueHandler = RelayButton(scene, win, "Continue", "UI/common/button_green",
                                             "common.continue", {0, -420}, {440, 150});

        SceneObject& lose = panels::Node(scene, root, "Lose", {0, 120}, {1080, 1400});
        SceneObject& loseBanner = BannerNode(scene, lose, "UI/result/lose_banner");
        BannerWord(scene, loseBanner, "result.lose", Color(0.95f, 0.93f, 1, 1));
        SceneObject& revive = panels::Node(scene, lose, "Revive", {0, -150}, {220, 220});
        panels::AddImage(revive, "UI/result/revive");
        SceneObject& badge = panels::Node(scene, revive, "Video", {80, 80}, {90, 90});
        panels::AddImage(badge, "UI/common/icon_video").raycastTarget = false;
        // The caption hangs below the picture: its box spans -200 to -120, while the picture ends
        // at -110.
        panels::AddText(scene, revive, "Text", "result.revive", {0, -160}, {420, 80}, 46);
        // The relay sits on the picture's own object, so the badge is kept from taking touches.
        result.reviveHandler = revive.AddComponent<EventHandler>();
        revive.AddComponent<ADGGType>();  // a revive costs a video
        result.giveupHandler = RelayButton(scene, lose, "Giveup", "UI/common/button_grey",
                                           "result.give_up", {0, -520}, {400, 140});
        lose.SetActive(false);

        // The match's score and the best, under either layout's banner; a new best gets a stamp
        // on the banner's corner.
        SceneObject& scores = panels::Node(scene, root, "Scores", {0, 150}, {900, 100});
        panels::AddImage(scores, "UI/common/toast_bg", true).raycastTarget = false;
        // Side by side without touching, with room for five digits.
        ScoreCaption(scene, scores, "ScoreCaption", "result.score", -340, 180);
        result.matchScoreLabel = ScoreValue(scene, scores, "Score", -150);
        ScoreCaption(scene, scores, "BestCaption", "score.best", 110, 240);
        result.bestScoreLabel = ScoreValue(scene, scores, "Best", 335);
        SceneObject& stamp = panels::Node(scene, root, "NewBest", {300, 520}, {300, 110});
        panels::AddImage(stamp, "UI/common/button_orange", true).raycastTarget = false;
        panels::AddText(scene, stamp, "Text", "common.new_best", {0, 4}, {270, 90}, 54).bold = true;
        // The word is a child of the stamp and tilts with it.
        stamp.transform().SetLocalRotation(-12);
        stamp.SetActive(false);
        result.newBestBanner = stamp;

        // Home, under either layout's buttons.
        SceneObject& back = panels::Node(scene, root, "Back", {0, -630}, {300, 110});
        panels::AddImage(back, "UI/common/button_blue", true);
        SceneObject& homeIcon = panels::Node(scene, back, "Icon", {-90, 4}, {80, 80});
        panels::AddImage(homeIcon, "UI/common/icon_home").raycastTarget = false;
        panels::AddText(scene, back, "Text", "result.home", {30, 4}, {160, 90}, 48);
        result.backHandler = back.AddComponent<EventHandler>();

        NativeAdCard(scene, root);

        // Node gives every rectangle a RectTransform, so these lookups always find one.
        result.winPanel = win.GetComponent<RectTransform>();
        result.losePanel = lose.GetComponent<RectTransform>();
        return root;
    };
}

}  // namespace devour
