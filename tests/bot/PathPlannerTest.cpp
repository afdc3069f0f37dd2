#include "bot/PathPlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace devour {
namespace {

SeenThing Thing(int level, Vector2 at, Vector2 half = {1, 1}, Vector2 velocity = {}) {
    SeenThing t;
    t.level = level;
    t.position = at;
    t.halfSize = half;
    t.velocity = velocity;
    return t;
}

// A portrait view 10 x 18 around the origin, the player (level 5, a 2 x 2 box) in the middle,
// moving at 27 units a second, as a quick player does at that zoom.
PlannedMove Plan(const std::vector<SeenThing>& monsters, Vector2 player = {}) {
    PlanView view{Thing(5, player), monsters, {}, {0, 0}, {5, 9}};
    PlanSettings settings{.speed = 27, .horizon = 1.6f, .margin = 0.7f, .directions = 16};
    PathPlanner planner;
    return planner.Choose(view, settings);
}

struct Case {
    std::string name;
    std::vector<SeenThing> monsters;
    Vector2 player;
    std::function<void(const PlannedMove&)> check;
};

TEST(PathPlannerTest, ChoosesAsAPlayerWould) {
    const std::vector<Case> cases = {
        {"leaves the lane of a bigger monster walking at it",
         {Thing(7, {4, 0}, {1, 1}, {-3, 0})},
         {},
         [](const PlannedMove& m) {
             EXPECT_LT(m.hitIn, 0);
             EXPECT_GT(std::fabs(m.direction.y), std::fabs(m.direction.x));
         }},
        {"goes for prey in the open",
         {Thing(3, {0, 4})},
         {},
         [](const PlannedMove& m) {
             EXPECT_GT(m.direction.y, 0.7f);
             EXPECT_GT(m.pace, 0);
         }},
        {"keeps off prey a bigger monster lies on",
         {Thing(3, {0, 4}), Thing(8, {0, 6.2f}, {1.5f, 1.5f})},
         {},
         [](const PlannedMove& m) {
             EXPECT_LT(m.hitIn, 0);
             EXPECT_LT(m.direction.y, 0.5f);
         }},
        {"does not dash through a thin bigger monster to the prey beyond",
         {Thing(8, {0, 2.5f}, {1, 0.3f}), Thing(4, {0, 5})},
         {},
         [](const PlannedMove& m) {
             EXPECT_LT(m.hitIn, 0);
             EXPECT_FALSE(std::fabs(m.direction.x) < 0.2f && m.direction.y > 0.9f);
         }},
        {"boxed in, says the hit is coming",
         {Thing(9, {0, 3.2f}, {5, 1}), Thing(9, {0, -3.2f}, {5, 1}),
          Thing(9, {4, 0}, {1, 1.5f}, {-5, 0}), Thing(9, {-4, 0}, {1, 1.5f}, {5, 0})},
         {},
         [](const PlannedMove& m) {
             EXPECT_GE(m.hitIn, 0);
             EXPECT_LT(m.hitIn, 1);
             EXPECT_GE(m.stillHitIn, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(Plan(c.monsters, c.player));
    }
}

TEST(PathPlannerTest, AMonsterBeyondTheSideIsNotSeen) {
    // Walking in from the left toward a player near that side: unseen until it shows.
    const Vector2 player{-2.5f, 0};
    const PlannedMove alone = Plan({}, player);
    const PlannedMove unseen = Plan({Thing(9, {-6.5f, 0}, {1, 1}, {4, 0})}, player);
    EXPECT_EQ(unseen.direction.x, alone.direction.x);
    EXPECT_EQ(unseen.direction.y, alone.direction.y);
    EXPECT_EQ(unseen.pace, alone.pace);
    EXPECT_LT(unseen.hitIn, 0);
    // Once its front shows at the side, the player is out of its way.
    const PlannedMove seen = Plan({Thing(9, {-5.5f, 0}, {1, 1}, {4, 0})}, player);
    EXPECT_LT(seen.hitIn, 0);
    EXPECT_GT(std::fabs(seen.direction.y), 0.5f);
}

}  // namespace
}  // namespace devour
