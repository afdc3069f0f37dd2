/*
 * Counts time for each spawn rule and, when a rule's interval is reached, rolls its weight to
 * decide whether a creature comes. spawnTimers matches spawnRules by index. SpawnEnemy picks the
 * side and height, and passes the side on to Initialize so that the creature walks inwards.
 */
#include "effects/EnemySpawner.h"

#include "effects/EnemyController.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/Camera.h"
#include "services/ObjectPool.h"

namespace devour {

void EnemySpawner::OnFirstFrame() {
    mainCamera = Camera::Main(engine());
    // orthographicSize is half the view's height, so the product is half its width: 5 at an aspect
    // of 1.6 gives 8.
    if (Camera* camera = mainCamera.get())
        screenWidth = camera->orthographicSize * camera->aspect();
    else
        engine().log().Warning("EnemySpawner: no main camera; creatures start beside the centre");
    spawnTimers.assign(spawnRules.size(), 0.0f);
}

void EnemySpawner::OnFrame() {
    // Rules added after the first frame start with a fresh timer.
    if (spawnTimers.size() != spawnRules.size()) spawnTimers.resize(spawnRules.size(), 0.0f);
    const float dt = engine().time().deltaTime;
    for (size_t i = 0; i < spawnRules.size(); ++i) {
        spawnTimers[i] += dt;
        if (spawnTimers[i] < spawnRules[i].spawnInterval) continue;
        // The timer restarts before the roll, so a failed roll also waits a full interval, and
        // time beyond the interval is dropped.
        spawnTimers[i] = 0;
        if (engine().random().Range(0, 1) <= spawnRules[i].weight)
            SpawnEnemy(spawnRules[i].enemyData.get());
    }
}

void EnemySpawner::SpawnEnemy(const EnemyData* enemyData) {
    Random& random = engine().random();
    const bool fromLeft = random.Range(0, 1) > 0.5f;
    // With a half width of 8, creatures start at x = -9 or 9.
    const float x = fromLeft ? -(screenWidth + 1) : screenWidth + 1;
    const float y = random.Range(minSpawnY, maxSpawnY);
    ObjectPool* pool = ObjectPool::Instance();
    if (!pool) return;
    SceneObject* creature = pool->SpawnFromPool(poolTag, {x, y, 0}, 0);
    if (!creature) return;
    if (auto* enemy = creature->GetComponent<EnemyController>()) {
        enemy->Initialize(enemyData, fromLeft);
        return;
    }
    engine().log().Warning("EnemySpawner: " + creature->name() +
                           " of the pool \"Enemy\" has no EnemyController; it goes back");
    pool->ReturnToPool(creature);
}

}  // namespace devour
