/*
 * Shows the meteor's holder, starts its animation and hides the holder again when the animation
 * reports its end.
 */
#include "ui/MeteorStrike.h"

#include "runtime/SceneObject.h"
#include "runtime/skeleton/SkeletonAnimation.h"

namespace devour {

void MeteorStrike::OnCreated() {
    SkeletonAnimation* animator = object().GetComponentInChildren<SkeletonAnimation>(true);
    clearAnimator = animator;
    if (!animator) return;
    Ref<MeteorStrike> self(this);
    animator->AddListener([self](std::string_view eventType) {
        if (self) self->OnClearAnimationComplete(eventType);
    });
}

void MeteorStrike::PlayYunshi() {
    object().SetActive(true);  // creates the component on the first show
    // OnCreated sets this reference, so the holder has to be activated first.
    if (clearAnimator) clearAnimator->Play("", 1);
}

void MeteorStrike::OnClearAnimationComplete(std::string_view eventType) {
    // Other animation events are ignored.
    if (eventType == "complete") object().SetActive(false);
}

}  // namespace devour
