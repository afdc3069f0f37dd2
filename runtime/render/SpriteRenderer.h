#pragma once
// A sprite drawn in the world at its object's position, rotation and scale.
//
// The sprite is a resource name from the atlases ("Monster/1"); its world size at scale 1 is its
// pixel size over the atlas's pixelsPerUnit, and its pivot sits on the object's position. A name
// the atlases lack draws as a marked stand-in of `fallbackSize`; an empty name draws nothing.
// Drawn by sortingOrder, then depth (larger z farther, drawn first), then scene order.
#include <string>
#include <string_view>

#include "runtime/Vector3.h"
#include "runtime/render/Drawable.h"
#include "runtime/render/SpriteResolver.h"

namespace devour {

class SpriteRenderer : public Drawable {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string_view spriteName) { sprite_.Set(spriteName); }

    std::string_view sprite() const { return sprite_.name(); }
    void SetSprite(std::string_view name) { sprite_.Set(name); }

    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // World size used when the sprite is missing from the atlases.
    Vector2 fallbackSize{1, 1};

    // World size at scale 1 (fallbackSize when the sprite is missing or empty).
    Vector2 size() const;
    // Pivot as fractions of the size from the bottom-left (0.5, 0.5 when missing).
    Vector2 pivot() const;
    // The atlas entry, or null.
    const SpriteInfo* spriteInfo() const { return sprite_.Resolve(engine()); }

    void Draw(Painter& painter) override;
    void WantSprites(Painter& painter) override;

  private:
    SpriteResolver sprite_;
};

}  // namespace devour
