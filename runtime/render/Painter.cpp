/*
 * Passes a drawable's requests for sprites and texts on to the texture stores, adding what the
 * frame fixes: text face, frame number and texts-only mode.
 */
#include "runtime/render/Painter.h"

#include "runtime/render/AtlasTextures.h"
#include "runtime/render/TextTextures.h"

namespace devour {

bool Painter::SpriteTexture(const SpriteInfo* info, int& texture, UvRect& uv) {
    if (textsOnly_) return false;
    return textures_.SpriteTexture(info, texture, uv);
}

int Painter::Missing(std::string_view name) {
    if (textsOnly_) return 0;
    textures_.LogMissing(name);
    return textures_.CheckerTexture();
}

const TextureInfo* Painter::TextTexture(const std::string& text, const TextStyle& style) {
    // The frame's face replaces whatever face the caller's style holds.
    TextStyle faced = style;
    faced.face = textFace_;
    return texts_.Get(backend_, text, faced, frame_);
}

void Painter::Want(const SpriteInfo* info, bool shown) {
    textures_.Want(info, shown);
}

}  // namespace devour
