#pragma once
// A text label in the world (level numbers over monsters, score pop-ups).
//
// The text is drawn at its object's position through the main camera; `characterSize` world
// units per font pixel set its size (fontSize 40 at 0.01 is 0.4 world units high). Text that
// holds non-Latin characters is drawn with the Chinese-capable font.
#include <string>

#include "runtime/Vector3.h"
#include "runtime/render/Drawable.h"
#include "runtime/render/TextAnchor.h"

namespace devour {

class TextMesh : public Drawable {
  public:
    std::string text;
    int fontSize = 40;
    float characterSize = 0.01f;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    void Draw(Painter& painter) override;
};

}  // namespace devour
