#include "effects/EffectControl.h"

#include "core/MatchServices.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#if __has_include("runtime/skeleton/SkeletonAnimation.h")
#include "runtime/skeleton/SkeletonAnimation.h"
#define DEVOUR_HAS_SKELETON 1
#endif

namespace devour {

void EffectControl::OnFirstFrame() {
    Subscribe();
}

void EffectControl::Subscribe() {
#ifdef DEVOUR_HAS_SKELETON
    if (!effect || listenerId_ != 0) return;
    Ref<EffectControl> self(this);
    listenerId_ = effect->AddListener([self](std::string_view eventType) {
        if (self && eventType == "complete") self->Recover();
    });
#endif
}

void EffectControl::OnDestroyed() {
#ifdef DEVOUR_HAS_SKELETON
    if (effect && listenerId_ != 0) effect->RemoveListener(listenerId_);
#endif
    listenerId_ = 0;
}

void EffectControl::SetTimeScale([[maybe_unused]] float scale) {
#ifdef DEVOUR_HAS_SKELETON
    if (effect) effect->timeScale = scale;
#endif
}

void EffectControl::PlayEffect(std::string_view animationName) {
    if (!effect) return;
    if (animationName.empty()) {
        SetTimeScale(3);
        animationName = "up";
    }
    lastPlayed_ = animationName;
    Subscribe();
#ifdef DEVOUR_HAS_SKELETON
    effect->Play(animationName, 1);
#endif
}

void EffectControl::PlayUpEffect() {
    SetTimeScale(3);
    PlayEffect("up");
}

void EffectControl::PlayDieEffect() {
    SetTimeScale(1);
    PlayEffect("die");
}

void EffectControl::StopEffect() {
#ifdef DEVOUR_HAS_SKELETON
    if (effect) effect->Stop();
#endif
}

void EffectControl::Recover() {
    MatchServices::ReturnEffect(engine(), object());
}

}  // namespace devour
