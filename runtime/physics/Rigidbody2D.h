#pragma once
// A 2D physics body: moves its object by its velocity in every physics step (dynamic bodies
// also fall by gravity), or to a position asked for with MovePosition. There are no collisions
// to resolve: the game tests overlaps itself with the colliders' bounds.
#include "runtime/Component.h"
#include "runtime/Vector3.h"

namespace devour {

enum class RigidbodyType2D : uint8_t { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
  public:
    // Kinematic unless the scene says otherwise: creatures walk, nothing falls by accident.
    RigidbodyType2D bodyType = RigidbodyType2D::Kinematic;
    Vector2 velocity{0, 0};
    float gravityScale = 1.0f;  // dynamic bodies only
    static constexpr float kGravity = -9.81f;

    // The body's world position (x, y of its object).
    Vector2 position() const;
    // Moves the body there now, keeping its depth. Static bodies stay where they are.
    void MovePosition(Vector2 target);

  protected:
    void OnPhysicsStep() override;
};

}  // namespace devour
