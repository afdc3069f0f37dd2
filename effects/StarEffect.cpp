#include "effects/StarEffect.h"

#include <array>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/ParticleEmitter.h"
#include "runtime/tween/TweenManager.h"
#include "services/ObjectPoolManager.h"

namespace devour {

void StarEffect::PlayStarEffect(Vector3 startPos, Vector3 targetPos,
                                CompletionCallBack completion) {
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    if (!pools) engine().log().Warning("StarEffect: no object pool, the star is not shown");
    SceneObject* pooled = pools ? pools->SpawnFromPool(effectName) : nullptr;
    if (!pooled) {
        // The pool has logged why; the experience still has to reach the bar.
        if (completion) completion();
        return;
    }
    ParticleEmitter* emitter = pooled->GetComponentInChildren<ParticleEmitter>();
    if (emitter) {
        emitter->Stop();
        emitter->loop = false;
    }

    SceneObject& carrier = engine().scene().CreateObject("Emitter");
    carrier.transform().SetPosition(startPos);
    pooled->SetParent(&carrier, false);
    pooled->transform().SetLocalPosition(Vector3::Zero());
    if (emitter) emitter->Play();

    const Vector3 end{targetPos.x, targetPos.y, 0};
    const Vector3 middle = (startPos + end) * 0.5f + Vector3{0, pathHeight, 0};
    const std::array<Vector3, 3> path = {startPos, middle, end};

    // Ends the flight once: on arrival with the completion, or when its tween is killed early
    // (a kill of every tween) without it, so the pooled emitter is never stranded.
    struct Flight {
        ObjectRef carrier;
        ObjectRef pooled;
        Ref<ParticleEmitter> emitter;
        CompletionCallBack completion;
        bool ended = false;
        void End(bool arrived) {
            if (ended) return;
            ended = true;
            if (emitter) emitter->Stop();
            if (pooled) {
                if (ObjectPoolManager* pool = ObjectPoolManager::Instance())
                    pool->ReturnToPool(pooled);
                else
                    pooled->SetParent(nullptr, false);
            }
            if (carrier) carrier->Destroy();
            if (arrived && completion) completion();
        }
    };
    auto flight = std::make_shared<Flight>(
        Flight{carrier, pooled, Ref<ParticleEmitter>(emitter), std::move(completion)});
    engine()
        .Use<TweenManager>()
        .Path(carrier.transform(), path, moveTime, PathOptions{10, PathMode::Full3D})
        .SetEase(Ease::OutQuad)
        .SetAutoKill(true)
        .OnComplete([flight] { flight->End(true); })
        .OnKill([flight] { flight->End(false); });
}

}  // namespace devour
