#include "runtime/ui/Label.h"

#include <algorithm>

#include "runtime/render/Painter.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

int Label::FittedSize(int pixelSize, float textWidth, float width) {
    if (textWidth <= width || textWidth <= 0) return pixelSize;
    // Text width grows with the size nearly in proportion; round down so it fits.
    return std::max(4, static_cast<int>(static_cast<float>(pixelSize) * width / textWidth));
}

void Label::Draw(Painter& painter, const Affine& m, float alpha, float pixelsPerUnit) {
    if (text.empty()) return;
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    Color c = color * tint;
    c.a *= alpha;
    if (c.a <= 0) return;
    const float k = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    TextStyle style;
    style.pixelSize = std::clamp(static_cast<int>(static_cast<float>(fontSize) * k + 0.5f), 4, 400);
    style.bold = bold;
    style.wrapWidth = wrap && !shrinkToFit ? std::max(1, static_cast<int>(r.width * k)) : 0;
    style.alignX = HorizontalFraction(alignment);
    const TextureInfo* t = painter.TextTexture(text, style);
    if (!t) return;
    if (shrinkToFit) {
        const int fitted = FittedSize(style.pixelSize, static_cast<float>(t->width), r.width * k);
        if (fitted != style.pixelSize) {
            style.pixelSize = fitted;
            t = painter.TextTexture(text, style);
            if (!t) return;
        }
    }
    const float w = static_cast<float>(t->width) / k, h = static_cast<float>(t->height) / k;
    const float x0 = r.x + (r.width - w) * HorizontalFraction(alignment);
    const float y0 = r.y + (r.height - h) * VerticalFraction(alignment);
    painter.Quad(t->id, m, x0, y0, x0 + w, y0 + h, {}, c);
}

}  // namespace devour
