#include "runtime/render/SpriteRenderer.h"

namespace devour {

Vector2 SpriteRenderer::size() const {
    if (const SpriteInfo* s = spriteInfo()) return s->worldSize();
    return fallbackSize;
}

Vector2 SpriteRenderer::pivot() const {
    if (const SpriteInfo* s = spriteInfo()) return {s->pivotX, s->pivotY};
    return {0.5f, 0.5f};
}

}  // namespace devour
