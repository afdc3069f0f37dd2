#pragma once
// The UI pass: lays out every canvas and turns touches into pointer events.
//
// It costs little when nothing changed: trees are laid out only when the scene's layout version
// moved, the raycast's targets are gathered again only when its structure version moved, and
// button tints are worked out only before a frame is drawn.
//
// Runs in FramePhase::Input, after the touches of the frame are known. For every touch it finds
// the topmost raycast target under it (canvases by sortingOrder, within a canvas the last drawn
// first) and sends down / up / click / exit / begin drag / drag / end drag to the nearest
// PointerHandler at or above that target that takes the event. Touches still reach the game
// through engine.input() whether or not a widget lies under them; IsPointerOverUI tells game
// code whether one does.
#include <array>
#include <cstdint>
#include <vector>

#include "runtime/EngineSystem.h"
#include "runtime/Input.h"
#include "runtime/Ref.h"
#include "runtime/Transform.h"
#include "runtime/Vector3.h"
#include "runtime/render/Overlay.h"
#include "runtime/ui/PointerEvents.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;
class SceneObject;

// One graphic of a canvas in drawing order, with what its ancestors make of it.
struct UIGraphicEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    float alpha = 1;             // product of the canvas groups above
    bool blocksRaycasts = true;  // no group above lets the pointer through
};

class UIEventSystem : public EngineSystem, public Overlay {
  public:
    explicit UIEventSystem(Engine& engine);

    void Step(FramePhase phase, Engine& engine) override;
    void ForgetComponent(const Component& component) override;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(const Canvas& canvas);
    // Enabled canvases, lowest sortingOrder first (ties: in the order they were enabled).
    const std::vector<Canvas*>& SortedCanvases();

    // Lays out every canvas whose tree may have changed (also run by the renderer before it
    // draws).
    void UpdateLayout();
    // Every active graphic of every canvas, in drawing order. `out` is cleared first.
    void CollectGraphics(std::vector<UIGraphicEntry>& out);

    // Drawing, for the renderer: the graphics gathered by PrepareDraw.
    void PrepareDraw() override;
    void WantSprites(Painter& painter) override;
    void DrawScreen(Painter& painter, float screenHeight) override;
    // A world canvas's graphics, through the painter's world mapping.
    void DrawWorldCanvas(Painter& painter, const Canvas& canvas);

    // The topmost raycast target at a screen point, or null.
    SceneObject* RaycastTop(Vector2 screenPosition);
    // Whether a raycast target lies under the touch with this finger id (as of this frame's
    // UI pass), or under the point.
    bool IsPointerOverUI(int fingerId = 0) const;
    bool IsPointOverUI(Vector2 screenPosition);

    // Pixels a press must travel before it becomes a drag.
    float dragThreshold = 10.0f;

  private:
    struct PointerState {
        bool active = false;
        bool overUI = false;
        PointerEventData data;
    };
    void ProcessTouch(const Touch& touch);
    void Press(PointerState& s, SceneObject* hit);
    void Release(PointerState& s, SceneObject* hit, bool cancelled);
    void Move(PointerState& s, SceneObject* hit);
    void UpdateHover(PointerState& s, SceneObject* hit);
    PointerState* StateFor(int fingerId, bool create);

    // A graphic the pointer may hit, with the canvas groups above it (nearest first), and its
    // rectangle as the last hit test found it: the map from world to the rectangle's own units
    // and its local rectangle, kept while its transform's world version and the scene's layout
    // version are the ones they were read at (a raycast a frame tests the same still widgets,
    // and the game asks again for the point the UI pass just tried).
    struct PointerTarget {
        Graphic* graphic = nullptr;
        const RectTransform* rect = nullptr;
        const Transform* transform = nullptr;     // the rectangle's
        uint32_t canvas = 0;                      // index in targetCanvases_
        uint32_t groupsBegin = 0, groupsEnd = 0;  // in targetGroups_
        bool placed = false;
        uint32_t placedWorld = 0;
        uint64_t placedLayout = 0;
        Affine toLocal;
        Rect local;
    };
    void GatherTargets(SceneObject& o, uint32_t canvas);
    bool Blocks(const PointerTarget& t) const;
    // Whether `t`'s rectangle holds the point `p` (world units of its canvas), exactly as
    // RectTransform::ContainsWorldPoint tells.
    static bool Contains(PointerTarget& t, Vector2 p, uint64_t layoutVersion) {
        if (!t.placed || t.placedWorld != t.transform->worldVersion() ||
            t.placedLayout != layoutVersion)
            Place(t, layoutVersion);
        // Affine::Apply's x and y.
        const Affine& m = t.toLocal;
        return t.local.Contains({m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty});
    }
    static void Place(PointerTarget& t, uint64_t layoutVersion);

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> sorted_;
    // The canvases that take part (enabled, none above them), in canvases_'s order, as of the
    // scene's structure version membersVersion_: only a change of the tree or of the list can
    // change which they are.
    std::vector<Canvas*> members_;
    uint64_t membersVersion_ = 0;
    std::vector<UIGraphicEntry> drawn_;  // what the frame being drawn shows
    std::array<PointerState, Input::kMaxTouches> pointers_{};
    bool canvasesDirty_ = true;
    // The pointer targets of the sorted canvases, topmost first, as of the scene's structure
    // version targetsVersion_ (RaycastTop gathers them again when the tree changed).
    std::vector<PointerTarget> targets_;
    std::vector<CanvasGroup*> targetGroups_;
    std::vector<CanvasGroup*> groupStack_;
    std::vector<Canvas*> targetCanvases_;
    uint64_t targetsVersion_ = 0;
    bool targetsKnown_ = false;
    std::vector<Canvas*> laidOutCanvases_;  // the canvases the last layout went through
    bool laidOut_ = false;
};

}  // namespace devour
