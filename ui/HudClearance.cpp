/*
 * Compares the screen boxes of registered HUD widgets with those of the player and of stronger
 * monsters in the after-frame step, then fades or shifts the widgets that are in the way. Widgets
 * are registered once through FadeOver or Dodge. The step then reads the camera map and the
 * player's box at most once per frame, and gathers the monsters' boxes only when a fading widget
 * is clear of the player. Those boxes use the camera map of the same look, so LookAtArena has to
 * run before LookAtThreats.
 */
#include "ui/HudClearance.h"

#include <algorithm>

#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/PlayerControl.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

namespace {

HudClearance::Box WorldToScreen(const Camera::ScreenMap& map, const Bounds& b) {
    // The mapped corners are sorted on both axes because Box::Overlaps needs x0 <= x1 and y0 <=
    // y1.
    const Vector3 lo = map.WorldToScreen(b.min());
    const Vector3 hi = map.WorldToScreen(b.max());
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
}

HudClearance::Box BoxOf(const std::array<Vector3, 4>& corners) {
    // Starting from a real corner, not from zeros, keeps the box from stretching to the screen's
    // origin. The extremes of all four corners also enclose a rotated widget.
    HudClearance::Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vector3& c : corners) {
        b.x0 = std::min(b.x0, c.x);
        b.y0 = std::min(b.y0, c.y);
        b.x1 = std::max(b.x1, c.x);
        b.y1 = std::max(b.y1, c.y);
    }
    return b;
}

}  // namespace

HudClearance::Box HudClearance::ScreenBox(const RectTransform& rect) {
    return BoxOf(rect.GetWorldCorners());
}

void HudClearance::FadeOver(SceneObject& widget) {
    CanvasGroup* group = widget.GetComponent<CanvasGroup>();
    if (!group) group = &widget.AddComponent<CanvasGroup>();
    fading_.push_back({ObjectRef(&widget), group, false, {}, {}});
}

void HudClearance::Dodge(SceneObject& widget, Vector2 away) {
    RectTransform* rect = widget.GetComponent<RectTransform>();
    if (!rect) return;
    // Home is wherever the widget stands at this call, so register it while it is in its normal
    // place.
    dodging_.push_back({ObjectRef(&widget), rect, rect->anchoredPosition(), away, false, {}});
}

bool HudClearance::LookAtArena() {
    hasPlayer_ = false;
    threats_.clear();
    // With the list empty and marked known, an early return below leaves OverThreat answering
    // false without visiting the enemies.
    threatsKnown_ = true;
    // Room for a crowded arena's bigger monsters from the first look on.
    if (threats_.capacity() < kThreatRoom) threats_.reserve(kThreatRoom);
    const PlayerControl* player = PlayerControl::Instance();
    const Camera* cam = Camera::Main(engine());
    if (!player || !cam || !player->isActiveAndEnabled() || !player->model()) return false;
    map_ = cam->screenMap();
    player_ = WorldToScreen(map_, player->VisibleBounds());
    hasPlayer_ = true;
    threatsKnown_ = false;  // looked for when a widget that is not over the player asks
    return true;
}

void HudClearance::LookAtThreats() {
    threatsKnown_ = true;
    const PlayerControl* player = PlayerControl::Instance();
    DevouringController* arena = player ? player->Arena() : nullptr;
    if (!arena) return;
    const Camera::ScreenMap& map = map_;
    for (const Ref<EnemyControl>& ref : arena->enemies()) {
        EnemyControl& enemy = *ref;
        // Equal levels do not count as a threat: for a level 5 player a level 5 monster is skipped
        // and a level 6 one is kept.
        if (!enemy.object().activeInHierarchy() || enemy.level <= player->level) continue;
        if (const auto* box = enemy.collider())
            threats_.push_back(WorldToScreen(map, box->Bounds()));
    }
}

bool HudClearance::OverThreat(const Box& box) {
    if (!threatsKnown_) LookAtThreats();
    for (const Box& t : threats_)
        if (box.Overlaps(t)) return true;
    return false;
}

bool HudClearance::StillHolds(KeptBoxes& kept, const RectTransform& rect) {
    // Reading the world values first makes any later move of the widget or above it count.
    (void)rect.transform().LocalToWorld();
    const uint32_t world = rect.transform().worldVersion();
    const uint64_t layout = engine().scene().layoutVersion();
    if (kept.known && kept.worldVersion == world && kept.layoutVersion == layout) return true;
    kept = {true, world, layout, {}, {}};
    return false;
}

void HudClearance::Place(Dodging& d) {
    if (!d.rect) return;
    RectTransform& rect = *d.rect;
    // Judge each place by where the widget would stand there, without moving it: a move tells
    // the UI its layout has work.
    if (!StillHolds(d.boxes, rect)) {
        d.boxes.first = BoxOf(rect.GetWorldCornersAt(d.home));
        d.boxes.second = BoxOf(rect.GetWorldCornersAt(d.away));
    }
    // Player under home only: go away. Home clear: go home, even if the player is under the other
    // place. Under both: keep the current place, so the widget does not flip back and forth.
    const bool homeCovers = OverPlayer(d.boxes.first);
    const bool awayCovers = OverPlayer(d.boxes.second);
    // Stay away while the player is under the home place; go back once it has left both.
    if (homeCovers && !awayCovers)
        d.isAway = true;
    else if (!homeCovers)
        d.isAway = false;
    const Vector2 place = d.isAway ? d.away : d.home;
    if (!(rect.anchoredPosition() == place)) rect.SetAnchoredPosition(place);
}

void HudClearance::OnAfterFrame() {
    bool looked = false;
    // Deferred until a widget that shows needs it, so a frame with all of them hidden does not
    // touch the player or the camera.
    auto look = [&] {
        if (!looked) LookAtArena();
        looked = true;
    };
    for (Fading& f : fading_) {
        if (!f.widget || !f.group) continue;
        if (!f.widget->activeInHierarchy()) {
            // A widget hidden while faded gets its full alpha back now, so that it does not
            // reappear see-through.
            if (f.faded) f.group->alpha = 1;
            f.faded = false;
            continue;
        }
        RectTransform* rect = f.widget->KeptComponent(f.rect);
        if (!rect) continue;
        look();
        if (!StillHolds(f.box, *rect)) f.box.first = ScreenBox(*rect);
        const Box box = f.box.first;
        // The player is tested first; when it is beneath the widget, the enemy list need not be
        // walked for this widget.
        const bool fade = OverPlayer(box) || OverThreat(box);
        if (fade != f.faded) f.group->alpha = fade ? kSeeThroughAlpha : 1;
        f.faded = fade;
    }
    for (Dodging& d : dodging_) {
        if (!d.widget || !d.widget->activeInHierarchy()) continue;
        look();
        Place(d);
    }
}

}  // namespace devour
