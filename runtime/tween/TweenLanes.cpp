#include "runtime/tween/TweenLanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "runtime/tween/TweenPath.h"

namespace devour {

namespace {

constexpr uint32_t kNone = 0xffffffffu;

// The clock's step this pass (the numbers WithinPlay gives); false when the full step must
// handle it.
inline bool Advance(TweenClock& c, float gameSeconds, float realSeconds, Ease defaultEase, float& k,
                    bool& crossed) {
    const float next = c.elapsed + (c.realTime ? realSeconds : gameSeconds);
    const float local = next - c.delay;
    crossed = false;
    if (!(local >= c.first && local < c.end)) {
        if (!(local >= c.end) || !TweenLanes::NextPlay(c, local)) return false;
        crossed = true;
    }
    float position = local - c.start;
    if (c.backwards) position = c.duration - position;
    const float t = position / c.duration;
    c.elapsed = next;
    const Ease ease = c.ease == Ease::Default ? defaultEase : c.ease;
    k = ease == Ease::Linear ? t : EvaluateEase(ease, t);
    return true;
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

template <class E>
void ComputeValues(std::vector<E>& lane, std::vector<TweenStep>& steps, float game, float real,
                   Ease defaultEase, uint32_t pass) {
    constexpr int n = static_cast<int>(sizeof(E::from) / sizeof(float));
    for (E& e : lane) {
        float k;
        bool crossed;
        if (!e.clock.valid || !Advance(e.clock, game, real, defaultEase, k, crossed)) continue;
        TweenStep& step = steps[e.clock.record];
        for (int i = 0; i < n; ++i) step.value[i] = e.from[i] + (e.to[i] - e.from[i]) * k;
        step.elapsed = e.clock.elapsed;
        step.crossed = crossed;
        step.play = e.clock.play;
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
    scalar_.reserve(entries);
    vector_.reserve(entries);
    color_.reserve(entries);
    path_.reserve(entries);
    Cover(entries);
}

uint32_t TweenLanes::Add(TweenLane lane, uint32_t record) {
    TweenClock clock;
    clock.record = record;
    auto add = [&clock](auto& entries) {
        entries.emplace_back();
        entries.back().clock = clock;
        return static_cast<uint32_t>(entries.size() - 1);
    };
    switch (lane) {
        case TweenLane::Scalar:
            return add(scalar_);
        case TweenLane::Vector:
            return add(vector_);
        case TweenLane::Color:
            return add(color_);
        case TweenLane::Path:
            return add(path_);
        case TweenLane::None:
            break;
    }
    return kNone;
}

template <class E>
uint32_t TweenLanes::RemoveFrom(std::vector<E>& lane, uint32_t slot) {
    if (slot >= lane.size()) return kNone;
    const bool last = slot + 1 == lane.size();
    if (!last) lane[slot] = lane.back();
    lane.pop_back();
    return last ? kNone : lane[slot].clock.record;
}

uint32_t TweenLanes::Remove(TweenLane lane, uint32_t slot) {
    switch (lane) {
        case TweenLane::Scalar:
            return RemoveFrom(scalar_, slot);
        case TweenLane::Vector:
            return RemoveFrom(vector_, slot);
        case TweenLane::Color:
            return RemoveFrom(color_, slot);
        case TweenLane::Path:
            return RemoveFrom(path_, slot);
        case TweenLane::None:
            break;
    }
    return kNone;
}

float* TweenLanes::From(TweenLane lane, uint32_t slot) {
    switch (lane) {
        case TweenLane::Scalar:
            return scalar_[slot].from;
        case TweenLane::Vector:
            return vector_[slot].from;
        case TweenLane::Color:
            return color_[slot].from;
        case TweenLane::Path:
        case TweenLane::None:
            break;
    }
    return nullptr;
}

float* TweenLanes::To(TweenLane lane, uint32_t slot) {
    switch (lane) {
        case TweenLane::Scalar:
            return scalar_[slot].to;
        case TweenLane::Vector:
            return vector_[slot].to;
        case TweenLane::Color:
            return color_[slot].to;
        case TweenLane::Path:
        case TweenLane::None:
            break;
    }
    return nullptr;
}

void TweenLanes::Compute(float game, float real, Ease defaultEase, uint32_t pass) {
    ComputeValues(scalar_, steps_, game, real, defaultEase, pass);
    ComputeValues(vector_, steps_, game, real, defaultEase, pass);
    ComputeValues(color_, steps_, game, real, defaultEase, pass);
    for (PathEntry& e : path_) {
        float k;
        bool crossed;
        if (!e.clock.valid || !e.path || e.path->empty() ||
            !Advance(e.clock, game, real, defaultEase, k, crossed))
            continue;
        const Vector3 p = e.path->At(k);
        TweenStep& step = steps_[e.clock.record];
        step.value[0] = p.x;
        step.value[1] = p.y;
        step.value[2] = p.z;
        step.elapsed = e.clock.elapsed;
        step.crossed = crossed;
        step.play = e.clock.play;
        step.pass = pass;
    }
}

}  // namespace devour
