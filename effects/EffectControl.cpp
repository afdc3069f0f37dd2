/*
 * Plays one-shot skeletal animations and sends the object back to its pool when the "complete"
 * event arrives. One listener, kept by its id, serves every play until the component is destroyed.
 */
#include "effects/EffectControl.h"

#include "content/AssetNames.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "services/ObjectPoolManager.h"

namespace devour {

void EffectControl::OnFirstFrame() {
    Subscribe();
}

void EffectControl::Subscribe() {
    // A non-zero id means the listener is attached, so the calls from OnFirstFrame and PlayEffect
    // add just one between them. PlayEffect needs its own call because it may run before the first
    // frame.
    if (!effect || listenerId_ != 0) return;
    Ref<EffectControl> self(this);
    listenerId_ = effect->AddListener([self](std::string_view eventType) {
        if (self && eventType == "complete") self->Recover();
    });
}

void EffectControl::OnDestroyed() {
    if (effect && listenerId_ != 0) effect->RemoveListener(listenerId_);
    listenerId_ = 0;
}

void EffectControl::SetTimeScale([[maybe_unused]] float scale) {
    if (effect) effect->timeScale = scale;
}

void EffectControl::PlayEffect(std::string_view animationName) {
    if (!effect) return;
    // An empty name means the up animation at triple speed; a given name runs at whatever time
    // scale was set last.
    if (animationName.empty()) {
        SetTimeScale(3);
        animationName = assets::kEffectUpAnimation;
    }
    lastPlayed_ = animationName;
    Subscribe();
    effect->Play(animationName, 1);
}

void EffectControl::PlayUpEffect() {
    SetTimeScale(3);
    PlayEffect(assets::kEffectUpAnimation);
}

void EffectControl::PlayDieEffect() {
    SetTimeScale(1);
    PlayEffect(assets::kEffectDieAnimation);
}

void EffectControl::StopEffect() {
    if (effect) effect->Stop();
}

void EffectControl::Recover() {
    if (ObjectPoolManager* pools = ObjectPoolManager::Instance())
        pools->ReturnToPool(effectName, object());
}

}  // namespace devour
