/*
 * Steers one finger so that the player heads for prey and away from close, bigger monsters. Look
 * picks targets every few frames and keeps them as refs; BeforeFrame turns them into a wanted
 * world move, caps it, scales it to pixels and presses, moves or lifts touch 0. Both share finger_
 * and down_ with Lift, so input calls stay paired.
 */
#include "app/ScriptedDrags.h"

#include <cmath>

#include "core/AppleControl.h"
#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/Camera.h"

namespace devour {

namespace {

constexpr int kLookEveryFrames = 6;
// World units the finger moves per frame at the first level's view (half-height 2.43).
constexpr float kStepAtStartView = 0.05f;
constexpr float kStartViewHalfHeight = 2.43f;
// Bigger monsters nearer than this many view half-heights are fled from.
constexpr float kThreatRadius = 0.45f;

// Squared, which is enough to rank distances and saves the root.
float Distance2(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

void ScriptedDrags::Lift() {
    if (down_) engine_.input().Release(0, finger_);
    down_ = false;
}

// A monster of equal level counts as prey: at level 3, a 3 is chased and a 4 is fled. Finding none
// clears the ref.
void ScriptedDrags::Look(const SceneObject& arena, Vector3 me, int myLevel) {
    float preyD = 1e30f, threatD = 1e30f;
    SceneObject* prey = nullptr;
    SceneObject* threat = nullptr;
    for (int i = 0; i < arena.childCount(); ++i) {
        SceneObject* child = arena.GetChild(i);
        if (!child->activeInHierarchy() || child->destroyPending()) continue;
        const float d = Distance2(child->transform().position(), me);
        if (auto* e = child->GetComponent<EnemyControl>()) {
            if (e->level > myLevel) {
                if (d < threatD) threatD = d, threat = child;
            } else if (d < preyD) {
                preyD = d, prey = child;
            }
        } else if (auto* a = child->GetComponent<AppleControl>(); a && a->CanBeEaten()) {
            if (d < preyD) preyD = d, prey = child;
        }
    }
    prey_ = ObjectRef(prey);
    threat_ = ObjectRef(threat);
}

void ScriptedDrags::BeforeFrame() {
    ++frame_;
    PlayerControl* player = PlayerControl::Instance();
    GameManager* gm = GameManager::Instance();
    Camera* cam = Camera::Main(engine_);
    if (!player || !gm || !cam || gm->State != GameState::Playing || player->isDead ||
        !player->object().parent()) {
        Lift();
        return;
    }
    const Vector3 me = player->transform().position();
    if (frame_ % kLookEveryFrames == 0) Look(*player->object().parent(), me, player->level);

    const float view = cam->orthographicSize;
    Vector2 want{};
    // Targets may be several frames old, so each ref is tested again before use.
    if (SceneObject* p = prey_.get()) {
        const Vector3 to = p->transform().position() - me;
        want = {to.x, to.y};
    }
    if (SceneObject* t = threat_.get()) {
        const Vector3 away = me - t->transform().position();
        const float reach = kThreatRadius * view;
        const float d = std::sqrt(away.x * away.x + away.y * away.y);
        // The lower bound keeps the divisions by d away from zero when both stand on one spot.
        if (d < reach && d > 1e-4f) {
            // The push grows from 0 at the edge of reach towards 4 * view at contact; at half the
            // reach it is 2 * view.
            const float push = (reach - d) / reach * 4 * view;
            want.x += away.x / d * push;
            want.y += away.y / d * push;
        }
    }
    const float length = std::sqrt(want.x * want.x + want.y * want.y);
    // Step grows with the view, so the finger's pixel speed stays the same: a view of 4.86 gives
    // 0.1 units, still about 1% of the screen height.
    const float step = kStepAtStartView * view / kStartViewHalfHeight;
    if (length > step) want = {want.x / length * step, want.y / length * step};

    const float pixelsPerUnit = cam->pixelHeight() / (2 * view);
    const Vector2 next{finger_.x + want.x * pixelsPerUnit, finger_.y + want.y * pixelsPerUnit};
    const float w = cam->pixelWidth(), h = cam->pixelHeight();
    // The finger lifts before it would leave the middle of the screen, and presses again there.
    if (!down_ || next.x < 0.2f * w || next.x > 0.8f * w || next.y < 0.3f * h ||
        next.y > 0.7f * h) {
        // Lifting takes this whole frame; the next call finds down_ false and presses at the
        // centre.
        if (down_) {
            Lift();
            return;
        }
        finger_ = {0.5f * w, 0.5f * h};
        engine_.input().Press(0, finger_);
        down_ = true;
        ++presses_;
        return;
    }
    finger_ = next;
    engine_.input().MoveTo(0, finger_);
    ++framesDragged_;
}

}  // namespace devour
