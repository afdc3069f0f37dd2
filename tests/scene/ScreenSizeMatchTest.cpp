// One seed plays one match whatever the screen: the first twenty monsters of a seeded headless
// match enter at the same world positions and lanes on a small window, a phone and a tall
// phone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/PlayerControl.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "scene/GameScene.h"

namespace devour {
namespace {

// Plays the same seed in a fresh engine for each screen size and notes when, where and in which
// lane each monster is first seen. The test takes the 1080x1920 run as the reference and compares
// the others with it entry by entry, so the order of arrival counts as well. Frame and lane must
// match exactly, positions within 0.001 world units.
struct Arrival {
    int frame;
    int lane;
    Vector3 position;
};

// The spawn lane nearest to a world point, by its height on the reference canvas.
int Lane(Engine& engine, Vector3 world) {
    // The viewport height is a fraction of the screen, so a point halfway up gives half of
    // kDefaultHeight whatever the window's pixel size. That puts it in the same units as
    // heightList.
    const float canvasY =
        Camera::Main(engine)->WorldToViewportPoint(world).y * Screen::kDefaultHeight;
    const std::vector<float>& lanes = DevouringController::Instance()->heightList;
    int best = 0;
    // The strict comparison keeps the lower index on a tie: with lanes at 400 and 600, a canvasY
    // of 500 gives lane 0.
    for (int k = 1; k < static_cast<int>(lanes.size()); ++k)
        if (std::fabs(lanes[static_cast<size_t>(k)] - canvasY) <
            std::fabs(lanes[static_cast<size_t>(best)] - canvasY))
            best = k;
    return best;
}

std::vector<Arrival> FirstMonsters(int width, int height, size_t count) {
    Engine engine;
    engine.log().SetEcho(false);
    // The size is set before the scene is built, so building already sees this screen.
    engine.Use<Screen>().SetSize(width, height);
    engine.random().Seed(424242);
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "arena"}));
    std::vector<Arrival> arrivals;
    std::vector<ObjectRef> seen;
    // Stops after 7200 frames, 120 s, even when too few monsters came; the caller's size check
    // then fails.
    for (int frame = 0; frame < 60 * 120 && arrivals.size() < count; ++frame) {
        if (PlayerControl* p = PlayerControl::Instance()) p->invincibleTime = 1e6f;
        engine.Frame(1.0f / 60);
        SceneObject& arena = DevouringController::Instance()->object();
        for (int i = 0; i < arena.childCount(); ++i) {
            SceneObject* child = arena.GetChild(i);
            if (!child->GetComponent<EnemyControl>()) continue;
            bool known = false;
            // A monster stays a child of the arena for many frames, so one already in seen is
            // skipped and keeps its first frame and position.
            for (const ObjectRef& s : seen) known = known || s.get() == child;
            if (known) continue;
            seen.emplace_back(*child);
            arrivals.push_back({frame, Lane(engine, child->transform().position()),
                                child->transform().position()});
        }
    }
    if (arrivals.size() > count) arrivals.resize(count);  // the last batch may bring several
    return arrivals;
}

TEST(ScreenSizeMatchTest, TheFirstTwentyMonstersEnterAlikeOnEveryScreen) {
    const std::vector<Arrival> phone = FirstMonsters(1080, 1920, 20);
    ASSERT_EQ(phone.size(), 20u);
    // 540x960 has the reference's 9:16 shape at half the pixels, while 720x1600 is 9:20, so both
    // scale and shape are varied.
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{720, 1600}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const std::vector<Arrival> other = FirstMonsters(w, h, 20);
        ASSERT_EQ(other.size(), 20u);
        for (size_t i = 0; i < phone.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(other[i].frame, phone[i].frame);
            EXPECT_EQ(other[i].lane, phone[i].lane);
            EXPECT_NEAR(other[i].position.x, phone[i].position.x, 1e-3f);
            EXPECT_NEAR(other[i].position.y, phone[i].position.y, 1e-3f);
        }
    }
    std::printf("lanes:");
    for (const Arrival& a : phone) std::printf(" %d", a.lane);
    std::printf("\nmonster 1 at (%.3f, %.3f), monster 20 at (%.3f, %.3f) in frame %d\n",
                phone.front().position.x, phone.front().position.y, phone.back().position.x,
                phone.back().position.y, phone.back().frame);
}

}  // namespace
}  // namespace devour
