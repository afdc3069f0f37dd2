#include "scene/ParadeScene.h"

#include <memory>
#include <string>
#include <vector>

#include "content/AssetNames.h"
#include "effects/EnemyController.h"
#include "effects/EnemySpawner.h"
#include "effects/QuilletAfterImagePool.h"
#include "runtime/SceneObject.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SortingGroup.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "scene/MonsterTemplate.h"
#include "services/ObjectPool.h"

namespace devour {

namespace {

// A wider view than the match's start: 10 units high, so the big kinds fit.
constexpr float kOrthoSize = 5;
constexpr int kPoolCopies = 10;

struct Kind {
    int level;
    float baseSpeed, scale, spawnInterval, weight;
    bool afterImages;
};
// Speeds by level: 1.25 x base below 5, 1 x from 5 to 8, 0.75 x from 9.
constexpr Kind kKinds[] = {
    {1, 2.0f, 1.3f, 0.7f, 0.7f, false}, {3, 1.6f, 1.0f, 1.2f, 0.6f, false},
    {7, 1.5f, 0.8f, 2.0f, 0.6f, false}, {11, 1.6f, 0.6f, 3.5f, 0.5f, false},
    {5, 3.0f, 0.9f, 3.0f, 1.0f, true},  // fast, and alone: it crosses within its interval
};

// Ghosts lie a little behind their walker.
constexpr float kGhostDepth = 0.05f;

// A ghost: the kind's model alone, at the walker's size (the pool gives it only the look's
// facing), a little behind.
Template GhostTemplate(int level, float scale) {
    return [level, scale](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& ghost = scene.CreateObject("AfterImage", parent);
        SceneObject& anim = scene.CreateObject("Anim", &ghost);
        anim.transform().SetLocalPosition({0, 0, kGhostDepth});
        anim.transform().SetLocalScale({scale, scale, 1});
        anim.AddComponent<SkeletonAnimation>(std::string(assets::MonsterSkeletonName(level)));
        return ghost;
    };
}

// The look of a walker: the match's monster model of that level, dressed as the match dresses
// its enemies (level tag and shadow, no ring or hit points).
Template LookTemplate(const Kind& kind) {
    return [kind](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& look = MonsterTemplate(kind.level)(scene, parent);
        if (SceneObject* ring = look.Find("Guangquan")) ring->SetActive(false);
        if (SceneObject* bar = look.Find("HP_Bar")) bar->SetActive(false);
        if (!kind.afterImages) return look;
        // On the model itself, so each ghost takes the way the walker faces.
        if (SceneObject* anim = look.Find("Anim")) {
            auto& trail = anim->AddComponent<QuilletAfterImagePool>();
            trail.quilletPrefab = GhostTemplate(kind.level, kind.scale);
            trail.SetSourceModel(anim->GetComponent<SkeletonAnimation>());
        }
        return look;
    };
}

// A pooled walker: no look of its own until the spawner initialises it.
SceneObject& Walker(Scene& scene, SceneObject* parent) {
    SceneObject& walker = scene.CreateObject("Enemy", parent);
    walker.SetTag(EnemySpawner::poolTag);
    walker.AddComponent<SortingGroup>();
    walker.AddComponent<Rigidbody2D>();
    walker.AddComponent<EnemyController>();
    return walker;
}

void BuildCamera(Scene& scene) {
    SceneObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = kOrthoSize;
    SceneObject& bg = scene.CreateObject("ParadeBackground");
    bg.transform().SetPosition({0, 0, 50});
    bg.AddComponent<SpriteRenderer>("BG/arena").sortingOrder = -1000;
}

void BuildPool(Scene& scene) {
    // The rows are read when the pool wakes: set them while its object is still inactive.
    SceneObject& pools = scene.CreateObject("ObjectPool");
    pools.SetActive(false);
    pools.AddComponent<ObjectPool>().pools = {
        {.tag = EnemySpawner::poolTag, .prefab = Walker, .size = kPoolCopies}};
    pools.SetActive(true);
}

}  // namespace

bool BuildParadeScene(Engine& engine) {
    Scene& scene = engine.scene();
    std::vector<EnemySpawner::SpawnRule> rules;
    for (const Kind& kind : kKinds) {
        rules.push_back({.enemyData = std::make_shared<const EnemyData>(
                             EnemyData{.level = kind.level,
                                       .baseSpeed = kind.baseSpeed,
                                       .scale = kind.scale,
                                       .modelPrefab = LookTemplate(kind)}),
                         .spawnInterval = kind.spawnInterval,
                         .weight = kind.weight});
    }
    BuildCamera(scene);
    BuildPool(scene);
    auto& spawner = scene.CreateObject("EnemySpawner").AddComponent<EnemySpawner>();
    spawner.spawnRules = std::move(rules);
    std::string trailing;
    for (const Kind& kind : kKinds)
        if (kind.afterImages) trailing += " " + std::to_string(kind.level);
    engine.log().Info("parade: " + std::to_string(spawner.spawnRules.size()) +
                      " kinds of walkers; after-images behind level" + trailing);
    return true;
}

}  // namespace devour
