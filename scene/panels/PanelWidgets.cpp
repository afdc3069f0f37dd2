/*
 * Holds the shared steps for building panel trees: Node makes a centred rectangle, and the image,
 * label and button helpers put components on such a rectangle or on a new one. AddText builds on
 * AddLabel, AddButton on AddImage, and AddSwitchRow on nearly all of them. The helpers return what
 * they made, so a template can adjust it or store it in its panel.
 */
#include "scene/panels/PanelWidgets.h"

#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "services/EventHandler.h"
#include "services/Localization.h"
#include "services/LocalizedText.h"

namespace devour::panels {

SceneObject& Root(Scene& scene, SceneObject* parent, std::string name) {
    SceneObject& root = scene.CreateObject(std::move(name), parent);
    root.AddComponent<RectTransform>().Stretch();
    return root;
}

SceneObject& Node(Scene& scene, SceneObject& parent, std::string name, Vector2 position,
                  Vector2 size) {
    SceneObject& node = scene.CreateObject(std::move(name), &parent);
    // Anchored to the parent's middle, so the node keeps its distance from the centre when the
    // parent's size changes; y grows upwards.
    node.AddComponent<RectTransform>().Place({0.5f, 0.5f}, position, size);
    return node;
}

Image& Dim(Scene& scene, SceneObject& parent, float alpha) {
    SceneObject& dim = scene.CreateObject("Dim", &parent);
    dim.AddComponent<RectTransform>().Stretch();
    // A plain colour rectangle: the dim sprite is one flat colour anyway.
    Image& image = dim.AddComponent<Image>();
    // Only the strength varies by panel. raycastTarget is left as it is, because turning it off
    // would let touches through to what lies below.
    image.color = Color(0.06f, 0.04f, 0.14f, alpha);
    return image;
}

Image& AddImage(SceneObject& node, std::string_view sprite, bool sliced) {
    Image& image = node.AddComponent<Image>(sprite);
    image.sliced = sliced;
    return image;
}

// The text is fixed as given and does not follow the language, which suits numbers and text set at
// run time; AddText is the one for translated words.
Label& AddLabel(Scene& scene, SceneObject& parent, std::string name, std::string text,
                Vector2 position, Vector2 size, int fontSize, Color color) {
    SceneObject& node = Node(scene, parent, std::move(name), position, size);
    Label& label = node.AddComponent<Label>(std::move(text));
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

Label& AddText(Scene& scene, SceneObject& parent, std::string name, content::TextKey key,
               Vector2 position, Vector2 size, int fontSize, Color color) {
    // Starts with its text, so showing the label later has nothing to copy.
    Label& label =
        AddLabel(scene, parent, std::move(name), std::string(Localization::Lookup(key.name)),
                 position, size, fontSize, color);
    label.object().AddComponent<LocalizedText>(key);
    return label;
}

Button& AddButton(SceneObject& node, std::string_view sprite, bool sliced) {
    // The image goes on first, so the button's graphic is already there when the button is added.
    AddImage(node, sprite, sliced);
    return node.AddComponent<Button>();
}

// Across the 700 pixel row the icon spans -330 to -210, the caption -190 to 110 and the switch 130
// to 330, so the parts never touch.
SwitchRow AddSwitchRow(Scene& scene, SceneObject& plate, const char* name, const char* icon,
                       content::TextKey caption, float y) {
    SceneObject& row = Node(scene, plate, name, {0, y}, {700, 150});
    SceneObject& symbol = Node(scene, row, "Icon", {-270, 0}, {120, 120});
    AddImage(symbol, icon).raycastTarget = false;
    Label& text = AddText(scene, row, "Text", caption, {-40, 0}, {300, 110}, 54,
                          Color(0.32f, 0.2f, 0.38f, 1));
    text.alignment = TextAnchor::MiddleLeft;
    SceneObject& toggle = Node(scene, row, "Toggle", {230, 0}, {200, 100});
    // This node has no image of its own: a touch lands on the On or Off picture and reaches the
    // relay from there, so those two must stay raycast targets.
    EventHandler& relay = toggle.AddComponent<EventHandler>();
    SceneObject& on = Node(scene, toggle, "On", {0, 0}, {200, 100});
    Image& onImage = AddImage(on, "UI/common/toggle_on");
    // Both pictures start active on the same rectangle; the screen that takes the row has to show
    // the one matching its setting.
    SceneObject& off = Node(scene, toggle, "Off", {0, 0}, {200, 100});
    Image& offImage = AddImage(off, "UI/common/toggle_off");
    return {&relay, &onImage, &offImage};
}

}  // namespace devour::panels
