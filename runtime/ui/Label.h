#pragma once
// A text drawn inside its rectangle: font size in canvas pixels, colour, alignment, bold.
// Lines wrap at the rectangle's width; a text that still does not fit its rectangle is drawn
// smaller until it does (one caption fits both a short Chinese and a long English text). Text
// is drawn in the renderer's text face (the language's font), or in a face that has its
// characters.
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
    bool shrinkToFit = true;

    void Draw(Painter& painter, const Affine& m, float alpha, float pixelsPerUnit) override;
};

}  // namespace devour
