#pragma once
// A sprite (or, without one, a plain rectangle of its colour) stretched over its rectangle.
//
// With fillHorizontal set only the first fillAmount of the width is drawn, from the left (or
// from the right when fillOrigin is 1): a progress bar. preserveAspect shrinks the sprite to
// fit its rectangle without stretching.
#include <string>
#include <string_view>

#include "runtime/render/SpriteResolver.h"
#include "runtime/ui/Graphic.h"

namespace devour {

class Image : public Graphic {
  public:
    Image() = default;
    explicit Image(std::string_view spriteName) { sprite_.Set(spriteName); }

    std::string_view sprite() const { return sprite_.name(); }
    void SetSprite(std::string_view name) { sprite_.Set(name); }
    const SpriteInfo* spriteInfo() const { return sprite_.Resolve(engine()); }
    const SpriteResolver& spriteResolver() const { return sprite_; }

    float fillAmount = 1.0f;  // 0..1, used when fillHorizontal
    bool fillHorizontal = false;
    int fillOrigin = 0;  // 0: fills from the left, 1: from the right
    bool preserveAspect = false;
    // Nine-slice drawing from the sprite's border (docs/asset-formats.md), when it has one.
    bool sliced = false;

    // Sets the rectangle's size to the sprite's pixel size.
    void SetNativeSize();

    void Draw(Painter& painter, const Affine& m, float alpha, float pixelsPerUnit) override;
    void WantSprites(Painter& painter, float alpha) override;

  private:
    SpriteResolver sprite_;
};

}  // namespace devour
