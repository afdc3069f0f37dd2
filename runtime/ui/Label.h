#pragma once
// A text drawn inside its rectangle: font size in canvas pixels, colour, alignment, bold.
// Lines wrap at the rectangle's width. Text that holds non-Latin characters is drawn with the
// Chinese-capable font.
#include <string>

#include "runtime/render/TextAnchor.h"
#include "runtime/ui/Graphic.h"

namespace devour {

class Label : public Graphic {
  public:
    Label() { raycastTarget = false; }
    explicit Label(std::string text_) : Label() { text = std::move(text_); }

    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;

    void Draw(Painter& painter, const Affine& m, float alpha, float pixelsPerUnit) override;
};

}  // namespace devour
