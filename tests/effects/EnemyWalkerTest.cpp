/*
 * Runs EnemyController alone and through EnemySpawner and a pool in a headless engine, and checks
 * speed by level, the walk across the view, random placing, looks, stopping and setups that lack
 * data, a camera, a body or a pool. The builder functions near the top act as templates: Creature
 * makes a bare enemy, and the look named in EnemyData is built under it by Initialize. Tests move
 * time by counting frames of kDt, so they can stop just before or exactly at a due moment. Random
 * placing is predicted by a twin generator that repeats the spawner's draws in the same order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/EnemyController.h"
#include "effects/EnemySpawner.h"
#include "runtime/Engine.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/Camera.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "services/ObjectPool.h"

using namespace devour;

namespace {

constexpr float kDt = 1.0f / 64;  // binary-exact, so timers and steps land on their marks
constexpr float kOrthoSize = 5;
// Headless screen 1080x1920: half the view's width.
constexpr float kHalfWidth = kOrthoSize * 1080.0f / 1920.0f;

// The tests read "walk" and "idle" back through lastAnimationName, so both names must exist here.
// Neither has bone or slot tracks, because only which animation plays is checked, not a pose.
SkeletonData WalkerSkeleton() {
    SkeletonData d;
    d.name = "walker";
    d.bones.push_back({.name = "root"});
    d.slots.push_back({.name = "body", .bone = 0, .hasDisplay = true, .display = "body"});
    d.animations.push_back(
        {.name = "walk", .duration = 0.5f, .playCount = 0, .bones = {}, .slots = {}});
    d.animations.push_back(
        {.name = "idle", .duration = 1.0f, .playCount = 0, .bones = {}, .slots = {}});
    return d;
}

SceneObject& Look(Scene& scene, SceneObject* parent) {
    SceneObject& o = scene.CreateObject("Look", parent);
    o.AddComponent<SkeletonAnimation>("walker");
    return o;
}

// The tag is what Creatures() filters on. No look is attached here: it arrives with Initialize, so
// an enemy that never got its data has no children.
SceneObject& Creature(Scene& scene, SceneObject* parent) {
    SceneObject& o = scene.CreateObject("Creature", parent);
    o.SetTag("Enemy");
    o.AddComponent<Rigidbody2D>();
    o.AddComponent<EnemyController>();
    return o;
}

// Callers that hand the raw pointer from get() to an enemy keep the returned shared_ptr in a local
// for as long as they use that enemy. The defaults give a speed of 2.5 for levels up to 4.
std::shared_ptr<const EnemyData> Kind(int level, float baseSpeed = 2, float scale = 1) {
    return std::make_shared<const EnemyData>(
        EnemyData{.level = level, .baseSpeed = baseSpeed, .scale = scale, .modelPrefab = Look});
}

class EnemyWalkerTest : public ::testing::Test {
  protected:
    EnemyWalkerTest() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        // Frames are run with the same kDt, so one frame carries one fixed step and 64 frames move
        // an enemy by its speed in units.
        engine.SetFixedDeltaTime(kDt);
        engine.Use<SkeletonLibrary>().Add("walker", WalkerSkeleton());
    }
    void AddCamera() {
        SceneObject& cam = engine.scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>().orthographicSize = kOrthoSize;
    }
    ObjectPool& AddPool(int size, Template prefab = Creature, std::string tag = "Enemy") {
        SceneObject& o = engine.scene().CreateObject("Pools");
        // The object stays inactive while the component gets its row, so the row is already in
        // place when the pool becomes active.
        o.SetActive(false);
        auto& pool = o.AddComponent<ObjectPool>();
        pool.pools = {{.tag = std::move(tag), .prefab = std::move(prefab), .size = size}};
        o.SetActive(true);
        return pool;
    }
    // The rules are assigned after the component is added to an active object, so call this before
    // the next frame, when the spawner starts work.
    EnemySpawner& AddSpawner(std::vector<EnemySpawner::SpawnRule> rules = {}) {
        auto& s = engine.scene().CreateObject("Spawner").AddComponent<EnemySpawner>();
        s.spawnRules = std::move(rules);
        return s;
    }
    // Makes an enemy straight from the template, outside any pool and without data; the test must
    // call Initialize before it walks.
    EnemyController& Loose() {
        return *engine.scene().Instantiate(Creature).GetComponent<EnemyController>();
    }
    // The creatures in the order the pool made them.
    std::vector<SceneObject*> Creatures() {
        std::vector<SceneObject*> out;
        // Pool copies are scene roots, idle ones included. Objects already marked for destruction
        // are skipped, since they can still be among the roots until a frame removes them.
        for (SceneObject* o : engine.scene().roots())
            if (o->CompareTag("Enemy") && !o->destroyPending()) out.push_back(o);
        return out;
    }
    int Walking() {
        int n = 0;
        for (SceneObject* o : Creatures()) n += o->activeSelf() ? 1 : 0;
        return n;
    }
    // Seeds the random source so that the next draw sends a creature from that side.
    void SeedForSide(bool fromLeft) {
        // Tries seeds 1, 2, 3 and so on with a throwaway generator until its first draw falls on
        // the wanted side of 0.5, then gives that seed to the engine. The comparison must match
        // the spawner's own, where a draw above 0.5 means a start on the left, and nothing else
        // may draw before the spawn.
        for (uint64_t seed = 1;; ++seed) {
            Random twin(seed);
            if ((twin.Range(0, 1) > 0.5f) == fromLeft) {
                engine.random().Seed(seed);
                return;
            }
        }
    }

    Engine engine;
};

struct SpeedCase {
    int level;
    float baseSpeed;
    float speed;
};

TEST_F(EnemyWalkerTest, WalksAtTheSpeedOfItsLevel) {
    // The base speed is multiplied by 1.25 up to level 4, by 1 for levels 5 to 8 and by 0.75 from
    // level 9. The pairs 4/5 and 8/9 sit on the two borders, and level 13 uses base 4 to show a
    // factor rather than a fixed step: 4 * 0.75 = 3.
    const SpeedCase cases[] = {{0, 2, 2.5f}, {4, 2, 2.5f}, {5, 2, 2.0f},
                               {8, 2, 2.0f}, {9, 2, 1.5f}, {13, 4, 3.0f}};
    for (const SpeedCase& c : cases) {
        EnemyController& enemy = Loose();
        const auto kind = Kind(c.level, c.baseSpeed);
        enemy.Initialize(kind.get(), true);
        EXPECT_FLOAT_EQ(enemy.moveSpeed, c.speed) << "level " << c.level;
        EXPECT_EQ(enemy.GetLevel(), c.level);
        // The level from Initialize is kept and only the base changes: at level 9, base 4 gives 3
        // instead of 1.5. The old base is restored below, because the walk is measured against
        // c.speed.
        enemy.SetSpeedByLevel(c.baseSpeed * 2);
        EXPECT_FLOAT_EQ(enemy.moveSpeed, c.speed * 2) << "level " << c.level;
        enemy.SetSpeedByLevel(c.baseSpeed);
        const float x0 = enemy.transform().position().x;
        // 64 frames are one second, so the distance covered equals the speed.
        for (int i = 0; i < 64; ++i) engine.Frame(kDt);
        EXPECT_NEAR(enemy.transform().position().x - x0, c.speed, 1e-4f) << "level " << c.level;
        enemy.object().Destroy();
    }
}

TEST_F(EnemyWalkerTest, CrossesTheViewFacingItsWayAndGoesBackPastTheFarMargin) {
    AddCamera();
    ObjectPool& pool = AddPool(1);
    EnemySpawner& spawner = AddSpawner();
    engine.Frame(kDt);  // the spawner reads the view at its first frame
    EXPECT_FLOAT_EQ(spawner.screenWidth, kHalfWidth);

    // The pool holds one creature, so the second pass reuses the one the first pass handed back
    // and shows that its side, facing and look are set anew.
    for (const bool fromLeft : {true, false}) {
        SeedForSide(fromLeft);
        // The copy is independent of the engine's generator. Its first draw is the side, already
        // fixed by the seed, and its second is the height the spawner will pick; taking the copy
        // after SpawnEnemy would read later draws.
        Random twin = engine.random();
        twin.Range(0, 1);
        const float y = twin.Range(-4, 4);
        // At level 3 the speed is 1.9 * 1.25 = 2.375.
        const auto kind = Kind(3, 1.9f, 0.5f);  // a speed whose steps miss the margin exactly
        spawner.SpawnEnemy(kind.get());

        ASSERT_EQ(Walking(), 1);
        SceneObject& creature = *Creatures()[0];
        auto& enemy = *creature.GetComponent<EnemyController>();
        const float sign = fromLeft ? 1.0f : -1.0f;
        // Creatures start one unit outside the edge: 2.8125 + 1 = 3.8125 from the centre, on the
        // left for a walk to the right.
        EXPECT_FLOAT_EQ(creature.transform().position().x, -sign * (kHalfWidth + 1));
        EXPECT_FLOAT_EQ(creature.transform().position().y, y);
        EXPECT_EQ(enemy.movingRight, fromLeft);
        EXPECT_FLOAT_EQ(creature.transform().localScale().x, 0.5f);
        ASSERT_TRUE(enemy.modelAnimation);
        // The size of the kind goes on the creature and the mirroring on the model alone, so
        // facing left does not disturb the 0.5 scale.
        EXPECT_EQ(enemy.modelAnimation->transform().localScale(), (Vector3{sign, 1, 1}));
        EXPECT_EQ(enemy.modelAnimation->lastAnimationName(), "walk");
        EXPECT_TRUE(enemy.modelAnimation->isPlaying());

        Camera& camera = *Camera::Main(engine);
        float lastX = camera.WorldToViewportPoint(creature.transform().position()).x;
        int frames = 0;
        // The cap of 640 frames, ten seconds or 23.75 units at this speed, ends the loop if the
        // creature is never handed back; the assertion after it then fails.
        while (creature.activeSelf() && frames < 64 * 10) {
            engine.Frame(kDt);
            ++frames;
            const float x = camera.WorldToViewportPoint(creature.transform().position()).x;
            EXPECT_GT(sign * (x - lastX), 0) << "walks one way only";
            lastX = x;
        }
        ASSERT_FALSE(creature.activeSelf()) << "handed back";
        // Handed back in the first step past the far margin, not before.
        EXPECT_GT(sign * (lastX - 0.5f), 0.5f + EnemyController::SCREEN_OFFSET);
        // One step as a share of the view's width: 2.375 / 64 / 5.625, about 0.0066. Overshooting
        // by more would mean the creature was handed back a frame late.
        const float step = enemy.moveSpeed * kDt / (2 * kHalfWidth);
        EXPECT_LE(sign * (lastX - 0.5f), 0.5f + EnemyController::SCREEN_OFFSET + step);
        EXPECT_FALSE(enemy.isInitialized);
        EXPECT_EQ(pool.poolDictionary.at("Enemy").size(), 1u);
    }
}

TEST_F(EnemyWalkerTest, RulesRollInListOrderAndEachDrawsItsOwnPlace) {
    AddCamera();
    AddPool(3);
    // The different levels tell afterwards which rule sent which creature.
    const auto first = Kind(1), second = Kind(6);
    AddSpawner({{.enemyData = first, .spawnInterval = 0.5f, .weight = 1},
                {.enemyData = second, .spawnInterval = 0.5f, .weight = 1}});
    engine.random().Seed(7);
    // Copied before any frame runs, so the twin starts at the same draw as the spawner.
    Random twin = engine.random();
    // 31 frames end at 0.484 s, just short of the interval.
    for (int i = 0; i < 31; ++i) engine.Frame(kDt);
    EXPECT_EQ(Walking(), 0);
    engine.Frame(kDt);  // 0.5 s: both rules are due in this frame

    ASSERT_EQ(Walking(), 2);
    const std::vector<SceneObject*> creatures = Creatures();
    for (int i = 0; i < 2; ++i) {
        // Each rule makes three draws: roll, side, height. The roll is drawn even at weight 1,
        // where it cannot fail, so leaving it out here would shift each later value.
        twin.Range(0, 1);  // the rule's roll
        const bool fromLeft = twin.Range(0, 1) > 0.5f;
        const float y = twin.Range(-4, 4);
        auto& enemy = *creatures[static_cast<size_t>(i)]->GetComponent<EnemyController>();
        EXPECT_EQ(enemy.GetLevel(), i == 0 ? 1 : 6) << "the first rule takes the first creature";
        EXPECT_EQ(enemy.movingRight, fromLeft);
        EXPECT_NEAR(enemy.transform().position().y, y, 1e-6f);
    }
}

TEST_F(EnemyWalkerTest, WeightOneSendsAtEveryIntervalAndWeightZeroNever) {
    AddCamera();
    // No copies in advance: every creature sent is a fresh one, and at speed 0 they all stay.
    AddPool(0);
    for (const float weight : {1.0f, 0.0f}) {
        EnemySpawner& spawner =
            AddSpawner({{.enemyData = Kind(2, 0), .spawnInterval = 0.25f, .weight = weight}});
        // 640 frames are ten seconds, and 10 / 0.25 gives 40 sends. A creature at speed 0 never
        // reaches the far margin, so none is handed back and the count stays complete.
        for (int i = 0; i < 64 * 10; ++i) engine.Frame(kDt);
        EXPECT_EQ(Walking(), weight == 1 ? 40 : 0) << "weight " << weight;
        spawner.object().Destroy();
        // Creatures() returns its own list, so destroying while looping is fine. The frame after
        // it lets the removals finish before the next weight is tried with the same pool.
        for (SceneObject* o : Creatures()) o->Destroy();
        engine.Frame(kDt);
    }
}

TEST_F(EnemyWalkerTest, InitializeWithoutDataChangesNothing) {
    AddCamera();
    EnemyController& enemy = Loose();
    enemy.transform().SetPosition({1, 2, 0});
    enemy.Initialize(nullptr, true);
    for (int i = 0; i < 32; ++i) engine.Frame(kDt);
    EXPECT_FALSE(enemy.isInitialized);
    EXPECT_EQ(enemy.transform().position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(enemy.transform().localScale(), Vector3::One());
    EXPECT_FALSE(enemy.modelAnimation);
    EXPECT_EQ(enemy.object().childCount(), 0);
}

// A look with more than its model: a shadow beside the animated child.
SceneObject& DressedLook(Scene& scene, SceneObject* parent) {
    SceneObject& o = scene.CreateObject("Dressed", parent);
    scene.CreateObject("shadow", &o);
    Look(scene, &o);
    return o;
}

TEST_F(EnemyWalkerTest, EachInitializeReplacesTheWholeLook) {
    // The animation sits one level below the look's root, so the controller has to search the
    // children to find it.
    EnemyController& enemy = Loose();
    const auto kind = std::make_shared<const EnemyData>(
        EnemyData{.level = 2, .baseSpeed = 2, .scale = 1, .modelPrefab = DressedLook});
    enemy.Initialize(kind.get(), true);
    const Ref<SkeletonAnimation> firstLook = enemy.modelAnimation;
    enemy.Initialize(kind.get(), false);
    // The old look is checked after a frame, once its destruction has gone through; the Ref then
    // reads as empty.
    engine.Frame(kDt);
    EXPECT_FALSE(firstLook) << "the old look is destroyed";
    ASSERT_EQ(enemy.object().childCount(), 1) << "with all it carried";
    EXPECT_EQ(enemy.modelAnimation->object().parent(), enemy.object().GetChild(0));
    // Only the animated child is mirrored, not the look's root.
    EXPECT_EQ(enemy.modelAnimation->transform().localScale().x, -1);
}

TEST_F(EnemyWalkerTest, StopsIdlingResumesWalkingAndHaltsWhenDisabled) {
    EnemyController& enemy = Loose();
    const auto kind = Kind(2);
    enemy.Initialize(kind.get(), true);
    auto& body = *enemy.object().GetComponent<Rigidbody2D>();
    // Set by hand so that the reset to zero can be seen.
    body.velocity = {3, 0};
    enemy.StopMoving();
    EXPECT_EQ(body.velocity, (Vector2{0, 0}));
    EXPECT_EQ(enemy.modelAnimation->lastAnimationName(), "idle");
    const float x0 = enemy.transform().position().x;
    for (int i = 0; i < 16; ++i) engine.Frame(kDt);
    EXPECT_FLOAT_EQ(enemy.transform().position().x, x0);

    enemy.StartMoving();
    EXPECT_EQ(enemy.modelAnimation->lastAnimationName(), "walk");
    for (int i = 0; i < 16; ++i) engine.Frame(kDt);
    // 16 frames are a quarter of a second, and level 2 with base 2 walks at 2.5, so it covers
    // 0.625 units from where it stopped.
    EXPECT_NEAR(enemy.transform().position().x, x0 + 2.5f * 0.25f, 1e-5f);

    body.velocity = {3, 0};
    enemy.SetEnabled(false);
    EXPECT_FALSE(enemy.isMoving);
    EXPECT_FALSE(enemy.isInitialized);
    EXPECT_EQ(body.velocity, (Vector2{0, 0}));
}

TEST_F(EnemyWalkerTest, WithoutACameraItWalksOnAndWithoutABodyItStands) {
    EnemyController& enemy = Loose();
    const auto kind = Kind(2);
    enemy.Initialize(kind.get(), true);
    // Four seconds at 2.5 make 10 units, far beyond the edge used in the camera tests; with no
    // camera there is no margin to be handed back at.
    for (int i = 0; i < 64 * 4; ++i) engine.Frame(kDt);
    EXPECT_TRUE(enemy.object().activeSelf());
    EXPECT_NEAR(enemy.transform().position().x, 10, 1e-3f);

    SceneObject& bodiless = engine.scene().CreateObject("Bodiless");
    auto& still = bodiless.AddComponent<EnemyController>();
    still.Initialize(kind.get(), true);
    for (int i = 0; i < 16; ++i) engine.Frame(kDt);
    EXPECT_EQ(bodiless.transform().position(), Vector3::Zero());
}

TEST_F(EnemyWalkerTest, APoolThatYieldsNothingSendsNothing) {
    struct Case {
        const char* what;
        int poolRows;  // 0: no pool at all
        std::string tag;
        Template prefab;
    };
    const Case cases[] = {{"no pool", 0, "Enemy", Creature},
                          {"no Enemy row", 1, "Apple", Creature},
                          {"a row without a template", 1, "Enemy", Template{}}};
    for (const Case& c : cases) {
        // Each case gets its own engine, so the log starts empty and no pool is left over from the
        // case before.
        Engine local;
        local.log().SetEcho(false);
        local.log().SetCapture(true);
        SceneObject& cam = local.scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        if (c.poolRows) {
            SceneObject& o = local.scene().CreateObject("Pools");
            o.SetActive(false);
            o.AddComponent<ObjectPool>().pools = {{.tag = c.tag, .prefab = c.prefab, .size = 0}};
            o.SetActive(true);
        }
        auto& spawner = local.scene().CreateObject("Spawner").AddComponent<EnemySpawner>();
        spawner.spawnRules = {{.enemyData = Kind(1), .spawnInterval = 0.25f, .weight = 1}};
        // Counted after the setup; the 64 frames that follow hold four due sends at weight 1, and
        // none may leave an object or a log line.
        const int objects = local.scene().objectCount();
        for (int i = 0; i < 64; ++i) local.Frame(kDt);
        EXPECT_EQ(local.scene().objectCount(), objects) << c.what;
        EXPECT_TRUE(local.log().captured().empty()) << c.what;
    }
}

}  // namespace
