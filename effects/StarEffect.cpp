/*
 * Flies a pooled particle effect along an arc and runs the caller's completion when it arrives.
 * Each flight moves a carrier object with the pooled effect as its child, and is recorded in a
 * reusable slot of flights_. The tween's callbacks lead to End, which frees the slot, returns the
 * effect, destroys the carrier and, on arrival only, runs the completion. If no effect can be had,
 * the completion runs at once.
 */
#include "effects/StarEffect.h"

#include <array>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/ParticleEmitter.h"
#include "runtime/tween/TweenManager.h"
#include "services/ObjectPoolManager.h"

namespace devour {

namespace {
// Flights kept ready (more allocate), and the samples per span of their arcs.
constexpr uint32_t kFlightsAtOnce = 64;
constexpr int kPathResolution = 10;
}  // namespace

void StarEffect::OnCreated() {
    flights_.reserve(kFlightsAtOnce);
    carrierTemplate_ = [](Scene& scene, SceneObject* parent) -> SceneObject& {
        return scene.CreateObject("Emitter", parent);
    };
    engine().scene().Reserve(std::array{Scene::Reservation{
        .of = &carrierTemplate_, .count = static_cast<int>(kFlightsAtOnce), .dress = nullptr}});
    // The 3 is the number of points in each arc: start, middle and end.
    engine().Use<TweenManager>().ReservePaths(kFlightsAtOnce, 3, kPathResolution);
}

// The tween callbacks hold a plain pointer to this component, so running flights must be killed
// before it goes.
void StarEffect::OnDestroyed() {
    for (Flight& f : flights_)
        if (f.flying && f.tween.IsActive()) f.tween.Kill();
}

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
    // The emitter is stopped and set to play once, then started only after the carrier stands at
    // the start, so its particles begin there.
    if (emitter) {
        emitter->Stop();
        emitter->loop = false;
    }

    SceneObject& carrier = carrierTemplate_ ? engine().scene().Instantiate(carrierTemplate_)
                                            : engine().scene().CreateObject("Emitter");
    carrier.transform().SetPosition(startPos);
    pooled->SetParent(&carrier, false);
    pooled->transform().SetLocalPosition(Vector3::Zero());
    if (emitter) emitter->Play();

    const Vector3 end{targetPos.x, targetPos.y, 0};
    const Vector3 middle = (startPos + end) * 0.5f + Vector3{0, pathHeight, 0};
    const std::array<Vector3, 3> path = {startPos, middle, end};

    // Takes the first slot whose flight has ended and adds one only when all are busy.
    uint32_t slot = 0;
    while (slot < flights_.size() && flights_[slot].flying) ++slot;
    if (slot == flights_.size()) flights_.emplace_back();
    const uint32_t serial = ++serial_;
    // The reference is taken after emplace_back, which may move the vector's storage; the slot
    // number stays valid either way.
    Flight& f = flights_[slot];
    f.carrier = ObjectRef(carrier);
    f.pooled = ObjectRef(pooled);
    f.emitter = ComponentRef(emitter);
    f.completion = std::move(completion);
    f.serial = serial;
    f.flying = true;
    // The callbacks name the slot, not the flight: small enough to live inside the tween.
    f.tween = engine()
                  .Use<TweenManager>()
                  .Path(carrier.transform(), path, moveTime,
                        PathOptions{kPathResolution, PathMode::Full3D})
                  .SetEase(Ease::OutQuad)
                  .SetAutoKill(true)
                  .OnComplete([this, slot, serial] { End(slot, serial, true); })
                  .OnKill([this, slot, serial] { End(slot, serial, false); });
}

void StarEffect::End(uint32_t slot, uint32_t serial, bool arrived) {
    if (slot >= flights_.size()) return;
    Flight& f = flights_[slot];
    // Only the first call for a flight passes. If flight 1 in slot 0 completes and its completion
    // starts flight 2 there, a later kill callback of flight 1 finds serial 2 and leaves the new
    // flight alone.
    if (!f.flying || f.serial != serial) return;
    f.flying = false;
    f.tween = TweenHandle();
    // Taken out first: the completion may start another flight in this slot.
    CompletionCallBack completion = std::move(f.completion);
    f.completion = nullptr;
    if (auto* emitter = ComponentCast<ParticleEmitter>(f.emitter.get())) emitter->Stop();
    // The effect is dealt with before its carrier, because destroying the carrier would take a
    // child along. Without a pool it is only detached.
    if (SceneObject* pooled = f.pooled.get()) {
        if (ObjectPoolManager* pool = ObjectPoolManager::Instance())
            pool->ReturnToPool(pooled);
        else
            pooled->SetParent(nullptr, false);
    }
    if (SceneObject* carrier = f.carrier.get()) carrier->Destroy();
    // Comes last because the completion may start a flight that grows flights_ and leaves f
    // dangling. A killed flight drops its completion.
    if (arrived && completion) completion();
}

}  // namespace devour
