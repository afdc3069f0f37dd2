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
// Closer than this share of half the view's height to a bigger monster is uncomfortable.
constexpr float kNear = 0.6f;

// The first share of the step [0, 1] at which a point moving from `from` by `move` enters the
// box of half size `extent` around the origin, or below 0 when it stays out. Inlined: the
// look-ahead asks it a few times for every monster near every piece of every move.
[[gnu::always_inline]] inline float Entry(Vector2 from, Vector2 move, Vector2 extent) {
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
    // Each as it moves over the look-ahead: where it ends, and the zone a path must enter to
    // be touched by it. Every cost of a bigger monster needs a gap under `near` plus the margin
    // (see Score) and eating needs the boxes to touch, all along the box its centre stays in;
    // the slack is for rounding, so that leaving one out never changes a score.
    const float T = s.horizon;
    const float slack = 1e-3f * (viewHalfHeight_ + 1);
    auto add = [this, T, slack, margin = s.margin](std::vector<Mover>& list, const SeenThing& t,
                                                   float worth, float reach) {
        Mover& m = list.emplace_back();
        m.position = t.position;
        m.velocity = t.velocity;
        m.halfSize = t.halfSize;
        m.worth = worth;
        m.end = {m.position.x + m.velocity.x * T, m.position.y + m.velocity.y * T};
        m.extent = {m.halfSize.x + half_.x, m.halfSize.y + half_.y};
        m.berth = {m.extent.x + margin, m.extent.y + margin};
        const Vector2 r{m.halfSize.x + half_.x + reach + slack,
                        m.halfSize.y + half_.y + reach + slack};
        m.zoneLow = {std::min(m.position.x, m.end.x) - r.x, std::min(m.position.y, m.end.y) - r.y};
        m.zoneHigh = {std::max(m.position.x, m.end.x) + r.x, std::max(m.position.y, m.end.y) + r.y};
    };
    const float threatReach = kNear * viewHalfHeight_ + s.margin;
    threats_.clear();
    prey_.clear();
    for (const SeenThing& m : view.monsters) {
        if (!onScreen(m)) continue;
        if (m.level > me.level) {
            add(threats_, m, 0, threatReach);
        } else {
            const float level = static_cast<float>(std::max(m.level, 1));
            add(prey_, m, level * std::sqrt(level), 0);
        }
    }
    for (const SeenThing& a : view.apples)
        if (onScreen(a)) add(prey_, a, s.appleWorth, 0);
    // Prey a bigger monster will lie on pulls no move: that depends on no move, so it is known
    // once for all of them.
    pullCap_ = 0;
    for (Mover& m : prey_) {
        m.guarded = false;
        for (const Mover& t : threats_) {
            if (Gap(m.end, t.end,
                    {t.halfSize.x + half_.x + s.margin, t.halfSize.y + half_.y + s.margin}) <
                0.3f * viewHalfHeight_) {
                m.guarded = true;
                break;
            }
        }
        if (!m.guarded) pullCap_ = std::max(pullCap_, 0.5f * m.worth);
    }

    PlannedMove best;
    best.direction = {};
    best.pace = 0;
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
    const float near = kNear * h;
    const float sideBerth = 0.12f * h;  // kept between the box and a side of the view

    // The box the path stays in: each step is clamped to the edges, so the path runs from the
    // start to the start's clamp, then along the move from there, clamped.
    const Vector2 start{std::clamp(me_.x, low_.x, high_.x), std::clamp(me_.y, low_.y, high_.y)};
    const Vector2 end{std::clamp(start.x + kSteps * step.x, low_.x, high_.x),
                      std::clamp(start.y + kSteps * step.y, low_.y, high_.y)};
    const Vector2 pathLow{std::min({me_.x, start.x, end.x}), std::min({me_.y, start.y, end.y})};
    const Vector2 pathHigh{std::max({me_.x, start.x, end.x}), std::max({me_.y, start.y, end.y})};
    // What stays out of a mover's zone (see Choose) cannot cost or gain on this path.
    auto meets = [](const Mover& m, Vector2 low, Vector2 high) {
        return m.zoneLow.x < high.x && low.x < m.zoneHigh.x && m.zoneLow.y < high.y &&
               low.y < m.zoneHigh.y;
    };
    nearThreats_.clear();
    for (size_t i = 0; i < threats_.size(); ++i)
        if (meets(threats_[i], pathLow, pathHigh)) nearThreats_.push_back(static_cast<int>(i));
    reachablePrey_.clear();
    float open = 0;  // the worth of the prey still to be eaten on the way
    for (size_t j = 0; j < prey_.size(); ++j)
        if (meets(prey_[j], pathLow, pathHigh)) {
            reachablePrey_.push_back(static_cast<int>(j));
            open += prey_[j].worth;
        }
    // Rounding in the sums of gains, so that the bound below is never under a true score.
    const float tolerance = 1e-4f * (open + pullCap_ + 1);

    eaten_.assign(prey_.size(), 0);
    hitIn = -1;
    float risk = 0, gain = 0;
    // One straight piece of the move, from `a` to `b` over `span` seconds from `t0`.
    auto play = [&](Vector2 a, Vector2 b, float t0, float span) {
        if (span <= 0) return;
        const Vector2 moved{b.x - a.x, b.y - a.y};
        const float weight = 1 - 0.5f * (t0 + span) / s.horizon;
        const float share = span / dt;  // of a whole step, for the costs by time
        // What is near the move but not near this piece of it is passed over cheaply.
        const Vector2 low{std::min(a.x, b.x), std::min(a.y, b.y)};
        const Vector2 high{std::max(a.x, b.x), std::max(a.y, b.y)};
        for (const int i : nearThreats_) {
            const Mover& m = threats_[static_cast<size_t>(i)];
            if (!meets(m, low, high)) continue;
            const Vector2 at{m.position.x + m.velocity.x * t0, m.position.y + m.velocity.y * t0};
            const Vector2 extent = m.extent, berth = m.berth;
            const Vector2 from{a.x - at.x, a.y - at.y};
            const Vector2 relative{moved.x - m.velocity.x * span, moved.y - m.velocity.y * span};
            // Both ends of the piece on one side of the berth: neither box is entered.
            const Vector2 to{from.x + relative.x, from.y + relative.y};
            const bool apart =
                (std::min(from.x, to.x) >= berth.x) || (std::max(from.x, to.x) <= -berth.x) ||
                (std::min(from.y, to.y) >= berth.y) || (std::max(from.y, to.y) <= -berth.y);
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
        for (const int jj : reachablePrey_) {
            const size_t j = static_cast<size_t>(jj);
            const Mover& m = prey_[j];
            if (eaten_[j] || !meets(m, low, high)) continue;
            const Vector2 at{m.position.x + m.velocity.x * t0, m.position.y + m.velocity.y * t0};
            const Vector2 extent = m.extent;
            const Vector2 from{a.x - at.x, a.y - at.y};
            const Vector2 relative{moved.x - m.velocity.x * span, moved.y - m.velocity.y * span};
            const Vector2 to{from.x + relative.x, from.y + relative.y};
            if ((std::min(from.x, to.x) > extent.x) || (std::max(from.x, to.x) < -extent.x) ||
                (std::min(from.y, to.y) > extent.y) || (std::max(from.y, to.y) < -extent.y))
                continue;
            if (Entry(from, relative, extent) >= 0) {
                eaten_[j] = 1;
                gain += m.worth * weight;
                open -= m.worth;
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
        play(p, edge, t0, f * dt);
        if (f < 1) play(edge, next, t0 + f * dt, (1 - f) * dt);  // else nothing is left of it
        p = next;
        // Costs only grow, and gains are bounded by the prey still in reach and the best pull:
        // a move that can no longer beat the best so far is dropped.
        const float bound = gain + std::max(open, 0.0f) + pullCap_ + tolerance;
        if (bound - risk < floor) return bound - risk;
    }

    // At the end: a bigger monster whose lane the move ends in, walking toward it, is a hit to
    // come unless the player moves again; the sooner, the worse.
    const float T = s.horizon;
    for (const Mover& m : threats_) {
        const Vector2 at = m.end;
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
        const Mover& m = prey_[j];
        if (eaten_[j] || m.guarded) continue;
        const Vector2 at = m.end;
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
