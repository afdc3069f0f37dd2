#include "bot/PathPlanner.h"

#include <algorithm>
#include <cmath>

namespace devour {

namespace {

// A heart lost now weighs this much; one at the end of the look-ahead half as much.
constexpr float kHitCost = 1000;
// Steps a move is played forward in; a step's contact is found by a swept test, so a quick
// move cannot step over a monster between two steps.
constexpr int kSteps = 8;

// The first share of the step [0, 1] at which a point moving from `from` by `move` enters the
// box of half size `extent` around the origin, or below 0 when it stays out.
float Entry(Vector2 from, Vector2 move, Vector2 extent) {
    float enter = 0, leave = 1;
    const float f[2] = {from.x, from.y}, m[2] = {move.x, move.y}, e[2] = {extent.x, extent.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(m[axis]) < 1e-6f) {
            if (std::fabs(f[axis]) >= e[axis]) return -1;
            continue;
        }
        float a = (-e[axis] - f[axis]) / m[axis], b = (e[axis] - f[axis]) / m[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return -1;
    }
    return enter;
}

// Gap between two boxes: above 0 apart, below 0 overlapping.
float Gap(Vector2 a, Vector2 b, Vector2 extent) {
    return std::max(std::fabs(a.x - b.x) - extent.x, std::fabs(a.y - b.y) - extent.y);
}

}  // namespace

PlanView PlanView::Of(const ArenaView& arena) {
    return {arena.player(),
            arena.monsters(),
            arena.apples(),
            arena.viewCentre(),
            {arena.screenSize().x / arena.pixelsPerUnit() * 0.5f, arena.viewHalfHeight()}};
}

PlannedMove PathPlanner::Choose(const PlanView& view, const PlanSettings& s) {
    const SeenThing& me = view.player;
    me_ = me.position;
    half_ = me.halfSize;
    viewHalfHeight_ = view.halfSize.y;
    centre_ = view.centre;
    sideEdge_ = view.halfSize.x;
    // The game keeps the player's box a little inside the view, more at the top (its head):
    // a guess on the safe side until the edge has been felt.
    auto edge = [](float felt, float guess) { return std::fabs(felt) < 1e8f ? felt : guess; };
    low_ = {edge(s.low.x, centre_.x - sideEdge_ + half_.x + 0.12f * sideEdge_),
            edge(s.low.y, centre_.y - viewHalfHeight_ + half_.y + 0.05f * viewHalfHeight_)};
    high_ = {edge(s.high.x, centre_.x + sideEdge_ - half_.x - 0.12f * sideEdge_),
             edge(s.high.y, centre_.y + viewHalfHeight_ - half_.y - 0.1f * viewHalfHeight_)};
    high_ = {std::max(low_.x, high_.x), std::max(low_.y, high_.y)};
    // Only what shows on the screen counts: a monster still beyond the side is unseen.
    auto onScreen = [this](const SeenThing& t) {
        return std::fabs(t.position.x - centre_.x) < sideEdge_ + t.halfSize.x &&
               std::fabs(t.position.y - centre_.y) < viewHalfHeight_ + t.halfSize.y;
    };
    threats_.clear();
    prey_.clear();
    for (const SeenThing& m : view.monsters) {
        if (!onScreen(m)) continue;
        Mover mover{m.position, m.velocity, m.halfSize, 0};
        if (m.level > me.level) {
            threats_.push_back(mover);
        } else {
            const float level = static_cast<float>(std::max(m.level, 1));
            mover.worth = level * std::sqrt(level);
            prey_.push_back(mover);
        }
    }
    for (const SeenThing& a : view.apples)
        if (onScreen(a)) prey_.push_back({a.position, a.velocity, a.halfSize, s.appleWorth});

    PlannedMove best;
    best.direction = {};
    best.pace = 0;
    // The most any move can gain: every prey eaten, and the pull of the best.
    bestGain_ = 0;
    float bestWorth = 0;
    for (const Mover& m : prey_) {
        bestGain_ += m.worth;
        bestWorth = std::max(bestWorth, m.worth);
    }
    bestGain_ += 0.5f * bestWorth;
    best.score = Score({}, 0, s, best.hitIn, -1e30f);
    const float stillHitIn = best.hitIn;
    const int n = std::max(s.directions, 4);
    for (int pace = 0; pace < 2; ++pace) {
        const float share = pace == 0 ? 1.0f : 0.5f;
        for (int i = 0; i < n; ++i) {
            const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f * pace) / n;
            const Vector2 d{std::cos(angle), std::sin(angle)};
            float hitIn = -1;
            const float score = Score(d, share, s, hitIn, best.score);
            if (score > best.score) best = {d, share, hitIn, -1, score};
        }
    }
    best.stillHitIn = stillHitIn;
    return best;
}

float PathPlanner::Score(Vector2 direction, float pace, const PlanSettings& s, float& hitIn,
                         float floor) {
    const float h = viewHalfHeight_;
    const float dt = s.horizon / kSteps;
    const Vector2 step{direction.x * pace * s.speed * dt, direction.y * pace * s.speed * dt};
    const float near = 0.6f * h;        // closer than this to a bigger monster is uncomfortable
    const float sideBerth = 0.12f * h;  // kept between the box and a side of the view
    eaten_.assign(prey_.size(), 0);
    hitIn = -1;
    float risk = 0, gain = 0;
    // One straight piece of the move, from `a` to `b` over `span` seconds from `t0`.
    auto piece = [&](Vector2 a, Vector2 b, float t0, float span) {
        if (span <= 0) return;
        const Vector2 moved{b.x - a.x, b.y - a.y};
        const float weight = 1 - 0.5f * (t0 + span) / s.horizon;
        const float share = span / dt;  // of a whole step, for the costs by time
        for (const Mover& m : threats_) {
            const Vector2 at{m.position.x + m.velocity.x * t0, m.position.y + m.velocity.y * t0};
            const Vector2 extent{m.halfSize.x + half_.x, m.halfSize.y + half_.y};
            const Vector2 from{a.x - at.x, a.y - at.y};
            const Vector2 relative{moved.x - m.velocity.x * span, moved.y - m.velocity.y * span};
            const Vector2 berth{extent.x + s.margin, extent.y + s.margin};
            // Both ends of the piece on one side of the berth: neither box is entered.
            const Vector2 to{from.x + relative.x, from.y + relative.y};
            const bool apart = (from.x >= berth.x && to.x >= berth.x) ||
                               (from.x <= -berth.x && to.x <= -berth.x) ||
                               (from.y >= berth.y && to.y >= berth.y) ||
                               (from.y <= -berth.y && to.y <= -berth.y);
            // A hit costs a heart, then the player cannot be hurt for longer than the look-ahead:
            // only the first counts.
            if (hitIn < 0 && !apart) {
                const float enter = Entry(from, relative, extent);
                if (enter >= 0) {
                    hitIn = t0 + enter * span;
                    risk += kHitCost * (1 - 0.5f * hitIn / s.horizon);
                }
            }
            // Inside the berth the player keeps, and near it, costs by how deep and how long.
            const Vector2 later{at.x + m.velocity.x * span, at.y + m.velocity.y * span};
            const float gap = Gap(b, later, extent);
            if (!apart && Entry(from, relative, berth) >= 0)
                risk +=
                    20 * weight * share * (1 - std::min(gap, s.margin) / (2 * s.margin)) / kSteps;
            if (gap < near + s.margin) {
                const float closeness = 1 - std::max(gap, 0.0f) / (near + s.margin);
                risk += 3 * closeness * closeness * weight * share / kSteps;
            }
        }
        // Monsters walk in from beyond the sides unseen: a box that reaches out there, or
        // close to it, meets them before they show.
        const float reach = std::fabs(b.x - centre_.x) + half_.x - (sideEdge_ - sideBerth);
        if (reach > 0) risk += 40 * weight * share * reach / sideBerth;
        for (size_t j = 0; j < prey_.size(); ++j) {
            if (eaten_[j]) continue;
            const Mover& m = prey_[j];
            const Vector2 at{m.position.x + m.velocity.x * t0, m.position.y + m.velocity.y * t0};
            const Vector2 extent{m.halfSize.x + half_.x, m.halfSize.y + half_.y};
            const Vector2 from{a.x - at.x, a.y - at.y};
            const Vector2 relative{moved.x - m.velocity.x * span, moved.y - m.velocity.y * span};
            const Vector2 to{from.x + relative.x, from.y + relative.y};
            if ((from.x > extent.x && to.x > extent.x) ||
                (from.x < -extent.x && to.x < -extent.x) ||
                (from.y > extent.y && to.y > extent.y) || (from.y < -extent.y && to.y < -extent.y))
                continue;
            if (Entry(from, relative, extent) >= 0) {
                eaten_[j] = 1;
                gain += m.worth * weight;
            }
        }
    };
    Vector2 p = me_;
    for (int k = 0; k < kSteps; ++k) {
        const float t0 = static_cast<float>(k) * dt;
        // A step that meets an edge is two pieces: up to the edge, then along it.
        float f = 1;
        if (step.x > 0 && p.x + step.x > high_.x) f = std::min(f, (high_.x - p.x) / step.x);
        if (step.x < 0 && p.x + step.x < low_.x) f = std::min(f, (low_.x - p.x) / step.x);
        if (step.y > 0 && p.y + step.y > high_.y) f = std::min(f, (high_.y - p.y) / step.y);
        if (step.y < 0 && p.y + step.y < low_.y) f = std::min(f, (low_.y - p.y) / step.y);
        f = std::clamp(f, 0.0f, 1.0f);
        const Vector2 edge{p.x + step.x * f, p.y + step.y * f};
        const Vector2 next{std::clamp(p.x + step.x, low_.x, high_.x),
                           std::clamp(p.y + step.y, low_.y, high_.y)};
        piece(p, edge, t0, f * dt);
        piece(edge, next, t0 + f * dt, (1 - f) * dt);
        p = next;
        // Costs only grow: a move that can no longer beat the best so far is dropped.
        if (bestGain_ - risk < floor) return bestGain_ - risk;
    }

    // At the end: a bigger monster whose lane the move ends in, walking toward it, is a hit to
    // come unless the player moves again; the sooner, the worse.
    const float T = s.horizon;
    for (const Mover& m : threats_) {
        const Vector2 at{m.position.x + m.velocity.x * T, m.position.y + m.velocity.y * T};
        if (std::fabs(p.y - at.y) >= m.halfSize.y + half_.y + s.margin) continue;
        const float dx = p.x - at.x;
        const float closing = dx > 0 ? m.velocity.x : -m.velocity.x;
        const float gapX = std::fabs(dx) - (m.halfSize.x + half_.x + s.margin);
        if (closing <= 0 || gapX < 0) continue;
        risk += 10 * std::max(0.0f, 1 - gapX / closing / (2 * T));
    }
    // The best prey left, the nearer the better, unless a bigger monster will be on it.
    float pull = 0;
    for (size_t j = 0; j < prey_.size(); ++j) {
        if (eaten_[j]) continue;
        const Mover& m = prey_[j];
        const Vector2 at{m.position.x + m.velocity.x * T, m.position.y + m.velocity.y * T};
        bool guarded = false;
        for (const Mover& t : threats_) {
            const Vector2 tat{t.position.x + t.velocity.x * T, t.position.y + t.velocity.y * T};
            if (Gap(at, tat,
                    {t.halfSize.x + half_.x + s.margin, t.halfSize.y + half_.y + s.margin}) <
                0.3f * h) {
                guarded = true;
                break;
            }
        }
        if (guarded) continue;
        const float d = std::sqrt((at.x - p.x) * (at.x - p.x) + (at.y - p.y) * (at.y - p.y));
        pull = std::max(pull, m.worth * 0.5f * (0.3f * h) / (d + 0.3f * h));
    }
    // Monsters come in unseen from the sides, and at the top or bottom a lane has one way out.
    const float ex = std::fabs(p.x - centre_.x) / std::max(sideEdge_, 1e-3f);
    const float ey = std::fabs(p.y - centre_.y) / std::max(h, 1e-3f);
    if (ex > 0.6f) risk += 6 * (ex - 0.6f) / 0.4f;
    if (ey > 0.75f) risk += 2 * (ey - 0.75f) / 0.25f;
    return gain + pull - risk;
}

}  // namespace devour
