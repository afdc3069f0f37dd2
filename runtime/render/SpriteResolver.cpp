/*
 * Looks the name up again only when the atlas version has moved on, so a miss is cached just like
 * a hit.
 */
#include "runtime/render/SpriteResolver.h"

#include "runtime/Engine.h"

namespace devour {

const SpriteInfo* SpriteResolver::Resolve(const Engine& engine) const {
    if (empty()) return nullptr;
    const SpriteAtlas* atlas = engine.FindSystem<SpriteAtlas>();
    if (!atlas) return nullptr;
    if (version_ != atlas->version()) {
        info_ = atlas->Find(name());
        version_ = atlas->version();
    }
    return info_;
}

}  // namespace devour
