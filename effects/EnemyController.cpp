/*
 * Drives a walking creature from Initialize, which sets its direction, speed, size and look, to
 * the far edge of the view, where it is handed back to the pool. OnPhysicsStep does the moving and
 * needs both flags: isInitialized, set by Initialize, and isMoving, which StopMoving and
 * StartMoving toggle. Disabling clears both, so a creature that is sent again stands still until
 * its next Initialize.
 */
#include "effects/EnemyController.h"

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/Camera.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "services/ObjectPool.h"

namespace devour {

float EnemyController::SpeedFactor(int creatureLevel) {
    if (creatureLevel < 5) return 1.25f;
    if (creatureLevel <= 8) return 1.0f;
    return 0.75f;
}

void EnemyController::OnCreated() {
    modelAnimation = object().GetComponentInChildren<SkeletonAnimation>(true);
    rb = object().GetComponent<Rigidbody2D>();
    mainCamera = Camera::Main(engine());
}

void EnemyController::Initialize(const EnemyData* data, bool spawnFromLeft) {
    if (!data) return;
    movingRight = spawnFromLeft;
    isMoving = true;
    isInitialized = true;
    // The level must be stored before SetSpeedByLevel reads it: level 3 with a base speed of 2
    // gives 1.25 * 2 = 2.5 units per second.
    level = data->level;
    SetSpeedByLevel(data->baseSpeed);
    SetScale(data->scale);
    SetupQuillet(*data);
    // Facing and animation act on modelAnimation, so they follow SetupQuillet; set earlier, they
    // would go to the look that is being replaced.
    SetDirection(spawnFromLeft);
    PlayAnimation(ANIM_WALK, true);
}

void EnemyController::SetSpeedByLevel(float baseSpeed) {
    moveSpeed = SpeedFactor(level) * baseSpeed;
}

void EnemyController::SetScale(float scale) {
    transform().SetLocalScale({scale, scale, scale});
}

void EnemyController::SetupQuillet(const EnemyData& data) {
    if (!data.modelPrefab) return;
    if (SkeletonAnimation* old = modelAnimation.get()) DropLook(*old);
    SceneObject& look = engine().scene().Instantiate(data.modelPrefab, &object());
    look.transform().SetLocalPosition({0, 0, 0});
    look.transform().SetLocalRotation(0);
    modelAnimation = look.GetComponentInChildren<SkeletonAnimation>(true);
}

// The whole earlier copy goes, not only the model inside it: a look may carry more around its
// model (shadow, labels), which would otherwise pile up on a creature that is sent again.
void EnemyController::DropLook(SkeletonAnimation& model) {
    SceneObject* look = &model.object();
    if (look == &object()) {
        model.Destroy();  // the creature itself stays
        return;
    }
    // Climbs from the model to the ancestor directly below the creature, which is the root of the
    // copied look, and destroys it with everything under it.
    for (SceneObject* up = look; up; up = up->parent())
        if (up->parent() == &object()) {
            up->Destroy();
            return;
        }
    // Reached when the model does not sit below this creature; then only the model's own object
    // goes.
    look->Destroy();
}

void EnemyController::SetDirection(bool facingRight) {
    // Replaces the whole local scale of the model's object, so a size set on that object itself
    // does not survive a turn.
    if (SkeletonAnimation* look = modelAnimation.get())
        look->transform().SetLocalScale({facingRight ? 1.0f : -1.0f, 1, 1});
}

void EnemyController::PlayAnimation(std::string_view animationName, bool loop) {
    // A play count of 0 loops the animation; 1 plays it once.
    if (SkeletonAnimation* look = modelAnimation.get()) look->Play(animationName, loop ? 0 : 1);
}

void EnemyController::StopMoving() {
    isMoving = false;
    HaltBody();
    PlayAnimation(ANIM_IDLE, true);
}

void EnemyController::StartMoving() {
    isMoving = true;
    PlayAnimation(ANIM_WALK, true);
}

void EnemyController::ReturnToPool() {
    // The flags drop before the early return, so the walk ends even when the creature is already
    // inactive or there is no pool to take it.
    isMoving = false;
    isInitialized = false;
    if (!object().activeInHierarchy()) return;
    if (ObjectPool* pool = ObjectPool::Instance())
        pool->ReturnToPool(object());
    else
        engine().log().Warning("EnemyController: no enemy pool to return " + object().name() +
                               " to");
}

void EnemyController::OnDisabled() {
    isMoving = false;
    isInitialized = false;
    HaltBody();
}

void EnemyController::HaltBody() {
    if (Rigidbody2D* body = rb.get()) body->velocity = {0, 0};
}

void EnemyController::OnPhysicsStep() {
    if (!isInitialized || !isMoving) return;
    if (Rigidbody2D* body = rb.get()) {
        // At 2.5 units per second and a physics step of 0.02 s, the body shifts by 0.05 units, to
        // the left when movingRight is false.
        const float step = (movingRight ? moveSpeed : -moveSpeed) * engine().time().fixedDeltaTime;
        body->MovePosition(body->position() + Vector2{step, 0});
    }
    if (PastFarEdge()) ReturnToPool();
}

// Only the edge the creature walks towards counts: it starts a unit outside the near edge,
// which on a narrow (portrait) view is already more than the margin away.
bool EnemyController::PastFarEdge() {
    if (!mainCamera) mainCamera = Camera::Main(engine());
    Camera* camera = mainCamera.get();
    if (!camera) return false;
    const float x = camera->WorldToViewportPoint(transform().position()).x;
    // The view spans 0 to 1 in viewport x, so a creature walking right is done beyond 1.1 and one
    // walking left below -0.1.
    return movingRight ? x > 1 + SCREEN_OFFSET : x < -SCREEN_OFFSET;
}

}  // namespace devour
