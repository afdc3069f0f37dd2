#pragma once
// Where the bot's finger goes next: a look-ahead over a fan of straight moves. Each move is
// played forward for a short while against where every monster it can see will be (they walk
// straight across the screen, so their paths are known from two looks); a move that runs into a
// bigger monster, or ends in its path or close to it, costs; one that eats on the way, or ends
// near prey, gains. The best move wins.
//
//   PathPlanner planner;
//   const PlannedMove move = planner.Choose(PlanView::Of(arena), settings);
//   finger toward move.direction at move.pace of the finger's speed
#include <span>
#include <vector>

#include "bot/ArenaView.h"

namespace devour {

// What the planner looks at: the player, the monsters and apples, and the view.
struct PlanView {
    SeenThing player;
    std::span<const SeenThing> monsters, apples;
    Vector2 centre;
    Vector2 halfSize{1, 1};  // of the view, world units

    static PlanView Of(const ArenaView& arena);
};

struct PlanSettings {
    float speed = 1;      // world units per second at full pace
    float horizon = 1;    // seconds looked ahead
    float margin = 0.1f;  // extra gap kept from bigger monsters, world units
    int directions = 16;  // moves tried: this many directions at full and at half pace
    float appleWorth = 1;
    // Where the player's box has been felt to stop (the screen's edges as the game keeps them);
    // beyond 1e8 either way: not felt yet, a guess is used.
    Vector2 low{-1e9f, -1e9f}, high{1e9f, 1e9f};
};

struct PlannedMove {
    Vector2 direction;  // unit vector, or zero to stand still
    float pace = 1;     // share of the finger's speed
    // Seconds until the best move still runs into a bigger monster, or below 0: it does not.
    float hitIn = -1;
    float stillHitIn = -1;  // the same for standing still
    float score = 0;
};

class PathPlanner {
  public:
    PlannedMove Choose(const PlanView& view, const PlanSettings& settings);

  private:
    struct Mover {
        Vector2 position, velocity, halfSize;
        float worth = 0;            // prey only
        Vector2 end;                // where it is at the end of the look-ahead
        Vector2 extent;             // its half size and the player's: the boxes touch within
        Vector2 berth;              // the extent and the margin kept from bigger monsters
        Vector2 zoneLow, zoneHigh;  // a path that stays out of this box does not meet it
        bool guarded = false;       // prey a bigger monster will lie on at the end
    };
    // Plays one move forward; `hitIn` as in PlannedMove. A move sure to score below `floor` is
    // left early, with a score below it.
    float Score(Vector2 direction, float pace, const PlanSettings& s, float& hitIn, float floor);

    // Scratch of one choice, kept to spare allocations in steady play.
    std::vector<Mover> threats_, prey_;
    std::vector<char> eaten_;
    // Of one move: the bigger monsters that come near enough to its path to cost, and the prey
    // it can reach (indices into threats_ and prey_, in their order).
    std::vector<int> nearThreats_, reachablePrey_;
    Vector2 me_, half_, low_, high_;
    float pullCap_ = 0;  // the most the pull of the best prey left can add
    float viewHalfHeight_ = 1;
    float sideEdge_ = 1;  // half the view's width
    Vector2 centre_;
};

}  // namespace devour
