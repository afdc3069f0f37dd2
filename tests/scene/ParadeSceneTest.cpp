// The parade show scene: the spawner sends the monster kinds both ways through the "Enemy"
// pool, and the after-image kind leaves its ghosts behind it.
#include "scene/ParadeScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/AssetNames.h"
#include "effects/EnemyController.h"
#include "runtime/SceneObject.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/skeleton/SkeletonLibrary.h"

namespace devour {
namespace {

// A stand-in for a generated monster: one slot, the match's two loops and the walker's.
SkeletonData StubMonster(int level) {
    SkeletonData d;
    d.name = std::string(assets::MonsterSkeletonName(level));
    // Slot "body" names its bone by index 0, so root has to stay the first bone in the list.
    d.bones.push_back({.name = "root"});
    d.slots.push_back({.name = "body", .bone = 0, .hasDisplay = true, .display = "body"});
    for (const std::string_view name : {assets::kWalkAnimation, assets::kIdleAnimation,
                                        assets::kWalkerWalkAnimation, assets::kWalkerIdleAnimation})
        d.animations.push_back({.name = std::string(name),
                                .duration = 0.5f,
                                .playCount = 0,
                                .bones = {},
                                .slots = {}});
    return d;
}

// Plays 2400 frames, 40 s at 60 a second. Each frame is scanned twice, first for the walkers and
// then for the ghosts, while the totals checked at the end build up across frames.
TEST(ParadeSceneTest, WalkersCrossBothWaysAndTheTrailingKindLeavesGhostsBehind) {
    Engine engine;
    engine.log().SetEcho(false);
    engine.log().SetCapture(true);
    // The stubs go in before the scene is built, one under each monster kind's skeleton name, so
    // the run needs no skeleton files.
    for (int level = 1; level <= assets::kMonsterKinds; ++level)
        engine.Use<SkeletonLibrary>().Add(assets::MonsterSkeletonName(level), StubMonster(level));
    ASSERT_TRUE(BuildParadeScene(engine));

    // walkers is set back to 0 every frame but declared out here, because the pool check after the
    // loop needs the last frame's count.
    bool sawRight = false, sawLeft = false;
    int mostWalking = 0, ghostFrames = 0, walkers = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        engine.Frame(1.0f / 60);
        int walking = 0, ghosts = 0;
        walkers = 0;
        const EnemyController* trailing = nullptr;
        for (SceneObject* o : engine.scene().roots()) {
            if (o->CompareTag("Enemy")) {
                // Counted before the activeSelf test, so walkers resting in the pool are included;
                // walking counts just the active ones.
                ++walkers;
                auto* enemy = o->GetComponent<EnemyController>();
                ASSERT_NE(enemy, nullptr);
                ASSERT_LE(o->childCount(), 1) << "a walker sent again keeps one look";
                if (!o->activeSelf()) continue;
                ++walking;
                (enemy->movingRight ? sawRight : sawLeft) = true;
                ASSERT_TRUE(enemy->modelAnimation);
                EXPECT_EQ(enemy->modelAnimation->lastAnimationName(), "walk");
                // Level 5 is the kind that leaves ghosts.
                if (enemy->GetLevel() == 5) trailing = enemy;
            } else if (o->name() == "AfterImage" && o->activeSelf()) {
                ++ghosts;
            }
        }
        mostWalking = std::max(mostWalking, walking);
        if (ghosts == 0) continue;
        ++ghostFrames;
        // The ghosts need a second pass: one may stand before its walker in the root list, when
        // trailing is not yet known.
        ASSERT_NE(trailing, nullptr) << "ghosts show only while their walker walks";
        const float ahead = trailing->movingRight ? 1.0f : -1.0f;
        for (SceneObject* o : engine.scene().roots()) {
            if (o->name() != "AfterImage" || !o->activeSelf()) continue;
            // The sign of ahead turns both directions into one test. Moving left, a walker at x =
            // -2 with a ghost at -1.5 gives behind = -0.5, and -1 * -0.5 = 0.5 passes. Zero is
            // allowed for a ghost at the walker's own x.
            const float behind = trailing->transform().position().x - o->transform().position().x;
            EXPECT_GE(ahead * behind, 0) << "a ghost lies behind its walker";
        }
    }
    EXPECT_TRUE(sawRight);
    EXPECT_TRUE(sawLeft);
    EXPECT_GE(mostWalking, 3);
    // Frames with a ghost are summed over the run and need not follow one another.
    EXPECT_GT(ghostFrames, 60);
    EXPECT_LE(walkers, 20) << "walkers come back to the pool and go out again";
    EXPECT_EQ(engine.scene().FindObject("GameManager"), nullptr);
    // Capture was on before the build, so a warning from building the scene fails here too.
    for (const LogLine& line : engine.log().captured())
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

}  // namespace
}  // namespace devour
