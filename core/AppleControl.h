#pragma once
// An apple: drifts across the screen (sometimes also up or down), grows with the player's
// growth factor and pulses; when eaten it flies into the HUD's apple counter and raises it by one.
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SceneObject.h"
#include "runtime/Vector3.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/tween/TweenHandle.h"

namespace devour {

class AppleControl : public Component {
  public:
    // The local scale of the most recently initialised apple before growth, shared by all apples
    // of the engine this code runs in.
    static Vector3& baseScale();

    int direction = 1;
    float moveSpeed = 0.4f;
    float targetPosX = 0;
    bool isMoving = false;

    void Init(bool spawnFromLeft, float scaleFactor);
    bool CanBeEaten() const { return !isEating_; }
    void BeCollected();
    void UpdateAppleScale(float factor);
    void AppleIdleAnimLoop(float scaleFactor);
    void StopIdleAnimLoop();
    void StartMoving() { isMoving = true; }
    void Move(float deltaTime);
    // Stops (or lets go on) the drift: the arena stands still behind the result screen.
    void Freeze(bool frozen) { frozen_ = frozen; }

    Vector3 originalScale() const { return originalScale_; }
    Vector3 newScale() const { return newScale_; }
    bool goYOrNot() const { return goYOrNot_; }  // whether it also drifts vertically
    // The box its contacts are tested with (kept from the last lookup); null when it has none.
    // Inline: the contact checks and the HUD ask for it for every monster every frame.
    BoxCollider2D* collider() { return object().KeptComponent(collider_); }

  protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

  private:
    bool frozen_ = false;
    void CheckAppleScale();

    bool isEating_ = false;
    bool goYOrNot_ = false;
    bool goUpY_ = false;
    TweenHandle scaleTween_;
    Ref<BoxCollider2D> collider_;
    Vector3 originalScale_;
    Vector3 newScale_;
    Vector3 newPos_;
};

}  // namespace devour
