/*
 * Builds the objects used by reward flights: a sparkle emitter, the pool row that stocks it, and a
 * plain star sprite. Each template returns a function, so nothing is created until a scene and
 * parent are passed in. Both visuals share one sorting order.
 */
#include "scene/panels/RewardFlightTemplates.h"

#include "effects/StarEffect.h"
#include "runtime/SceneObject.h"
#include "runtime/render/ParticleEmitter.h"
#include "runtime/render/SpriteRenderer.h"

namespace devour {

namespace {

// Above the monsters and apples of the arena.
constexpr int kFlightSortingOrder = 50;

}  // namespace

Template StarEffectTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = scene.CreateObject("StarEffect", parent);
        auto& sparks = root.AddComponent<ParticleEmitter>(48);
        sparks.SetSprite("FX/star_particle");
        // The emitter stays quiet when created, so whoever takes it must start it.
        sparks.playOnAwake = false;
        sparks.loop = false;
        sparks.duration = 1.0f;  // one flight
        // 36 sparks a second over the one-second duration plus the burst of 6 gives about 42 a
        // flight, under the 48 passed to the emitter.
        sparks.rate = 36;
        sparks.burstCount = 6;
        sparks.shapeRadius = 0.12f;
        sparks.lifetime = 0.45f;
        sparks.lifetimeJitter = 0.3f;
        sparks.startSize = 0.3f;
        sparks.endSize = 0.05f;
        sparks.startSpeed = 0.5f;
        sparks.speedJitter = 0.5f;
        sparks.angularSpeed = 180;
        sparks.startColor = Color(1, 0.95f, 0.6f, 1);
        sparks.endColor = Color(1, 0.8f, 0.3f, 0);
        sparks.sortingOrder = kFlightSortingOrder;
        return root;
    };
}

// The tag is read from StarEffect, so the row and the effect share one name. Growth beyond the
// first 48 stops at 100.
Pool StarEffectPool() {
    return Pool{.tag = StarEffect::effectName,
                .prefab = StarEffectTemplate(),
                // As many as fly at once when meals come fast (long matches see over 40), so
                // none is built in play.
                .initialSize = 48,
                .canExpand = true,
                .maxSize = 100};
}

Template TrailStarTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = scene.CreateObject("Star", parent);
        root.AddComponent<SpriteRenderer>("FX/star").sortingOrder = kFlightSortingOrder;
        return root;
    };
}

}  // namespace devour
