#pragma once
// What the renderer draws above the world without knowing its types: the UI system implements
// it and plugs it into the OverlaySlot.
namespace devour {

class Painter;

class Overlay {
  public:
    virtual ~Overlay() = default;
    // Lays out and gathers what this frame shows; runs before the world is collected (world
    // canvases draw among the world's drawables from what this gathered).
    virtual void PrepareDraw() = 0;
    // Marks the atlas pages the gathered graphics use, so they can be read ahead.
    virtual void WantSprites(Painter& painter) = 0;
    // Draws the screen canvases, after the world.
    virtual void DrawScreen(Painter& painter, float screenHeight) = 0;
};

}  // namespace devour
