/*
 * Draws a text as one textured quad. The painter renders the string at output pixel size, and the
 * texture's size is divided by the same scale to get back to local units, so the text is rendered
 * for the size it appears at.
 */
#include "runtime/ui/Label.h"

#include <algorithm>

#include "runtime/render/Painter.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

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
    // Adding 0.5 rounds to the nearest pixel: size 25 at scale 1.5 is 37.5 and becomes 38.
    style.pixelSize = std::clamp(static_cast<int>(static_cast<float>(fontSize) * k + 0.5f), 4, 400);
    style.bold = bold;
    // At least 1 while wrapping, because 0 is what stands for no wrapping.
    style.wrapWidth = wrap ? std::max(1, static_cast<int>(r.width * k)) : 0;
    style.alignX = HorizontalFraction(alignment);
    const TextureInfo* t = painter.TextTexture(text, style);
    if (!t) return;
    float w = static_cast<float>(t->width) / k, h = static_cast<float>(t->height) / k;
    if (shrinkToFit && (w > r.width || h > r.height) && w > 0 && h > 0) {
        // Rendered again at the size that fits (sharper than scaling), then scaled for what
        // rounding left over.
        const float fit = std::min(r.width / w, r.height / h);
        // The wrap width stays the same, so smaller text may break into fewer lines; the size is
        // therefore measured again below.
        style.pixelSize = std::max(4, static_cast<int>(static_cast<float>(style.pixelSize) * fit));
        if (const TextureInfo* smaller = painter.TextTexture(text, style)) t = smaller;
        w = static_cast<float>(t->width) / k;
        h = static_cast<float>(t->height) / k;
        const float rest = std::min({1.0f, r.width / w, r.height / h});
        w *= rest;
        h *= rest;
    }
    const float x0 = r.x + (r.width - w) * HorizontalFraction(alignment);
    const float y0 = r.y + (r.height - h) * VerticalFraction(alignment);
    painter.Quad(t->id, m, x0, y0, x0 + w, y0 + h, {}, c);
}

}  // namespace devour
