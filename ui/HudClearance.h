#pragma once
// Keeps the HUD's floating widgets from hiding what matters in the arena.
//
// A widget that keeps its place (the demand box, the rewarded buttons, the pumpkin banner, the
// trial countdown) turns see-through while the player, its hearts and tag, or a monster that can
// hurt it lie beneath. A widget that may move (the combo badge, the boss banner) takes its other
// place while the player is beneath its own, and comes back once the player has left both.
//
//   clearance.FadeOver(askBox);
//   clearance.Dodge(comboBadge, {0, -420});   // its other anchored position
//
// It runs after every per-frame step, once the player has moved; it looks only at widgets that
// show, and allocates nothing once its lists are set.
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Vector3.h"
#include "runtime/physics/Bounds.h"
#include "runtime/render/Camera.h"

namespace devour {

class CanvasGroup;
class RectTransform;

class HudClearance : public Component {
  public:
    // The alpha of a see-through widget.
    static constexpr float kSeeThroughAlpha = 0.35f;

    // `widget` turns see-through over the player or a threat (it gets an alpha group if it has
    // none).
    void FadeOver(SceneObject& widget);
    // `widget` moves to anchored position `away` while the player is under its home place.
    void Dodge(SceneObject& widget, Vector2 away);

    // Screen pixels, bottom-left origin, as the canvas and the camera count them.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Overlaps(const Box& o) const {
            return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
        }
    };
    // Where a widget covers the screen.
    static Box ScreenBox(const RectTransform& rect);

  protected:
    void OnAfterFrame() override;

  private:
    // A widget's boxes as of its transform's world version and the scene's layout version
    // (its place and size depend on nothing else): worked out again only when it moved.
    struct KeptBoxes {
        bool known = false;
        uint32_t worldVersion = 0;
        uint64_t layoutVersion = 0;
        Box first, second;
    };
    struct Fading {
        ObjectRef widget;
        Ref<CanvasGroup> group;
        bool faded = false;
        Ref<RectTransform> rect;
        KeptBoxes box;  // first: where it covers the screen
    };
    struct Dodging {
        ObjectRef widget;
        Ref<RectTransform> rect;
        Vector2 home;
        Vector2 away;
        bool isAway = false;
        KeptBoxes boxes;  // first: at home, second: away
    };
    // Whether `kept` still holds for `rect`; if not, marks it known as of now (the caller fills
    // it in).
    bool StillHolds(KeptBoxes& kept, const RectTransform& rect);

    // The player's and the threats' boxes on screen; false without a player or a camera.
    bool LookAtArena();
    void LookAtThreats();
    bool OverPlayer(const Box& box) const { return hasPlayer_ && box.Overlaps(player_); }
    bool OverThreat(const Box& box);
    void Place(Dodging& d);

    std::vector<Fading> fading_;
    std::vector<Dodging> dodging_;
    static constexpr size_t kThreatRoom = 512;
    std::vector<Box> threats_;
    bool threatsKnown_ = true;
    Camera::ScreenMap map_;  // the camera as the last look saw it
    Box player_;
    bool hasPlayer_ = false;
};

}  // namespace devour
