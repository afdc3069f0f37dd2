#pragma once
// An enemy monster: its level and experience value, a straight walk across the screen from the
// side it entered, removal past the mirror of its entry x, an optional pumpkin head that absorbs
// one touch, and the hit effect when it is eaten or its pumpkin pops.
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SceneObject.h"
#include "runtime/physics/BoxCollider2D.h"

namespace devour {

class LevelTag;
class SkeletonAnimation;
class SpriteRenderer;
class TextMesh;

class EnemyControl : public Component {
  public:
    int level = 0;
    int experience = 0;
    int direction = 1;
    float moveSpeed = 0.4f;
    float targetPosX = 0;
    bool isMoving = false;
    bool isPumpking = false;  // carries a pumpkin head (Pumpking), which absorbs one touch
    bool isCheckingEnter = false;
    ObjectRef pumpking;

    void Init(int level, bool spawnFromLeft, bool isPumpking);
    void Hurt(bool real);
    void StartMoving() { isMoving = true; }
    void Move(float deltaTime);
    // Shows how this enemy stands to a player of `playerLevel` (its tag, and a pumpkin that
    // still hurts), at the camera's zoom for a player of growth `scaleSize`.
    void ShowThreat(int playerLevel, float scaleSize);
    // Stops (or lets go on) the walk and its animation: the arena stands still behind the
    // result screen.
    void Freeze(bool frozen);

    Ref<SkeletonAnimation> animator() const { return animator_; }
    // The box its contacts are tested with (kept from the last lookup); null when it has none.
    // Inline: the contact checks and the HUD ask for it for every monster every frame.
    BoxCollider2D* collider() { return object().KeptComponent(collider_); }

  protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

  private:
    bool isHurt_ = false;
    bool frozen_ = false;
    Ref<TextMesh> levelLabel_;
    Ref<LevelTag> tag_;
    Ref<SpriteRenderer> pumpkinLook_;
    Ref<SkeletonAnimation> animator_;
    Ref<BoxCollider2D> collider_;
    // The glow ring (GuangquanEffect, child "Guangquan"), hidden; its scale sizes the hit effect.
    ObjectRef glowRingEffect_;
    ObjectRef heightRef_;
};

}  // namespace devour
