#pragma once
// The numbers a running tween's frame needs, in flat arrays by kind of value (one float, three,
// four, a point on a path). One tight pass per kind works out where each tween stands this frame
// and its value; the manager then writes the values and runs the callbacks in the tweens' own
// order, so the grouping changes nothing a game can see. Internal to the tween library.
//
// An entry is a copy of its record's timing and end values, made after a full step. Anything that
// changes the record voids the copy and the next frame takes the full step again, which copies it
// anew. The record stays the authority: the fast path hands `elapsed` back.
//
// Each lane keeps its entries as columns (one array per field), so the clocks of a whole lane
// and the curves of an ease step in loops the compiler turns into vector code; only handing the
// values to the steps and the rare end of a play go entry by entry.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/Vector3.h"
#include "runtime/tween/Ease.h"

namespace devour {

class Scene;
class SceneObject;
class TweenPath;
enum class TweenProperty : uint8_t;

enum class TweenLane : uint8_t { Scalar, Vector, Color, Path, None };

// How a laned tween hands its value on: through its setter (by value kind), to a transform
// property, to a component property, or to the world position along a path.
enum class TweenWrite : uint8_t {
    FloatSetter,
    IntSetter,
    VectorSetter,
    ColorSetter,
    Transform,
    Component,
    Path,
};

// The small hot block of a record, kept by record index so the ordered walk reads it in step
// and only opens the record for what it writes (a cache line each). `pass` says the value is this
// pass's; it is 0 whenever the record changed, left its lane or died, so a current pass also means
// "alive, top level, playing, not complete".
struct alignas(64) TweenStep {
    // What a transform or path tween writes, resolved when the lane copy was made: good while
    // the scene's structure version is still `version` (nothing made or destroyed since).
    SceneObject* object = nullptr;
    const Scene* scene = nullptr;
    uint32_t version = 0;  // its low bits
    uint32_t pass = 0;     // the pass that worked it out (0: none; a full step is needed)
    float elapsed = 0;     // the tween's time after the step
    // While `holds`, the tween's time is `held`, not its record's: a laned step keeps it here so
    // a tween with no callbacks is stepped without opening its record. Anything that leaves
    // the laned step (a change, a full step, leaving the lane) hands it back to the record.
    float held = 0;
    float value[4] = {};
    int play = 0;                                // with `crossed`: this many plays completed
    uint32_t slot = 0;                           // its lane entry, while it has one ...
    Ease ease = Ease::Default;                   // ... among those of this ease
    TweenWrite write = TweenWrite::FloatSetter;  // fixed when the lane copy is made
    TweenProperty property{};                    // for TweenWrite::Transform
    bool update = false;       // had an update callback when copied (setting one voids the copy)
    bool checkTarget = false;  // has a target besides what it writes, to check is alive
    bool crossed = false;      // this pass ended a play and went into the next one
    bool holds = false;
    bool silent = false;  // writes a transform or path with no callback: needs no record
};
static_assert(sizeof(TweenStep) == 64, "a step is one cache line");

// One entry's timing, as copied from its record (and as the lane keeps it in its columns).
struct TweenClock {
    bool backwards = false;  // a yoyo's odd play
    bool realTime = false;
    bool yoyo = false;
    int loops = 1;      // -1: endless
    int play = 0;       // plays completed (the record's completedLoops)
    float elapsed = 0;  // since play began, delay included
    float delay = 0;
    float duration = 0;
    // The current play: time since the delay from `first` up to (not including) `end` is inside
    // it; `start` is where it begins. Worked out once so a step needs no division to find its play.
    float first = 0, end = 0, start = 0;
    float next = 0;  // where the next play begins (`end` before the last play's end cuts it)
};

// Where a tween `elapsed` seconds into its play stands, when that is still inside the play its
// step count says it is in: true with `t`, the linear progress 0..1 of that play (yoyo applied).
// False at the start, a loop's end or the end, which the full step handles.
inline bool WithinPlay(float elapsed, float delay, float duration, int loops, int completedLoops,
                       bool yoyo, float& t) {
    const float local = elapsed - delay;
    if (duration <= 0 || local < 0) return false;
    if (loops >= 0 && local >= duration * static_cast<float>(loops)) return false;
    const int loop = static_cast<int>(std::floor(local / duration));
    if (loop != completedLoops) return false;
    float position = local - static_cast<float>(loop) * duration;
    if (yoyo && loop % 2 == 1) position = duration - position;
    t = position / duration;
    return true;
}

class TweenLanes {
  public:
    // Room for this many entries in each lane, and steps for records 0 .. entries - 1.
    void Reserve(size_t entries);
    // Steps for records 0 .. records - 1 (grown as the pool grows beyond its capacity).
    void Cover(size_t records) {
        if (steps_.size() < records) steps_.resize(records);
    }
    // A new stale entry for `record`, among the entries of its ease.
    void Add(TweenLane lane, uint32_t record, Ease ease);
    // Removes the entry of `record` (entries of later eases move up by one).
    void Remove(TweenLane lane, uint32_t record);
    // The ease whose entries hold `record`'s.
    Ease EaseOf(uint32_t record) const { return steps_[record].ease; }

    // Copies a record's numbers into its entry and makes it valid: its clock, its end values
    // (1, 3 or 4 floats; none for a path) or its path.
    void Load(TweenLane lane, uint32_t record, const TweenClock& clock, const float* from,
              const float* to, const TweenPath* path);
    // The entry no longer matches its record: no pass steps it until it is loaded again.
    void Void(TweenLane lane, uint32_t record);
    // Sets the clock's play bounds for a tween that has finished `completedLoops` plays of
    // `loops` (-1: endless).
    static void SetPlay(TweenClock& clock, int loops, int completedLoops, bool yoyo);
    // Moves the clock on to its next play when `local` (time since the delay) lies inside it and
    // that play is not past the last; false, with the clock unchanged, otherwise.
    static bool NextPlay(TweenClock& clock, float local);
    // The step this pass worked out for a record (pass 0 when none).
    TweenStep& Step(uint32_t record) { return steps_[record]; }
    const TweenStep& Step(uint32_t record) const { return steps_[record]; }

    // Steps every valid entry by its clock's seconds; an entry still inside the play it was in,
    // or just inside the next one (`crossed`), moves its clock on and gets its record's Step
    // (value, time) for this pass. The rest (a start, the end, several plays at once) need
    // the manager's full step, which copies the record anew (as does any change to it), so a
    // clock moved on by a step the manager did not take is never read.
    void Compute(float gameSeconds, float realSeconds, Ease defaultEase, uint32_t pass);

  private:
    static constexpr int kEases = static_cast<int>(Ease::InOutBounce) + 1;
    static constexpr uint32_t kValid = 1, kBackwards = 2, kRealTime = 4;  // an entry's flags
    // What a clock reads only when a play ends.
    struct Turn {
        int loops = 1;
        int play = 0;
        float next = 0;
        bool yoyo = false;
    };
    // A lane of N-float values (0: points on paths), entries as columns by slot, side by side by
    // ease (ease g from begin[g] up to begin[g + 1]).
    template <int N>
    struct Lane {
        std::vector<uint32_t> record, flags;
        std::vector<float> elapsed, delay, first, end, start, duration;
        std::vector<Turn> turn;
        std::array<std::vector<float>, N> from, span;  // span: to - from, as the lerp takes it
        std::vector<const TweenPath*> path;            // N == 0
        std::vector<float> progress;                   // this pass: linear, then eased
        std::vector<uint32_t> inside;                  // this pass: still inside its play
        std::array<uint32_t, kEases + 1> begin{};

        size_t size() const { return record.size(); }
        template <class F>
        void Columns(F&& f) {
            f(record), f(flags), f(elapsed), f(delay), f(first), f(end), f(start), f(duration);
            f(turn), f(progress), f(inside);
            for (auto& c : from) f(c);
            for (auto& c : span) f(c);
            if constexpr (N == 0) f(path);
        }
    };
    template <class Fn>
    void WithLane(TweenLane lane, Fn&& fn);
    template <int N>
    void AddTo(Lane<N>& lane, uint32_t record, Ease ease);
    template <int N>
    void RemoveFrom(Lane<N>& lane, uint32_t record);
    template <int N>
    void Move(Lane<N>& lane, uint32_t from, uint32_t to);
    template <int N>
    void LoadInto(Lane<N>& lane, uint32_t slot, const TweenClock& clock, const float* from,
                  const float* to, const TweenPath* path);
    template <int N>
    void Pass(Lane<N>& lane, float game, float real, Ease defaultEase, uint32_t pass);
    template <int N>
    void Hand(Lane<N>& lane, uint32_t slot, float eased, uint32_t pass, bool crossed);
    template <int N>
    void Cross(Lane<N>& lane, uint32_t slot, float game, float real, Ease defaultEase,
               uint32_t pass);

    Lane<1> scalar_;
    Lane<3> vector_;
    Lane<4> color_;
    Lane<0> path_;
    std::vector<TweenStep> steps_;  // by record index
};

}  // namespace devour
