#pragma once
// A text drawn inside its rectangle: font size in canvas pixels, colour, alignment, bold.
// Lines wrap at the rectangle's width, unless the label shrinks to fit: then it keeps to one line
// and draws smaller when the text at its font size would be wider than its rectangle. Text that
// holds non-Latin characters is drawn with the Chinese-capable font.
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
    bool shrinkToFit = false;

    // The pixel size that fits `textWidth` (measured at `pixelSize`) into `width` pixels.
    static int FittedSize(int pixelSize, float textWidth, float width);

    void Draw(Painter& painter, const Affine& m, float alpha, float pixelsPerUnit) override;
};

}  // namespace devour
