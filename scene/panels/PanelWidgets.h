#pragma once
// Small builders for the widget trees of the panel templates. Positions and sizes are reference
// pixels of the 1080x1920 canvas, measured from the parent's centre unless an anchor says
// otherwise.
#include <string>
#include <string_view>

#include "content/Texts.h"
#include "runtime/Scene.h"
#include "runtime/Vector3.h"

namespace devour {

class Image;
class Label;
class Button;
class EventHandler;

namespace panels {

// A panel root filling the whole canvas.
SceneObject& Root(Scene& scene, SceneObject* parent, std::string name);
// A rectangle of `size` whose centre sits at `position` from the parent's centre.
SceneObject& Node(Scene& scene, SceneObject& parent, std::string name, Vector2 position,
                  Vector2 size);
// A full-canvas dimming layer that also keeps touches from reaching what lies below.
Image& Dim(Scene& scene, SceneObject& parent, float alpha);
Image& AddImage(SceneObject& node, std::string_view sprite, bool sliced = false);
Label& AddLabel(Scene& scene, SceneObject& parent, std::string name, std::string text,
                Vector2 position, Vector2 size, int fontSize, Color color = Color::White());
// A label showing the text of `key` in the current language, kept in it (LocalizedText).
Label& AddText(Scene& scene, SceneObject& parent, std::string name, content::TextKey key,
               Vector2 position, Vector2 size, int fontSize, Color color = Color::White());
// An image with a button on it; the image is the button's graphic.
Button& AddButton(SceneObject& node, std::string_view sprite, bool sliced = false);

// A row of the settings and pause screens: icon, caption and an on/off switch ("Toggle" with
// the images "On" and "Off") whose pointer relay the screen listens to.
struct SwitchRow {
    EventHandler* toggle;
    Image* on;
    Image* off;
};
SwitchRow AddSwitchRow(Scene& scene, SceneObject& plate, const char* name, const char* icon,
                       content::TextKey caption, float y);

}  // namespace panels
}  // namespace devour
