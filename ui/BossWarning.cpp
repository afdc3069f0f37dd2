/*
 * Wires an animated banner to two separate endings. Activating the banner comes first, since that
 * runs OnCreated, which finds the animator and hooks its events; after that the "complete" event
 * and the timer each act on their own.
 */
#include "ui/BossWarning.h"

#include "runtime/SceneObject.h"
#include "runtime/skeleton/SkeletonAnimation.h"

namespace devour {

void BossWarning::OnCreated() {
    SkeletonAnimation* animator = object().GetComponentInChildren<SkeletonAnimation>(true);
    bossAnimator = animator;
    if (!animator) return;
    Ref<BossWarning> self(this);
    animator->AddListener([self](std::string_view eventType) {
        if (self) self->OnBossAnimationComplete(eventType);
    });
}

void BossWarning::PlayBossComing() {
    object().SetActive(true);  // creates the component on the first show
    if (bossComeEffect) bossComeEffect->SetActive(true);
    if (bossAnimator) bossAnimator->Play(warningAnimation, 1);
    Ref<BossWarning> self(this);
    Invoke("HideBossComing", 3, [self] {
        if (self) self->HideBossComing();
    });
}

void BossWarning::HideBossComing() {
    object().SetActive(false);
    // Without an animator no "complete" event comes, so the timer has to hide the effect too.
    if (bossComeEffect) bossComeEffect->SetActive(false);
}

void BossWarning::OnBossAnimationComplete(std::string_view eventType) {
    if (eventType == "complete" && bossComeEffect) bossComeEffect->SetActive(false);
}

}  // namespace devour
