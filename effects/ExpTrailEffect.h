#pragma once
// A single star sprite flown in an arc like StarEffect's, dropping a trail of shrinking, fading
// star copies behind it. Nothing in the game starts it; a screen may place it and call SpawnStar.
//
// The trail state (timer, latest position, moving flag) exists once per component: with two
// flights at once, the first to end stops the other one's trail.
#include "runtime/Component.h"
#include "runtime/Scene.h"
#include "runtime/Vector3.h"

namespace devour {

class ExpTrailEffect : public Component {
  public:
    // The star that flies and the template of every trail copy; a sprite renderer is expected.
    Template starPrefab;
    float moveTime = 1;
    float pathHeight = 3;
    float trailSpawnInterval = 0.05f;
    float trailLifetime = 0.5f;
    Vector2 scaleRange{0.3f, 0.8f};  // (min, max) of a trail copy's uniform scale

    float trailTimer = 0;
    Vector3 currentPos{};
    bool isMoving = false;

    // World positions; the target's depth is replaced by 0. Returns at once.
    void SpawnStar(Vector3 startPos, Vector3 targetPos);
    // The trail steps, run on every update of the flight.
    void CreateTrail();
    void SpawnTrailStar(Vector3 position);
};

}  // namespace devour
