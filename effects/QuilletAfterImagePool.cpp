/*
 * Shows a reused ghost model at this object's place at a steady interval and fades it out in a
 * routine of its own. A ghost's active state doubles as its bookkeeping: inactive means free,
 * CreateAfterImage activates it, and the end of FadeOut frees it again. Disabling the component
 * hides every ghost, which also makes them all free.
 */
#include "effects/QuilletAfterImagePool.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/skeleton/SkeletonAnimation.h"

namespace devour {

namespace {
constexpr float kStartAlpha = 0.5f;
}

void QuilletAfterImagePool::OnFirstFrame() {
    InitPool();
}

void QuilletAfterImagePool::InitPool() {
    if (!quilletPrefab) {
        engine().log().Warning("QuilletAfterImagePool: no ghost template on " + object().name() +
                               "; no after-images");
        return;
    }
    // A negative poolSize counts as 0 here; cast to size_t directly, it would ask for an enormous
    // reserve.
    imagePool.reserve(imagePool.size() + static_cast<size_t>(std::max(poolSize, 0)));
    for (int i = 0; i < poolSize; ++i) {
        SceneObject& ghost = engine().scene().Instantiate(quilletPrefab, nullptr);
        // Hidden at once, because GetInactiveImage takes only inactive ghosts.
        ghost.SetActive(false);
        imagePool.push_back(ObjectRef(ghost));
    }
}

void QuilletAfterImagePool::OnFrame() {
    timer += engine().time().deltaTime;
    // Time beyond the interval is dropped: with 0.1 s and frames of 0.04 s, a ghost is due every
    // third frame, at 0.12.
    if (timer < interval) return;
    CreateAfterImage();
    timer = 0;
}

SceneObject* QuilletAfterImagePool::GetInactiveImage() const {
    for (const ObjectRef& ref : imagePool)
        if (SceneObject* ghost = ref.get(); ghost && !ghost->activeInHierarchy()) return ghost;
    return nullptr;
}

void QuilletAfterImagePool::CreateAfterImage() {
    SkeletonAnimation* source = sourceModel.get();
    if (!source) {
        if (!warnedNoSource_)
            engine().log().Warning("QuilletAfterImagePool: no source animation on " +
                                   object().name() + " (SetSourceModel); no after-images");
        warnedNoSource_ = true;
        return;
    }
    SceneObject* ghost = GetInactiveImage();
    // With the default values a ghost lasts 0.3 s and one is due every 0.1 s, so only a few of the
    // ten show at once.
    if (!ghost) return;
    // Activated before the model is looked up, since that search does not ask for inactive
    // objects.
    ghost->SetActive(true);
    ghost->transform().SetPosition(transform().position());
    ghost->transform().SetRotation(transform().rotation());
    ghost->transform().SetLocalScale(transform().localScale());
    if (auto* model = ghost->GetComponentInChildren<SkeletonAnimation>()) {
        // Played once and stopped at once: the ghost holds the animation's first pose.
        model->Play(source->lastAnimationName(), 1);
        model->Stop();
    }
    // A reused ghost still has the faint tint its last fade ended on.
    SetModelColor(*ghost, {1, 1, 1, kStartAlpha});
    StartRoutine(FadeOut(ObjectRef(ghost)));
}

void QuilletAfterImagePool::SetModelColor(SceneObject& model, Color color) {
    if (auto* animation = model.GetComponentInChildren<SkeletonAnimation>(true))
        animation->SetColor(color);
}

Routine QuilletAfterImagePool::FadeOut(ObjectRef obj) {
    float elapsed = 0;
    // Halfway, at 0.15 of 0.3 s, k is 0.5 and the opacity 0.25. An activeTime of 0 skips the loop,
    // so nothing is divided by it and the ghost is hidden at once.
    while (elapsed < activeTime) {
        // Fetched anew after each wait, as the ghost may be destroyed between frames.
        SceneObject* ghost = obj.get();
        if (!ghost) co_return;
        const float k = std::min(1.0f, elapsed / activeTime);
        SetModelColor(*ghost, {1, 1, 1, kStartAlpha - kStartAlpha * k});
        elapsed += engine().time().deltaTime;
        co_await NextFrame{};
    }
    if (SceneObject* ghost = obj.get()) ghost->SetActive(false);
}

// Stopping ends the fades, so the ghosts they were fading go now instead of staying half-seen.
void QuilletAfterImagePool::OnDisabled() {
    for (const ObjectRef& ref : imagePool)
        if (SceneObject* ghost = ref.get()) ghost->SetActive(false);
}

// The ghosts have no parent, so destroying this object would not take them along.
void QuilletAfterImagePool::OnDestroyed() {
    for (const ObjectRef& ref : imagePool)
        if (SceneObject* ghost = ref.get()) ghost->Destroy();
    imagePool.clear();
}

}  // namespace devour
