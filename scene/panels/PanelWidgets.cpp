#include "scene/panels/PanelWidgets.h"

#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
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
    node.AddComponent<RectTransform>().Place({0.5f, 0.5f}, position, size);
    return node;
}

Image& Dim(Scene& scene, SceneObject& parent, float alpha) {
    SceneObject& dim = scene.CreateObject("Dim", &parent);
    dim.AddComponent<RectTransform>().Stretch();
    // A plain colour rectangle: the dim sprite is one flat colour anyway.
    Image& image = dim.AddComponent<Image>();
    image.color = Color(0.06f, 0.04f, 0.14f, alpha);
    return image;
}

Image& AddImage(SceneObject& node, std::string_view sprite, bool sliced) {
    Image& image = node.AddComponent<Image>(sprite);
    image.sliced = sliced;
    return image;
}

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
    Label& label = AddLabel(scene, parent, std::move(name), "", position, size, fontSize, color);
    label.object().AddComponent<LocalizedText>(key);
    return label;
}

Button& AddButton(SceneObject& node, std::string_view sprite, bool sliced) {
    AddImage(node, sprite, sliced);
    return node.AddComponent<Button>();
}

}  // namespace devour::panels
