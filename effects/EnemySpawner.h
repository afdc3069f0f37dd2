#pragma once
// Sends walking creatures (EnemyController) across the view: every rule rolls its chance once
// per interval, and a creature that comes is taken from the simple pool's "Enemy" row and
// placed one unit outside the left or right edge of the view at a random height.
//
//   spawner.spawnRules = {{.enemyData = slime, .spawnInterval = 2, .weight = 0.5f}};
//
// The view's half width is read from the main camera at the first frame, for a camera centred
// on x = 0. Nothing of the match uses it.
#include <memory>
#include <string>
#include <vector>

#include "effects/EnemyData.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class Camera;

class EnemySpawner : public Component {
  public:
    struct SpawnRule {
        std::shared_ptr<const EnemyData> enemyData;
        float spawnInterval = 0;  // seconds of game time between two rolls
        float weight = 0;         // chance from 0 to 1 per roll
    };

    static inline const std::string poolTag = "Enemy";

    std::vector<SpawnRule> spawnRules;
    float minSpawnY = -4;
    float maxSpawnY = 4;
    Ref<Camera> mainCamera;
    float screenWidth = 0;  // half the view's width, world units
    std::vector<float> spawnTimers;

    // Sends one creature of that kind now (nothing when the pool yields none).
    void SpawnEnemy(const EnemyData* enemyData);

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace devour
