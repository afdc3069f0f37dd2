/*
 * Picks a texture size from the label's height on screen, then scales the texture back to world
 * units, so the quad's world size hardly depends on the pixel size chosen.
 */
#include "runtime/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "runtime/Transform.h"
#include "runtime/render/Painter.h"

namespace devour {

void TextMesh::Draw(Painter& painter) {
    if (text.empty()) return;
    // Render at the size it shows on screen, in steps of 2 pixels so a zoom reuses textures.
    const float worldHeight = static_cast<float>(fontSize) * characterSize;
    const float scaleY = std::fabs(transform().lossyScale().y);
    int px = static_cast<int>(worldHeight * scaleY * painter.pixelsPerWorldUnit() + 0.5f);
    // An odd size goes up to the next even one, so 31 becomes 32. Outside 6 to 256 the size stops
    // following the zoom and the quad is stretched or shrunk instead.
    px = std::clamp(px + (px & 1), 6, 256);
    TextStyle style{px, bold, 0, HorizontalFraction(alignment)};
    const TextureInfo* t = painter.TextTexture(text, style);
    if (!t) return;
    const float unitsPerPixel = worldHeight / static_cast<float>(px);
    const float w = static_cast<float>(t->width) * unitsPerPixel;
    const float h = static_cast<float>(t->height) * unitsPerPixel;
    const float x0 = -w * HorizontalFraction(alignment);
    const float y0 = -h * VerticalFraction(alignment);
    const Affine m = painter.worldToOut() * transform().LocalToWorld();
    painter.Quad(t->id, m, x0, y0, x0 + w, y0 + h, {}, color);
}

}  // namespace devour
