#pragma once
// A creature that walks straight across the view at a speed set by its level and goes back to
// the simple pool (services/ObjectPool.h, by its scene tag) once it has passed the far edge.
//
//   enemy.Initialize(&data, /*spawnFromLeft=*/true);  // walks right, faces right
//   enemy.StopMoving();  enemy.StartMoving();         // idle / walk in between
//
// It moves itself with its Rigidbody2D in every physics step. Without a body it stands still;
// without a main camera it is never handed back. Nothing of the match uses it.
#include <string_view>

#include "content/AssetNames.h"
#include "effects/EnemyData.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class Camera;
class Rigidbody2D;
class SkeletonAnimation;

class EnemyController : public Component {
  public:
    static constexpr std::string_view ANIM_IDLE = assets::kWalkerIdleAnimation;
    static constexpr std::string_view ANIM_WALK = assets::kWalkerWalkAnimation;
    // How far past the view's edge (in viewport widths) a creature may go before it is taken.
    static constexpr float SCREEN_OFFSET = 0.1f;

    // Found when the creature is created; the look is replaced by each Initialize.
    Ref<SkeletonAnimation> modelAnimation;
    Ref<Rigidbody2D> rb;
    Ref<Camera> mainCamera;

    float moveSpeed = 0;  // world units per second
    int level = 0;
    bool movingRight = false;
    bool isMoving = true;
    bool isInitialized = false;

    // 1.25 below level 5, 1.0 for levels 5 to 8, 0.75 from level 9.
    static float SpeedFactor(int level);

    // Makes a creature of kind `data` walk (rightwards when it comes from the left). No data:
    // nothing changes.
    void Initialize(const EnemyData* data, bool spawnFromLeft);
    void StopMoving();
    void StartMoving();

    void SetSpeedByLevel(float baseSpeed);
    void SetScale(float scale);
    void SetDirection(bool facingRight);
    void SetupQuillet(const EnemyData& data);
    void PlayAnimation(std::string_view animationName, bool loop);
    int GetLevel() const { return level; }
    void ReturnToPool();

  protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;

  private:
    bool PastFarEdge();
    void DropLook(SkeletonAnimation& model);
    void HaltBody();
};

}  // namespace devour
