#include "runtime/render/SpriteRenderer.h"

#include "runtime/Transform.h"
#include "runtime/render/Painter.h"
#include "runtime/render/SpriteAtlas.h"

namespace devour {

Vector2 SpriteRenderer::size() const {
    if (const SpriteInfo* s = spriteInfo()) return s->worldSize();
    return fallbackSize;
}

Vector2 SpriteRenderer::pivot() const {
    if (const SpriteInfo* s = spriteInfo()) return {s->pivotX, s->pivotY};
    return {0.5f, 0.5f};
}

void SpriteRenderer::Draw(Painter& painter) {
    if (sprite().empty() || color.a <= 0) return;  // faded out: nothing shows, no page needed
    const Affine m = painter.worldToOut() * transform().LocalToWorld();
    const SpriteInfo* info = spriteInfo();
    int texture = 0;
    UvRect uv;
    if (!painter.SpriteTexture(info, texture, uv)) {
        const int checker = painter.Missing(sprite());
        const Vector2 size = info ? info->worldSize() : fallbackSize;
        painter.Quad(checker, m, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2, {}, color);
        return;
    }
    const Vector2 size = info->worldSize();
    float x0 = -info->pivotX * size.x, x1 = x0 + size.x;
    float y0 = -info->pivotY * size.y, y1 = y0 + size.y;
    // A flip mirrors the sprite about its pivot: corners move to the other side with their
    // texels, so the image turns over (swapping the corners too would undo it).
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    painter.Quad(texture, m, x0, y0, x1, y1, uv, color);
}

void SpriteRenderer::WantSprites(Painter& painter) {
    if (!sprite().empty()) painter.Want(spriteInfo(), color.a > 0);
}

}  // namespace devour
