/*
 * Moves an apple from one side of the screen to the other while it pulses, and plays its flight
 * into the HUD once it is eaten. The spawner places the apple and then calls Init; after that
 * OnFrame drifts it unless it is frozen and compares the wanted scale with the current one.
 * UpdateAppleScale only stores a wanted scale, and the next frame restarts the pulse from it.
 * BeCollected ends the pulse and starts a tween sequence that finally destroys the apple.
 */
#include "core/AppleControl.h"

#include <charconv>
#include <string>

#include "core/DevouringController.h"
#include "core/MatchHud.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/Camera.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

namespace {
// Slots are found by type, so this wrapper keeps the value apart from other Vector3 data in the
// engine.
struct AppleBaseScale {
    Vector3 value{};
};
}  // namespace

Vector3& AppleControl::baseScale() {
    return Engine::RequireCurrent("AppleControl::baseScale").slots().Get<AppleBaseScale>().value;
}

namespace {

// Compares the squared distance, so the limit is a distance of 0.00001; a difference of 0.01 on
// one axis gives 0.0001 and counts as a change.
bool NearlyEqual(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

int ParseInt(std::string_view text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace

void AppleControl::OnCreated() {
    collider_ = object().GetComponent<BoxCollider2D>();
    if (SceneObject* arena = object().parent())
        if (auto* director = arena->GetComponent<DevouringController>()) director->Join(*this);
}

void AppleControl::Init(bool spawnFromLeft, float scaleFactor) {
    isMoving = false;
    Random& rnd = engine().random();
    goUpY_ = rnd.RangeInt(0, 2) == 1;
    goYOrNot_ = rnd.RangeInt(0, 2) == 1;
    direction = spawnFromLeft ? 1 : -1;
    // Recorded before the idle animation starts, which changes the local scale.
    baseScale() = transform().localScale();
    // The exit point mirrors the spawn point: an apple placed at x = -4 leaves at x = 4. The
    // position must therefore be set before Init.
    targetPosX = -transform().position().x;
    moveSpeed *= rnd.Range(0.5f, 1.5f);
    Invoke("StartMoving", rnd.Range(0.0f, 1.5f), [this] { StartMoving(); });
    engine().log().Info("Apple init, scale factor {0}", scaleFactor);
    AppleIdleAnimLoop(scaleFactor);
}

void AppleControl::AppleIdleAnimLoop(float scaleFactor) {
    originalScale_ = transform().localScale() * scaleFactor;
    newScale_ = originalScale_;
    auto& tweens = engine().Use<TweenManager>();
    Ref<AppleControl> self(this);
    tweens.Scale(transform(), originalScale_, 0.8f).OnComplete([self] {
        if (!self) return;
        AppleControl& a = *self;
        // A regrowth can start a second growth tween, and each one ends here, so a loop already
        // running is replaced.
        if (TweenHandle running = a.scaleTween_; running.IsActive()) running.Kill();
        a.engine().log().Info("Apple pulse loop");
        auto& tw = a.engine().Use<TweenManager>();
        a.scaleTween_ = tw.Sequence()
                            .Append(tw.Scale(a.transform(), a.originalScale_ * 0.9f, 0.5f))
                            .Append(tw.Scale(a.transform(), a.originalScale_, 0.5f))
                            .SetLoops(-1);
    });
}

void AppleControl::StopIdleAnimLoop() {
    if (TweenHandle running = scaleTween_; running.IsActive()) {
        running.Kill();
        transform().SetLocalScale(originalScale_);
        scaleTween_ = TweenHandle();
    }
}

void AppleControl::UpdateAppleScale(float factor) {
    newScale_ = baseScale() * factor;
}

void AppleControl::OnFrame() {
    if (!frozen_) Move(engine().time().deltaTime);
    CheckAppleScale();
}

void AppleControl::Move(float deltaTime) {
    if (!isMoving) return;
    const Vector3 p = transform().position();
    const float d = static_cast<float>(direction) * deltaTime;
    newPos_ = {p.x + moveSpeed * d, p.y, p.z};
    if (goYOrNot_) {
        const float v = d * moveSpeed * engine().random().Range(0.1f, 0.5f);
        newPos_.y += goUpY_ ? -v : v;
    }
    transform().SetPosition(newPos_);
    const float x = newPos_.x;
    // The sign of targetPosX tells which side the apple leaves by; a target of exactly 0 never
    // ends it.
    if ((targetPosX < 0 && x < targetPosX) || (targetPosX > 0 && x > targetPosX))
        object().Destroy();
}

void AppleControl::CheckAppleScale() {
    if (NearlyEqual(newScale_, originalScale_)) return;
    // Must come before StopIdleAnimLoop, which snaps a running pulse to originalScale_. The factor
    // of 1 then keeps that size.
    originalScale_ = newScale_;
    engine().log().Info("Apple regrows with the player");
    StopIdleAnimLoop();
    AppleIdleAnimLoop(1);
}

void AppleControl::BeCollected() {
    isEating_ = true;
    StopIdleAnimLoop();
    if (object().childCount() > 3) {
        object().GetChild(3)->SetActive(true);
        object().GetChild(2)->SetActive(false);
    }
    MatchHud* hud = MatchHud::Of(engine());
    Camera* cam = Camera::Main(engine());
    Vector3 target = transform().position();
    if (hud && hud->apple && cam) {
        const Vector3 screen = hud->apple->transform().position();
        target = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    }
    auto& tweens = engine().Use<TweenManager>();
    Transform& tr = transform();
    TweenSequence seq = tweens.Sequence();
    seq.Append(tweens.Scale(tr, tr.localScale() * 0.5f, 0.15f));
    seq.Append(tweens.Move(tr, {target.x + 0.3f, target.y - 0.3f, target.z}, 0.4f));
    seq.Append(tweens.Scale(tr, 0.0f, 0.15f));
    Ref<MatchHud> panel(hud);
    if (hud && hud->apple) {
        Transform& icon = hud->apple->transform();
        seq.Append(tweens.Scale(icon, 1.2f, 0.15f));
        seq.Append(tweens.Scale(icon, 1.0f, 0.15f));
    }
    seq.AppendCallback([panel] {
        // The label's text is itself the apple count. The HUD may vanish during the flight, hence
        // the Ref.
        if (!panel || !panel->appleLabel) return;
        panel->appleLabel->text = Format("{0}", ParseInt(panel->appleLabel->text) + 1);
    });
    ObjectRef self(object());
    seq.OnComplete([self] {
        if (self) self->Destroy();
    });
    seq.SetTarget(tr);
}

void AppleControl::OnDestroyed() {
    // A pending StartMoving holds a bare this pointer.
    CancelInvoke();
}

}  // namespace devour
