/*
 * Starts a match scene and fills it with a repeatable load of monsters and apples. The scene is
 * built first and run for 60 frames, because the placing code reads the GameManager and
 * DevouringController instances and the director's prefabs. Levels and positions come from the
 * engine's random source in a fixed order, so the same random state gives the same crowd.
 */
#include "bench/support/StandingCrowd.h"

#include "core/AppleControl.h"
#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/GameManager.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "scene/GameScene.h"

namespace devour::bench {

namespace {

SceneObject& Place(Engine& engine, const Template& t, Vector3 pos) {
    SceneObject& parent = DevouringController::Instance()->object();
    SceneObject& o = engine.scene().Instantiate(t, &parent, false);
    o.transform().SetPosition(pos);
    o.SetActive(true);
    return o;
}

}  // namespace

void BuildStandingCrowd(Engine& engine, int enemies, int apples) {
    BuildGameScene(engine, GameSceneDesc{.start = "match"});
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    GameManager::Instance()->State = GameState::Playing;
    DevouringController& director = *DevouringController::Instance();
    Random& rnd = engine.random();
    // In a 6 x 8 unit arena: enemies above the player, apples below, none within reach.
    for (int i = 0; i < enemies; ++i) {
        const int level = rnd.RangeIntInclusive(1, 12);
        // Levels 1 to 12 map to prefabs 0 to 11, so the list must hold at least twelve.
        SceneObject& e = Place(engine, director.monstersPrefabs[static_cast<size_t>(level - 1)],
                               {rnd.Range(-3, 3), rnd.Range(2.5f, 4), 0});
        e.AddComponent<EnemyControl>().Init(level, true, false);
        // Cancelled after Init, so that calls Init has scheduled are dropped too.
        e.GetComponent<EnemyControl>()->CancelInvoke();
    }
    for (int i = 0; i < apples; ++i) {
        SceneObject& a =
            Place(engine, director.applePrefab, {rnd.Range(-3, 3), rnd.Range(-4, -2.5f), 0});
        a.AddComponent<AppleControl>().Init(true, 1);
        a.GetComponent<AppleControl>()->CancelInvoke();
    }
}

}  // namespace devour::bench
