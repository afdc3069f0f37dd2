/*
 * Flies one star along a three-point arc with a path tween and drops copies of it on the way. Each
 * tween update stores the star's position in currentPos and calls CreateTrail, which spaces the
 * copies by trailTimer. Every copy then runs its own tweens and is destroyed when its lifetime is
 * over.
 */
#include "effects/ExpTrailEffect.h"

#include <array>
#include <memory>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/tween/TweenManager.h"

namespace devour {

void ExpTrailEffect::SpawnStar(Vector3 startPos, Vector3 targetPos) {
    if (!starPrefab) {
        engine().log().Warning("ExpTrailEffect: starPrefab is not set, no star flies");
        return;
    }
    SceneObject& star = engine().scene().Instantiate(starPrefab);
    star.transform().SetPosition(startPos);
    star.transform().SetRotation(0);
    const Vector2 r = engine().random().InsideUnitCircle();
    currentPos = startPos;
    isMoving = true;
    trailTimer = 0;

    const Vector3 end{targetPos.x, targetPos.y, 0};
    // The arc's top is the midpoint raised by pathHeight, plus a random offset of at most half a
    // unit. From (0, 0, 0) to (4, 2, 5) with a height of 3, the end is (4, 2, 0) and the middle
    // (2, 4, 0) before the offset.
    const Vector3 middle =
        (startPos + end) * 0.5f + Vector3{0, pathHeight, 0} + Vector3{r.x / 2, r.y / 2, 0};
    const std::array<Vector3, 3> path = {startPos, middle, end};

    Ref<ExpTrailEffect> self(this);
    ObjectRef flying(star);
    // The finished tween is kept (no auto-kill) and goes with its star a frame later; that late
    // kill must not end a flight started in between.
    auto landed = std::make_shared<bool>(false);
    // Serves both completion and kill, so the star is removed whether it arrives or is cut short.
    auto land = [self, flying, landed] {
        if (*landed) return;
        *landed = true;
        if (self) self->isMoving = false;
        if (flying) flying->Destroy();
    };
    engine()
        .Use<TweenManager>()
        .Path(star.transform(), path, moveTime, PathOptions{10, PathMode::Full3D})
        .SetEase(Ease::OutQuad)
        .SetAutoKill(false)
        .OnUpdate([self, flying] {
            if (!self || !flying) return;
            // Stored before CreateTrail, which places its copy at currentPos.
            self->currentPos = flying->transform().position();
            self->CreateTrail();
        })
        .OnComplete(land)
        .OnKill(land);
}

void ExpTrailEffect::CreateTrail() {
    // With an interval of 0.05 s and frames of 0.02 s, a copy drops on every third update, when
    // the timer reaches 0.06.
    trailTimer += engine().time().deltaTime;
    if (trailTimer >= trailSpawnInterval && isMoving) {
        // At most one copy per update: time beyond the interval is dropped.
        trailTimer = 0;
        SpawnTrailStar(currentPos);
    }
}

void ExpTrailEffect::SpawnTrailStar(Vector3 position) {
    if (!starPrefab) return;
    SceneObject& copy = engine().scene().Instantiate(starPrefab);
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(0);
    Random& random = engine().random();
    const float s = random.Range(scaleRange.x, scaleRange.y);
    copy.transform().SetLocalScale({s, s, s});
    copy.transform().SetRotation(random.Range(0, 360));

    auto& tweens = engine().Use<TweenManager>();
    ObjectRef trail(copy);
    auto vanish = [trail] {
        if (trail) trail->Destroy();
    };
    SpriteRenderer* sprite = copy.GetComponent<SpriteRenderer>();
    if (!sprite) {
        // Without a sprite there is nothing to fade, so a delayed call removes the copy after the
        // same lifetime, and it does not shrink.
        tweens.DelayedCall(trailLifetime, vanish).SetTarget(copy).OnKill(vanish);
        return;
    }
    Ref<SpriteRenderer> renderer(sprite);
    tweens
        .To([renderer] { return renderer ? renderer->color.a : 0.0f; },
            [renderer](float a) {
                if (renderer) renderer->color.a = a;
            },
            0.0f, trailLifetime)
        .SetTarget(*sprite)
        .OnComplete(vanish)
        .OnKill(vanish);
    // Shrinking takes as long as the fade, whose end destroys the copy.
    tweens.Scale(copy.transform(), 0.0f, trailLifetime).SetEase(Ease::OutQuad).SetAutoKill(false);
}

}  // namespace devour
