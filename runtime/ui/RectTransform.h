#pragma once
// Places a UI object inside its parent's rectangle.
//
// The rectangle hangs from two anchors (fractions of the parent's rectangle); its pivot sits at
// anchoredPosition from the anchors' reference point; sizeDelta is what the size adds to the
// distance between the anchors. The object's Transform carries the result: its local position
// is kept at the pivot (in the parent's units, relative to the parent's pivot), and its rotation
// and scale turn and scale the rectangle about the pivot. Under a screen-space canvas world
// coordinates are screen pixels, so transform().position() and GetWorldCorners are pixels.
// Moving the Transform directly (a position tween) moves anchoredPosition with it.
#include <array>

#include "runtime/Component.h"
#include "runtime/Vector3.h"

namespace devour {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class RectTransform : public Component {
  public:
    RectTransform() = default;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Fixed-size rectangle anchored at one point: anchors = `anchor`, size = `size`.
    void Place(Vector2 anchor, Vector2 anchoredPos, Vector2 size, Vector2 pivotAt = {0.5f, 0.5f});
    // Fills the parent, inset by `inset` on every side.
    void Stretch(float inset = 0);

    // The rectangle in local coordinates (origin at the pivot).
    Rect rect() const;
    Vector2 size() const;
    // Corners in world space (screen pixels under a screen-space canvas): bottom-left,
    // top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The corners the rectangle would have at anchored position `anchored`, exactly as
    // SetAnchoredPosition(anchored) then GetWorldCorners() would give them, moving nothing.
    std::array<Vector3, 4> GetWorldCornersAt(Vector2 anchored) const;
    // True when the world point lies inside the (possibly rotated) rectangle.
    bool ContainsWorldPoint(Vector2 world) const;

    // Writes the pivot position into the Transform (run by the UI pass each frame, and by
    // every setter). Picks up a Transform moved by other code first.
    void UpdateLayout();

    // UpdateLayout for the UI pass, which walks a tree parents first: `parent` is the parent's
    // rectangle (null when the parent has no RectTransform); returns this one's rectangle, so
    // no rectangle is worked out again up the tree for every child.
    Rect LayoutWithin(const Rect* parent);

    // The RectTransform of the object's parent, or null.
    const RectTransform* parentRect() const;

  protected:
    void OnCreated() override;
    // A subtree shown again is laid out at once (parents are enabled before children).
    void OnEnabled() override;
    // Hidden or removed: the UI pass lays out without this rectangle from now on.
    void OnDisabled() override;

  private:
    // Tells the scene the layout has work (settings changed, shown, hidden).
    void MarkChanged();
    Vector2 AnchorReference() const;
    void PullFromTransform() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchored_{0, 0};
    mutable Vector2 written_{0, 0};  // the local position last written into the Transform
    mutable bool hasWritten_ = false;
    // size() as of the scene's layout version sizeVersion_ (every change a size depends on moves
    // that version; 0: none yet).
    mutable Vector2 size_{};
    mutable uint64_t sizeVersion_ = 0;
};

}  // namespace devour
