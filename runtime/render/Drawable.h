#pragma once
// Base of the components the renderer draws in the world: sprites, skeletal models, world texts,
// particles, trails, world canvases. The renderer finds them without asking each component's
// type: Component::drawable() says whether a component is one.
#include "runtime/Component.h"

namespace devour {

class Painter;

class Drawable : public Component {
  public:
    // Drawn by sortingOrder, then depth (larger z farther, drawn first), then scene order.
    int sortingOrder = 0;

    // Draws itself through the painter (world units map through painter.worldToOut()).
    virtual void Draw(Painter& painter) = 0;
    // Marks the atlas pages the next Draw would use (painter.Want), so they can be read ahead.
    virtual void WantSprites(Painter& /*painter*/) {}
    // A drawable that draws its whole subtree itself (a canvas): the renderer collects neither
    // the other components of its object nor its children.
    bool drawsSubtree() const { return drawsSubtree_; }
    // False for a subtree drawer that draws elsewhere than in the world (a screen canvas).
    virtual bool drawsInWorld() const { return true; }

  protected:
    explicit Drawable(bool drawsSubtree = false) : drawsSubtree_(drawsSubtree) { MarkDrawable(); }

  private:
    bool drawsSubtree_;
};

}  // namespace devour
