/*
 * Runs one coroutine that steps through pairs of figures on fixed waits, while tweens started
 * along the way move and shrink them independently. Enabling or the first frame starts it through
 * StartAnimation, which resets the figures first; disabling stops both the coroutine and the
 * figures' tweens. The handle `loop_` marks a live loop, and the holder references are checked
 * before use because a loop may start before they are bound.
 */
#include "effects/CoverAnimController.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/tween/TweenManager.h"

namespace devour {

void CoverAnimController::OnFirstFrame() {
    SceneObject& self = object();
    if (self.childCount() < 3)
        engine().log().Error("CoverAnimController needs three children: left, right and VFX");
    left = ObjectRef(self.GetChild(0));
    right = ObjectRef(self.GetChild(1));
    VFX = ObjectRef(self.GetChild(2));
    if (isLooping) StartAnimation();
}

void CoverAnimController::OnEnabled() {
    if (isLooping && !loop_) StartAnimation();
}

void CoverAnimController::OnDisabled() {
    StopAnimation();
}

void CoverAnimController::StartAnimation() {
    // One loop at a time: the loop started at the first enable, before the holders were bound,
    // gives way to the one started at the first frame.
    if (loop_) {
        StopRoutine(loop_);
        loop_ = {};
    }
    ResetAllObjects();
    loop_ = StartRoutine(PlayAnimationLoop());
}

void CoverAnimController::StopAnimation() {
    if (loop_) {
        StopRoutine(loop_);
        loop_ = {};
    }
    KillAllChildTweens();
}

// A missing holder is logged and skipped, so the other side is still reset. Scale is left alone
// here; Shrink's completion restores it.
void CoverAnimController::ResetAllObjects() {
    auto reset = [this](const ObjectRef& side, const char* message) {
        if (!side) {
            engine().log().Info(message);
            return;
        }
        for (int i = 0; i < side->childCount(); ++i) {
            SceneObject* figure = side->GetChild(i);
            figure->transform().SetLocalPosition(Vector3::Zero());
            figure->SetActive(false);
        }
    };
    reset(left, "left 引用为空，无法重置子物体");
    reset(right, "right 引用为空，无法重置子物体");
}

void CoverAnimController::KillAllChildTweens() {
    auto& tweens = engine().Use<TweenManager>();
    for (const ObjectRef* side : {&left, &right}) {
        if (!*side) continue;
        for (int i = 0; i < (*side)->childCount(); ++i)
            tweens.KillByTarget((*side)->GetChild(i)->transform());
    }
}

Routine CoverAnimController::Wait(float delayTime) {
    co_await WaitSeconds{delayTime};
}

// The figure starts from wherever it stands, which is local x 0 after a reset. A repeated call for
// a figure already on its way aims at the same x.
void CoverAnimController::Slide(SceneObject& figure, float x) {
    figure.SetActive(true);
    engine().Use<TweenManager>().MoveLocalX(figure.transform(), x, moveDuration);
}

void CoverAnimController::Shrink(SceneObject& figure) {
    if (VFX) VFX->SetActive(true);
    // The scale is noted before the tween takes it to zero and put back once the figure is hidden,
    // so its next slide shows it at full size.
    const Vector3 noted = figure.transform().localScale();
    ObjectRef shrinking(&figure);
    ObjectRef effect = VFX;
    engine()
        .Use<TweenManager>()
        .Scale(figure.transform(), Vector3::Zero(), 0.5f)
        .OnComplete([shrinking, effect, noted] {
            if (shrinking) {
                shrinking->SetActive(false);
                shrinking->transform().SetLocalScale(noted);
            }
            if (effect) effect->SetActive(false);
        });
}

// `isLooping` is tested between rounds, so clearing it lets the current round finish.
Routine CoverAnimController::PlayAnimationLoop() {
    while (isLooping) {
        const int leftCount = left ? left->childCount() : 0;
        const int rightCount = right ? right->childCount() : 0;
        const int maxCount = std::max(leftCount, rightCount);
        for (int i = 0; i < maxCount; ++i) {
            // The holders may lose figures while the loop waits: look each one up afresh.
            auto figure = [](const ObjectRef& side, int index) -> SceneObject* {
                return side && index < side->childCount() ? side->GetChild(index) : nullptr;
            };
            if (i < leftCount)
                if (SceneObject* f = figure(left, i)) Slide(*f, targetXLeft);
            co_await Wait(hideParseDuration);
            if (i < rightCount)
                if (SceneObject* f = figure(right, i)) Slide(*f, targetXRight);
            co_await Wait(hideParseDuration);
            if (i < leftCount)
                if (SceneObject* f = figure(left, i)) Shrink(*f);
            // The next left figure enters as this one shrinks. With 2 left and 4 right figures,
            // passes 1, 2 and 3 have no next left, so each adds the pause: 0.6 + 2 = 2.6 s by
            // default before the right one shrinks.
            const bool hasNextLeft = i + 1 < leftCount;
            if (hasNextLeft)
                if (SceneObject* f = figure(left, i + 1)) Slide(*f, targetXLeft);
            co_await Wait(hideParseDuration);
            if (!hasNextLeft) co_await Wait(pauseDuration);
            if (i < rightCount)
                if (SceneObject* f = figure(right, i)) Shrink(*f);
        }
        ResetAllObjects();
        // By default these 3 s outlast the 0.5 s shrink begun just before the reset, and they keep
        // the loop yielding even when both holders are empty.
        co_await Wait(pauseDuration * 1.5f);
    }
    // Clearing the handle makes running() false and lets a later enable start anew.
    loop_ = {};
}

}  // namespace devour
