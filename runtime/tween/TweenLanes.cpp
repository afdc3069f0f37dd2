#include "runtime/tween/TweenLanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>

#include "runtime/tween/TweenPath.h"

namespace devour {

namespace {

// The clock's step this pass (the numbers WithinPlay gives): the linear progress `t`; false
// when the full step must handle it.
[[gnu::always_inline]] inline bool Advance(TweenClock& c, float gameSeconds, float realSeconds,
                                           float& t, bool& crossed) {
    const float next = c.elapsed + (c.realTime ? realSeconds : gameSeconds);
    const float local = next - c.delay;
    crossed = false;
    if (!(local >= c.first && local < c.end)) {
        if (!(local >= c.end) || !TweenLanes::NextPlay(c, local)) return false;
        crossed = true;
    }
    float position = local - c.start;
    if (c.backwards) position = c.duration - position;
    t = position / c.duration;
    c.elapsed = next;
    return true;
}

// Eased progress as the full step works it out (Linear is t itself), by an ease fixed at compile
// time for the inline curves ...
template <Ease kEase>
struct Curve {
    float operator()(float t) const { return kEase == Ease::Linear ? t : EvaluateEase(kEase, t); }
};
// ... or at run time for the rest.
struct AnyCurve {
    Ease ease;
    float operator()(float t) const { return EvaluateEase(ease, t); }
};

template <class Fn>
void WithCurve(Ease ease, Fn&& fn) {
    switch (ease) {
        case Ease::Linear:
            return fn(Curve<Ease::Linear>{});
        case Ease::InQuad:
            return fn(Curve<Ease::InQuad>{});
        case Ease::Default:
        case Ease::OutQuad:
            return fn(Curve<Ease::OutQuad>{});
        case Ease::InOutQuad:
            return fn(Curve<Ease::InOutQuad>{});
        case Ease::InCubic:
            return fn(Curve<Ease::InCubic>{});
        case Ease::OutCubic:
            return fn(Curve<Ease::OutCubic>{});
        case Ease::InOutCubic:
            return fn(Curve<Ease::InOutCubic>{});
        case Ease::InSine:
            return fn(Curve<Ease::InSine>{});
        case Ease::OutSine:
            return fn(Curve<Ease::OutSine>{});
        case Ease::InOutSine:
            return fn(Curve<Ease::InOutSine>{});
        default:
            return fn(AnyCurve{ease});
    }
}

// std::nextafter towards 0 and towards infinity, without a library call for a positive float
// (the only kind the walk below meets): positive floats order like their bits.
float TowardZero(float x) {
    return x > 0 ? std::bit_cast<float>(std::bit_cast<uint32_t>(x) - 1) : std::nextafter(x, 0.0f);
}
float TowardInfinity(float x) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return x > 0 && x < kInfinity ? std::bit_cast<float>(std::bit_cast<uint32_t>(x) + 1)
                                  : std::nextafter(x, kInfinity);
}

// The least time (since the delay) whose play, as WithinPlay counts plays, is `play` or later:
// near play x duration, found by walking the floats there. False when the walk fails.
bool FirstOfPlay(int play, float duration, float& first) {
    if (play <= 0) {
        first = 0;
        return true;
    }
    auto playOf = [duration](float x) { return std::floor(x / duration); };
    const auto p = static_cast<float>(play);
    float x = p * duration;
    int steps = 0;
    while (playOf(x) >= p) {  // below the boundary first ...
        if (++steps > 64) return false;
        x = TowardZero(x);
    }
    while (playOf(x) < p) {  // ... then the first float past it
        if (++steps > 192) return false;
        x = TowardInfinity(x);
    }
    first = x;
    return true;
}

template <class E, class C>
void ComputeValues(E* first, E* last, std::vector<TweenStep>& steps, float game, float real,
                   uint32_t pass, C curve) {
    constexpr int n = static_cast<int>(sizeof(E::from) / sizeof(float));
    for (E* e = first; e != last; ++e) {
        float t;
        bool crossed;
        if (!e->clock.valid || !Advance(e->clock, game, real, t, crossed)) continue;
        const float k = curve(t);
        TweenStep& step = steps[e->clock.record];
        for (int i = 0; i < n; ++i) step.value[i] = e->from[i] + (e->to[i] - e->from[i]) * k;
        step.elapsed = e->clock.elapsed;
        step.crossed = crossed;
        if (crossed) step.play = e->clock.play;
        step.pass = pass;
    }
}

template <class E, class C>
void ComputePoints(E* first, E* last, std::vector<TweenStep>& steps, float game, float real,
                   uint32_t pass, C curve) {
    for (E* e = first; e != last; ++e) {
        float t;
        bool crossed;
        if (!e->clock.valid || !e->path || e->path->empty() ||
            !Advance(e->clock, game, real, t, crossed))
            continue;
        const Vector3 p = e->path->At(curve(t));
        TweenStep& step = steps[e->clock.record];
        step.value[0] = p.x;
        step.value[1] = p.y;
        step.value[2] = p.z;
        step.elapsed = e->clock.elapsed;
        step.crossed = crossed;
        if (crossed) step.play = e->clock.play;
        step.pass = pass;
    }
}

}  // namespace

void TweenLanes::SetPlay(TweenClock& c, int loops, int completedLoops, bool yoyo) {
    c.loops = loops;
    c.play = completedLoops;
    c.yoyo = yoyo;
    c.start = static_cast<float>(completedLoops) * c.duration;
    c.backwards = yoyo && completedLoops % 2 == 1;
    if (!(c.duration > 0) || completedLoops < 0 ||
        !FirstOfPlay(completedLoops, c.duration, c.first) ||
        !FirstOfPlay(completedLoops + 1, c.duration, c.end)) {
        c.first = c.end = 0;  // never inside: every step is a full one
        c.next = std::numeric_limits<float>::infinity();
        return;
    }
    c.next = c.end;
    if (loops >= 0) c.end = std::min(c.end, c.duration * static_cast<float>(loops));
}

// The bounds the full step would copy after ending this play, so the next play's values come
// out the same either way.
bool TweenLanes::NextPlay(TweenClock& c, float local) {
    if ((c.loops >= 0 && c.play + 1 >= c.loops) || !(local >= c.next)) return false;
    const int play = c.play + 1;
    float after;
    if (!FirstOfPlay(play + 1, c.duration, after)) return false;
    const float end =
        c.loops >= 0 ? std::min(after, c.duration * static_cast<float>(c.loops)) : after;
    if (!(local < end)) return false;
    c.play = play;
    c.start = static_cast<float>(play) * c.duration;
    c.backwards = c.yoyo && play % 2 == 1;
    c.first = c.next;
    c.end = end;
    c.next = after;
    return true;
}

void TweenLanes::Reserve(size_t entries) {
    scalar_.entries.reserve(entries);
    vector_.entries.reserve(entries);
    color_.entries.reserve(entries);
    path_.entries.reserve(entries);
    Cover(entries);
}

template <class E>
void TweenLanes::Move(Lane<E>& lane, uint32_t from, uint32_t to) {
    lane.entries[to] = lane.entries[from];
    steps_[lane.entries[to].clock.record].slot = to;
}

// The new entry goes at the end of its ease's entries: each later ease's first entry moves to
// that ease's end to make room.
template <class E>
void TweenLanes::AddTo(Lane<E>& lane, uint32_t record, Ease ease) {
    const int g = static_cast<int>(ease);
    auto hole = static_cast<uint32_t>(lane.entries.size());
    lane.entries.emplace_back();
    for (int h = kEases - 1; h > g; --h) {
        if (lane.begin[h] != lane.begin[h + 1]) Move(lane, lane.begin[h], hole);
        hole = lane.begin[h];
        ++lane.begin[h + 1];
    }
    ++lane.begin[g + 1];
    lane.entries[hole] = E{};
    lane.entries[hole].clock.record = record;
    TweenStep& step = steps_[record];
    step.slot = hole;
    step.ease = ease;
}

// The last entry of its ease takes the removed one's place, then each later ease's last entry
// moves to the hole left at its start.
template <class E>
void TweenLanes::RemoveFrom(Lane<E>& lane, uint32_t record) {
    const TweenStep& step = steps_[record];
    const int g = static_cast<int>(step.ease);
    uint32_t hole = step.slot;
    if (hole >= lane.entries.size() || lane.entries[hole].clock.record != record) return;
    for (int h = g; h < kEases; ++h) {
        const uint32_t last = lane.begin[h + 1] - 1;  // an empty ease's is the hole itself
        if (last != hole) Move(lane, last, hole);
        hole = last;
        --lane.begin[h + 1];
    }
    lane.entries.pop_back();
}

void TweenLanes::Add(TweenLane lane, uint32_t record, Ease ease) {
    switch (lane) {
        case TweenLane::Scalar:
            return AddTo(scalar_, record, ease);
        case TweenLane::Vector:
            return AddTo(vector_, record, ease);
        case TweenLane::Color:
            return AddTo(color_, record, ease);
        case TweenLane::Path:
            return AddTo(path_, record, ease);
        case TweenLane::None:
            break;
    }
}

void TweenLanes::Remove(TweenLane lane, uint32_t record) {
    switch (lane) {
        case TweenLane::Scalar:
            return RemoveFrom(scalar_, record);
        case TweenLane::Vector:
            return RemoveFrom(vector_, record);
        case TweenLane::Color:
            return RemoveFrom(color_, record);
        case TweenLane::Path:
            return RemoveFrom(path_, record);
        case TweenLane::None:
            break;
    }
}

TweenClock& TweenLanes::Clock(TweenLane lane, uint32_t record) {
    const uint32_t slot = steps_[record].slot;
    switch (lane) {
        case TweenLane::Scalar:
            return scalar_.entries[slot].clock;
        case TweenLane::Vector:
            return vector_.entries[slot].clock;
        case TweenLane::Color:
            return color_.entries[slot].clock;
        case TweenLane::Path:
        case TweenLane::None:
            break;
    }
    return path_.entries[slot].clock;
}

float* TweenLanes::From(TweenLane lane, uint32_t record) {
    const uint32_t slot = steps_[record].slot;
    switch (lane) {
        case TweenLane::Scalar:
            return scalar_.entries[slot].from;
        case TweenLane::Vector:
            return vector_.entries[slot].from;
        case TweenLane::Color:
            return color_.entries[slot].from;
        case TweenLane::Path:
        case TweenLane::None:
            break;
    }
    return nullptr;
}

float* TweenLanes::To(TweenLane lane, uint32_t record) {
    const uint32_t slot = steps_[record].slot;
    switch (lane) {
        case TweenLane::Scalar:
            return scalar_.entries[slot].to;
        case TweenLane::Vector:
            return vector_.entries[slot].to;
        case TweenLane::Color:
            return color_.entries[slot].to;
        case TweenLane::Path:
        case TweenLane::None:
            break;
    }
    return nullptr;
}

void TweenLanes::Compute(float game, float real, Ease defaultEase, uint32_t pass) {
    auto lane = [&](auto& l) {
        for (int g = 0; g < kEases; ++g) {
            if (l.begin[g] == l.begin[g + 1]) continue;
            auto* first = l.entries.data() + l.begin[g];
            auto* last = l.entries.data() + l.begin[g + 1];
            const auto ease = static_cast<Ease>(g);
            WithCurve(ease == Ease::Default ? defaultEase : ease, [&](auto curve) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*first)>, PathEntry>)
                    ComputePoints(first, last, steps_, game, real, pass, curve);
                else
                    ComputeValues(first, last, steps_, game, real, pass, curve);
            });
        }
    };
    lane(scalar_);
    lane(vector_);
    lane(color_);
    lane(path_);
}

}  // namespace devour
