/*
 * Rebuilds a picture of the arena from the scene at each Refresh. The lists of the last look are
 * swapped aside, the arena's children are walked once, and each monster or apple is paired with
 * its earlier entry, which supplies the component references and, for monsters, the position that
 * velocity is worked out from. Earlier monsters left without a partner become the vanished list.
 * WorldToScreen uses the camera figures stored by the same Refresh, so it is meaningful after one
 * that found a camera.
 */
#include "bot/ArenaView.h"

#include <cmath>
#include <string_view>

#include "bot/WidgetLookup.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/TextMesh.h"

namespace devour {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Depth first through the children; `at` itself is not tested.
SceneObject* FindBelow(SceneObject& at, std::string_view name) {
    for (int i = 0; i < at.childCount(); ++i) {
        SceneObject* c = at.GetChild(i);
        if (c->name() == name) return c;
        if (SceneObject* hit = FindBelow(*c, name)) return hit;
    }
    return nullptr;
}

}  // namespace

// Scales the offset from the view's centre and adds half the screen: at 96 pixels per unit on a
// 540 wide screen, a point one unit right of the centre lands at x = 270 + 96 = 366.
Vector2 ArenaView::WorldToScreen(Vector2 world) const {
    return {screen_.x * 0.5f + (world.x - viewCentre_.x) * pixelsPerUnit_,
            screen_.y * 0.5f + (world.y - viewCentre_.y) * pixelsPerUnit_};
}

// `known` may be the same object as `out`, as it is for the player: its two references are then
// copied onto themselves before anything else is read.
void ArenaView::Describe(SceneObject& o, const SeenThing* known, SeenThing& out) const {
    out.object = ObjectRef(&o);
    out.box = known ? known->box : Ref<BoxCollider2D>(o.GetComponentInChildren<BoxCollider2D>());
    out.levelText =
        known ? known->levelText : Ref<TextMesh>(o.GetComponentInChildren<TextMesh>(true));
    if (const BoxCollider2D* box = out.box.get()) {
        const auto b = box->Bounds();
        out.position = {b.center.x, b.center.y};
        out.halfSize = {b.extents.x, b.extents.y};
    } else {
        const Vector3 p = o.transform().position();
        out.position = {p.x, p.y};
        out.halfSize = {0.2f, 0.2f};
    }
    const TextMesh* text = out.levelText.get();
    out.level = text ? WidgetLookup::FirstNumber(text->text, 0) : 0;
}

bool ArenaView::Refresh() {
    hasPlayer_ = false;
    previous_.swap(monsters_);
    previousApples_.swap(apples_);
    monsters_.clear();
    apples_.clear();
    vanished_.clear();
    SceneObject* arena = arena_.get();
    if (!arena) {
        arena = engine_.scene().FindObject("DevouringController");
        arena_ = ObjectRef(arena);
    }
    Camera* cam = Camera::Main(engine_);
    if (!arena || !cam || !arena->activeInHierarchy()) {
        // The old lists are dropped as well, so monsters that go away together with the arena are
        // not reported as vanished.
        previous_.clear();
        previousApples_.clear();
        return false;
    }
    viewHalfHeight_ = cam->orthographicSize;
    screen_ = {cam->pixelWidth(), cam->pixelHeight()};
    pixelsPerUnit_ = screen_.y / (2 * viewHalfHeight_);
    const Vector3 c = cam->transform().position();
    viewCentre_ = {c.x, c.y};

    const double now = engine_.time().time;
    // A negative lastTime_ marks the first look, which has no interval to measure.
    const float dt = lastTime_ >= 0 ? static_cast<float>(now - lastTime_) : 0;
    lastTime_ = now;
    // The last look is in scene order too: one cursor through it pairs each thing with itself.
    auto previous = [](const std::vector<SeenThing>& list, size_t& cursor,
                       const SceneObject& o) -> const SeenThing* {
        // The search starts behind the last match, so it relies on siblings keeping their order.
        // With A, B, C last time and A, C now, C is found at index 2 and B stays unmarked.
        for (size_t k = cursor; k < list.size(); ++k)
            if (list[k].object.get() == &o) {
                cursor = k + 1;
                return &list[k];
            }
        return nullptr;
    };
    size_t cursor = 0, appleCursor = 0;
    std::vector<bool>& kept = kept_;
    kept.assign(previous_.size(), false);
    for (int i = 0; i < arena->childCount(); ++i) {
        SceneObject* child = arena->GetChild(i);
        // Things switched off or about to be destroyed are skipped here, so such a monster already
        // counts as vanished.
        if (!child->activeInHierarchy() || child->destroyPending()) continue;
        const std::string& name = child->name();
        if (name == "Player") {
            // The player's model is rebuilt at each level: its parts are looked up afresh once
            // the old ones are gone.
            const bool same = player_.object.get() == child && player_.box && player_.levelText;
            Describe(*child, same ? &player_ : nullptr, player_);
            hasPlayer_ = true;
            SceneObject* hearts = hearts_.get();
            if (!hearts || !hearts->IsChildOf(*child)) {
                SceneObject* bar = FindBelow(*child, "HP_Bar");
                hearts = bar ? bar->Find("Canvas/BG") : nullptr;
                hearts_ = ObjectRef(hearts);
            }
            health_ = 0;
            if (hearts)
                for (int h = 0; h < hearts->childCount(); ++h)
                    health_ += hearts->GetChild(h)->activeSelf() ? 1 : 0;
        } else if (StartsWith(name, "Monster_")) {
            const size_t before = cursor;
            const SeenThing* known = previous(previous_, cursor, *child);
            SeenThing seen;
            Describe(*child, known, seen);
            if (known) {
                // A match leaves the cursor one past the entry it found, hence the - 1. When no
                // game time has passed, the old velocity is kept instead of dividing by zero.
                kept[cursor - 1] = true;
                seen.velocity = dt > 0 ? Vector2{(seen.position.x - known->position.x) / dt,
                                                 (seen.position.y - known->position.y) / dt}
                                       : known->velocity;
            } else {
                cursor = before;
            }
            monsters_.push_back(seen);
        } else if (name == "Apple") {
            const size_t before = appleCursor;
            const SeenThing* known = previous(previousApples_, appleCursor, *child);
            if (!known) appleCursor = before;
            SeenThing seen;
            Describe(*child, known, seen);
            apples_.push_back(seen);
        }
    }
    for (size_t k = 0; k < previous_.size(); ++k)
        if (!kept[k]) vanished_.push_back(previous_[k]);
    return hasPlayer_;
}

}  // namespace devour
