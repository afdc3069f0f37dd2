#include "runtime/tween/TweenLanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "runtime/tween/TweenPath.h"

namespace devour {

namespace {

// Eased progress as the full step works it out (Linear is t itself), by an ease fixed at compile
// time for the inline curves ...
template <Ease kEase_>
struct Curve {
    static constexpr Ease kEase = kEase_;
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

// Four floats (or 32-bit masks) at once, in the compilers' own vector types: the same IEEE
// arithmetic per element as scalar code, so the values stay those of the full step.
using Floats4 = float __attribute__((vector_size(16)));
using Masks4 = int32_t __attribute__((vector_size(16)));

template <class V, class T>
V Load4(const T* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V, class T>
void Store4(T* p, V v) {
    std::memcpy(p, &v, sizeof v);
}
Floats4 Select(Masks4 m, Floats4 a, Floats4 b) {
    return reinterpret_cast<Floats4>((reinterpret_cast<Masks4>(a) & m) |
                                     (reinterpret_cast<Masks4>(b) & ~m));
}

// Every clock of a lane one step on: the linear progress each would have, and whether that is
// still inside its play (its time moved on only then). The arithmetic is the full step's, in its
// order, four entries at a time.
void StepClocks(size_t n, const uint32_t* __restrict flags, float* __restrict elapsed,
                const float* __restrict delay, const float* __restrict first,
                const float* __restrict end, const float* __restrict start,
                const float* __restrict duration, float* __restrict progress,
                uint32_t* __restrict inside, float game, float real, uint32_t validFlag,
                uint32_t backwardsFlag, uint32_t realTimeFlag) {
    size_t i = 0;
    const Floats4 game4 = {game, game, game, game}, real4 = {real, real, real, real};
    const Masks4 none = {}, one = {1, 1, 1, 1};
    const auto bit = [](uint32_t b) {
        const auto v = static_cast<int32_t>(b);
        return Masks4{v, v, v, v};
    };
    const Masks4 valid4 = bit(validFlag), backwards4 = bit(backwardsFlag),
                 realTime4 = bit(realTimeFlag);
    for (; i + 4 <= n; i += 4) {
        const auto f = Load4<Masks4>(flags + i);
        const auto was = Load4<Floats4>(elapsed + i);
        const Floats4 next = Select((f & realTime4) != none, was + real4, was + game4);
        const Floats4 local = next - Load4<Floats4>(delay + i);
        const Masks4 in = ((f & valid4) != none) & (local >= Load4<Floats4>(first + i)) &
                          (local < Load4<Floats4>(end + i));
        const Floats4 position = local - Load4<Floats4>(start + i);
        const auto d = Load4<Floats4>(duration + i);
        Store4(progress + i, Select((f & backwards4) != none, d - position, position) / d);
        Store4(elapsed + i, Select(in, next, was));
        Store4(inside + i, in & one);
    }
    for (; i < n; ++i) {
        const uint32_t f = flags[i];
        const float next = elapsed[i] + ((f & realTimeFlag) ? real : game);
        const float local = next - delay[i];
        const bool in = (f & validFlag) && local >= first[i] && local < end[i];
        float position = local - start[i];
        if (f & backwardsFlag) position = duration[i] - position;
        progress[i] = position / duration[i];
        if (in) elapsed[i] = next;
        inside[i] = in ? 1u : 0u;
    }
}

// The eased progress of one ease's entries, in place (a linear ease keeps its own). The
// polynomial curves most tweens use go four at a time, with the scalar curve's clamp and
// operations in its order; the rest (library calls among them) one by one, for the entries
// inside their play only.
template <Ease kEase>
inline constexpr bool kFourAtOnce = kEase == Ease::InQuad || kEase == Ease::OutQuad ||
                                    kEase == Ease::InCubic || kEase == Ease::OutCubic;

template <Ease kEase>
Floats4 Curve4(Floats4 t) {
    const Floats4 zero = {}, one = {1, 1, 1, 1};
    t = Select(t < zero, zero, Select(t > one, one, t));
    if constexpr (kEase == Ease::InQuad) return t * t;
    if constexpr (kEase == Ease::OutQuad) return t * (one + one - t);
    if constexpr (kEase == Ease::InCubic) return t * t * t;
    const Floats4 u = t - one;  // OutCubic
    return u * u * u + one;
}

template <class C>
void EaseAll(float* __restrict progress, const uint32_t* __restrict inside, size_t n, C curve) {
    size_t i = 0;
    if constexpr (requires { C::kEase; }) {
        if constexpr (kFourAtOnce<C::kEase>)
            for (; i + 4 <= n; i += 4)
                Store4(progress + i, Curve4<C::kEase>(Load4<Floats4>(progress + i)));
    }
    for (; i < n; ++i)
        if (inside[i]) progress[i] = curve(progress[i]);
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
    auto room = [entries](auto& column) { column.reserve(entries); };
    scalar_.Columns(room);
    vector_.Columns(room);
    color_.Columns(room);
    path_.Columns(room);
    Cover(entries);
}

template <int N>
void TweenLanes::Move(Lane<N>& lane, uint32_t from, uint32_t to) {
    lane.Columns([from, to](auto& column) { column[to] = column[from]; });
    steps_[lane.record[to]].slot = to;
}

// The new entry goes at the end of its ease's entries: each later ease's first entry moves to
// that ease's end to make room.
template <int N>
void TweenLanes::AddTo(Lane<N>& lane, uint32_t record, Ease ease) {
    const int g = static_cast<int>(ease);
    auto hole = static_cast<uint32_t>(lane.size());
    lane.Columns([](auto& column) { column.emplace_back(); });
    for (int h = kEases - 1; h > g; --h) {
        if (lane.begin[h] != lane.begin[h + 1]) Move(lane, lane.begin[h], hole);
        hole = lane.begin[h];
        ++lane.begin[h + 1];
    }
    ++lane.begin[g + 1];
    lane.Columns([hole](auto& column) { column[hole] = {}; });
    lane.duration[hole] = 1;  // a stale entry divides by something all the same
    lane.record[hole] = record;
    TweenStep& step = steps_[record];
    step.slot = hole;
    step.ease = ease;
}

// The last entry of its ease takes the removed one's place, then each later ease's last entry
// moves to the hole left at its start.
template <int N>
void TweenLanes::RemoveFrom(Lane<N>& lane, uint32_t record) {
    const TweenStep& step = steps_[record];
    const int g = static_cast<int>(step.ease);
    uint32_t hole = step.slot;
    if (hole >= lane.size() || lane.record[hole] != record) return;
    for (int h = g; h < kEases; ++h) {
        const uint32_t last = lane.begin[h + 1] - 1;  // an empty ease's is the hole itself
        if (last != hole) Move(lane, last, hole);
        hole = last;
        --lane.begin[h + 1];
    }
    lane.Columns([](auto& column) { column.pop_back(); });
}

template <int N>
void TweenLanes::LoadInto(Lane<N>& lane, uint32_t slot, const TweenClock& c, const float* from,
                          const float* to, const TweenPath* path) {
    bool valid = true;
    if constexpr (N == 0) {
        lane.path[slot] = path;
        valid = path && !path->empty();
    } else {
        for (int k = 0; k < N; ++k) {
            lane.from[k][slot] = from[k];
            lane.span[k][slot] = to[k] - from[k];
        }
    }
    lane.flags[slot] =
        (valid ? kValid : 0) | (c.backwards ? kBackwards : 0) | (c.realTime ? kRealTime : 0);
    lane.elapsed[slot] = c.elapsed;
    lane.delay[slot] = c.delay;
    lane.first[slot] = c.first;
    lane.end[slot] = c.end;
    lane.start[slot] = c.start;
    lane.duration[slot] = c.duration;
    lane.turn[slot] = {c.loops, c.play, c.next, c.yoyo};
}

template <class Fn>
void TweenLanes::WithLane(TweenLane lane, Fn&& fn) {
    switch (lane) {
        case TweenLane::Scalar:
            return fn(scalar_);
        case TweenLane::Vector:
            return fn(vector_);
        case TweenLane::Color:
            return fn(color_);
        case TweenLane::Path:
            return fn(path_);
        case TweenLane::None:
            break;
    }
}

void TweenLanes::Add(TweenLane lane, uint32_t record, Ease ease) {
    WithLane(lane, [&](auto& l) { AddTo(l, record, ease); });
}

void TweenLanes::Remove(TweenLane lane, uint32_t record) {
    WithLane(lane, [&](auto& l) { RemoveFrom(l, record); });
}

void TweenLanes::Load(TweenLane lane, uint32_t record, const TweenClock& clock, const float* from,
                      const float* to, const TweenPath* path) {
    const uint32_t slot = steps_[record].slot;
    WithLane(lane, [&](auto& l) { LoadInto(l, slot, clock, from, to, path); });
}

void TweenLanes::Void(TweenLane lane, uint32_t record) {
    const uint32_t slot = steps_[record].slot;
    WithLane(lane, [&](auto& l) {
        if (slot < l.size()) l.flags[slot] &= ~kValid;
    });
}

// An entry's value this pass goes to its record's step.
template <int N>
[[gnu::always_inline]] inline void TweenLanes::Hand(Lane<N>& lane, uint32_t slot, float eased,
                                                    uint32_t pass, bool crossed) {
    TweenStep& step = steps_[lane.record[slot]];
    if constexpr (N == 0) {
        const Vector3 p = lane.path[slot]->At(eased);
        step.value[0] = p.x;
        step.value[1] = p.y;
        step.value[2] = p.z;
    } else {
        for (int k = 0; k < N; ++k) step.value[k] = lane.from[k][slot] + lane.span[k][slot] * eased;
    }
    step.elapsed = lane.elapsed[slot];
    step.crossed = crossed;
    if (crossed) step.play = lane.turn[slot].play;
    step.pass = pass;
}

// A valid entry that left its play this pass: if it went just inside the next one, it goes on
// there (the clock moved to the bounds the full step would copy); otherwise the full step takes it.
template <int N>
void TweenLanes::Cross(Lane<N>& lane, uint32_t slot, float game, float real, Ease defaultEase,
                       uint32_t pass) {
    const uint32_t f = lane.flags[slot];
    const float next = lane.elapsed[slot] + ((f & kRealTime) ? real : game);
    const float local = next - lane.delay[slot];
    if (!(local >= lane.end[slot])) return;
    const Turn& turn = lane.turn[slot];
    TweenClock c;
    c.backwards = (f & kBackwards) != 0;
    c.yoyo = turn.yoyo;
    c.loops = turn.loops;
    c.play = turn.play;
    c.duration = lane.duration[slot];
    c.first = lane.first[slot];
    c.end = lane.end[slot];
    c.start = lane.start[slot];
    c.next = turn.next;
    if (!NextPlay(c, local)) return;
    lane.flags[slot] = (f & ~kBackwards) | (c.backwards ? kBackwards : 0);
    lane.first[slot] = c.first;
    lane.end[slot] = c.end;
    lane.start[slot] = c.start;
    lane.turn[slot].play = c.play;
    lane.turn[slot].next = c.next;
    lane.elapsed[slot] = next;
    float position = local - c.start;
    if (c.backwards) position = c.duration - position;
    const float t = position / c.duration;
    Ease ease = steps_[lane.record[slot]].ease;
    if (ease == Ease::Default) ease = defaultEase;
    Hand(lane, slot, ease == Ease::Linear ? t : EvaluateEase(ease, t), pass, true);
}

template <int N>
void TweenLanes::Pass(Lane<N>& l, float game, float real, Ease defaultEase, uint32_t pass) {
    const size_t n = l.size();
    if (n == 0) return;
    StepClocks(n, l.flags.data(), l.elapsed.data(), l.delay.data(), l.first.data(), l.end.data(),
               l.start.data(), l.duration.data(), l.progress.data(), l.inside.data(), game, real,
               kValid, kBackwards, kRealTime);
    for (int g = 0; g < kEases; ++g) {
        if (l.begin[g] == l.begin[g + 1]) continue;
        const Ease ease =
            static_cast<Ease>(g) == Ease::Default ? defaultEase : static_cast<Ease>(g);
        if (ease == Ease::Linear) continue;
        WithCurve(ease, [&](auto curve) {
            EaseAll(l.progress.data() + l.begin[g], l.inside.data() + l.begin[g],
                    l.begin[g + 1] - l.begin[g], curve);
        });
    }
    // Raw columns: the steps written below cannot move them, and the compiler need not reload.
    const uint32_t* record = l.record.data();
    const uint32_t* inside = l.inside.data();
    const uint32_t* flags = l.flags.data();
    const float* progress = l.progress.data();
    const float* elapsed = l.elapsed.data();
    TweenStep* steps = steps_.data();
    std::array<const float*, N> from{}, span{};
    for (int k = 0; k < N; ++k) {
        from[k] = l.from[k].data();
        span[k] = l.span[k].data();
    }
    auto hand = [&](size_t i) __attribute__((always_inline)) {
        if (!inside[i]) {
            if (flags[i] & kValid)
                Cross(l, static_cast<uint32_t>(i), game, real, defaultEase, pass);
            return;
        }
        TweenStep& step = steps[record[i]];
        if constexpr (N == 0) {
            const Vector3 p = l.path[i]->At(progress[i]);
            step.value[0] = p.x;
            step.value[1] = p.y;
            step.value[2] = p.z;
        } else {
            for (int k = 0; k < N; ++k) step.value[k] = from[k][i] + span[k][i] * progress[i];
        }
        step.elapsed = elapsed[i];
        step.crossed = false;
        step.pass = pass;
    };
    for (size_t i = 0; i < n; ++i) hand(i);
}

void TweenLanes::Compute(float game, float real, Ease defaultEase, uint32_t pass) {
    Pass(scalar_, game, real, defaultEase, pass);
    Pass(vector_, game, real, defaultEase, pass);
    Pass(color_, game, real, defaultEase, pass);
    Pass(path_, game, real, defaultEase, pass);
}

}  // namespace devour
