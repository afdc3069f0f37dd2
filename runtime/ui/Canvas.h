#pragma once
// Root of a UI tree.
//
// A screen-space canvas covers the screen: it is laid out from the reference resolution
// (1080x1920) and scaled to the screen, matching width, height or between (matchWidthOrHeight
// 0 = width, 1 = height), so its children are placed in reference pixels and appear in screen
// pixels. A world-space canvas is a rectangle in the world, drawn through the main camera among
// the sprites. Canvases draw above the world in sortingOrder, children after their parents.
// Adds a RectTransform to its object when it has none.
#include "runtime/Ref.h"
#include "runtime/Vector3.h"
#include "runtime/render/Drawable.h"

namespace devour {

class RectTransform;

enum class CanvasRenderMode : uint8_t { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Drawable {
  public:
    Canvas() : Drawable(/*drawsSubtree=*/true) {}

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per reference pixel (screen space), from the last layout.
    float scaleFactor() const { return scaleFactor_; }
    RectTransform& rectTransform();

    // Sizes the canvas to the screen and lays out its tree.
    void UpdateLayout() {
        PlaceOnScreen();
        LayoutChildren();
    }
    // Sizes a screen-space canvas to the screen (the UI pass runs this every frame).
    void PlaceOnScreen();
    // Lays out the tree below the canvas, parents first.
    void LayoutChildren();
    // Lays out what changed since the last layout (SceneObject::MarkLayoutChanged), or, with
    // `all`, the whole tree; the UI pass runs this every frame.
    void LayoutMarked(bool all);

    // A world canvas draws its graphics among the world's drawables.
    void Draw(Painter& painter) override;
    bool drawsInWorld() const override { return renderMode == CanvasRenderMode::WorldSpace; }

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    float scaleFactor_ = 1.0f;
    Ref<RectTransform> rect_;  // kept from the last lookup (the UI pass asks every frame)
};

}  // namespace devour
