// What a game sees within one tween step: values and callbacks in the tweens' creation order
// whatever their kind, changes made by one tween's callback seen by the tweens after it in the
// same step, and values that match the plain formula on every frame, loop ends included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenPath.h"
#include "runtime/ui/Image.h"

using namespace devour;

namespace {

class TweenFrameTest : public ::testing::Test {
  protected:
    TweenFrameTest() { engine.log().SetEcho(false); }
    TweenHandle Linear(float& value, float end, float duration) {
        return tweens.Value(0, end, duration, [&value](float v) { value = v; })
            .SetEase(Ease::Linear);
    }

    Engine engine;
    TweenManager& tweens = engine.Use<TweenManager>();
};

TEST_F(TweenFrameTest, UpdatesRunInCreationOrderWhateverTheKind) {
    SceneObject& obj = engine.scene().CreateObject("Obj");
    auto& image = engine.scene().CreateObject("Img").AddComponent<Image>();
    std::vector<std::string> log;
    auto note = [&log](const char* name) { return [&log, name] { log.push_back(name); }; };
    float value = 0;
    int count = 0;
    const Vector3 path[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    tweens.Scale(obj.transform(), 2, 1).OnUpdate(note("scale"));
    tweens.To([&] { return count; }, [&](int c) { count = c; }, 9, 1).OnUpdate(note("int"));
    tweens.Path(obj.transform(), path, 1).OnUpdate(note("path"));
    tweens.Sequence().Append(Linear(value, 1, 1)).OnUpdate(note("sequence"));
    tweens.ColorTo(image, Color{0, 0, 0, 1}, 1).OnUpdate(note("color"));
    tweens.Value(0, 1, 1, [](float) {}).OnUpdate(note("value"));
    tweens.MoveLocalX(obj.transform(), 3, 1).OnUpdate(note("x"));
    const std::vector<std::string> order = {"scale", "int",   "path", "sequence",
                                            "color", "value", "x"};
    for (int frame = 0; frame < 4; ++frame) {  // the first frame starts them, the rest run on
        log.clear();
        engine.Frame(0.0625f);
        EXPECT_EQ(log, order) << "frame " << frame;
    }
}

// Two tweens on one property: whichever was made later writes last, every frame.
TEST_F(TweenFrameTest, TheLaterOfTwoTweensOnOnePropertyWins) {
    for (bool pathFirst : {false, true}) {
        SceneObject& obj = engine.scene().CreateObject("Obj");
        Transform& t = obj.transform();
        const Vector3 path[] = {{0, 0, 0}, {0, 4, 0}, {0, 8, 0}};
        auto move = [&] { tweens.MoveLocal(t, {8, 0, 0}, 1).SetEase(Ease::Linear); };
        auto walk = [&] { tweens.Path(t, path, 1).SetEase(Ease::Linear); };
        if (pathFirst) {
            walk();
            move();
        } else {
            move();
            walk();
        }
        for (int frame = 1; frame <= 8; ++frame) {
            engine.Frame(0.0625f);
            const Vector3 p = t.localPosition();
            if (pathFirst) {
                EXPECT_FLOAT_EQ(p.x, 0.5f * static_cast<float>(frame)) << "frame " << frame;
            } else {
                EXPECT_FLOAT_EQ(p.x, 0) << "frame " << frame;
                EXPECT_GT(p.y, 0) << "frame " << frame;
            }
        }
        tweens.KillAll();
        obj.Destroy();
        engine.Frame(0);
    }
}

struct MidStepCase {
    const char* name;
    void (*change)(TweenManager&, TweenHandle&);
    float expected;  // the changed tween's value after the second frame (0.125 s of 1 s, 0 to 1)
    bool active;
};

// The first tween's update changes the second during the step, after the second's value for
// this frame could have been worked out: the second must act on the change this very frame,
// whether it has a setter or moves a transform with no callback of its own.
TEST_F(TweenFrameTest, AChangeMadeByAnEarlierCallbackCountsInTheSameStep) {
    const MidStepCase cases[] = {
        {"nothing", [](TweenManager&, TweenHandle&) {}, 0.125f, true},
        {"killed", [](TweenManager&, TweenHandle& h) { h.Kill(); }, 0.0625f, false},
        {"paused", [](TweenManager&, TweenHandle& h) { h.Pause(); }, 0.0625f, true},
        {"completed", [](TweenManager&, TweenHandle& h) { h.Complete(); }, 1, false},
        {"eased", [](TweenManager&, TweenHandle& h) { h.SetEase(Ease::InQuad); }, 0.015625f, true},
        {"default ease changed",
         [](TweenManager& m, TweenHandle&) { m.SetDefaultEase(Ease::InQuad); }, 0.015625f, true},
        // Started, now before its delay: it shows its start.
        {"delayed", [](TweenManager&, TweenHandle& h) { h.SetDelay(0.25f); }, 0, true},
        {"made endless", [](TweenManager&, TweenHandle& h) { h.SetLoops(-1); }, 0.125f, true},
        {"real time", [](TweenManager&, TweenHandle& h) { h.SetUpdate(true); }, 0.1875f, true},
    };
    Transform& moved = engine.scene().CreateObject("Moved").transform();
    for (bool onTransform : {false, true})
        for (const MidStepCase& c : cases) {
            const std::string where = std::string(c.name) + (onTransform ? ", transform" : "");
            tweens.SetDefaultEase(Ease::Linear);
            moved.SetLocalPosition({0, 0, 0});
            float first = 0, second = 0, third = 0;
            TweenHandle changed;
            int frame = 0;
            Linear(first, 1, 1).OnUpdate([&] {
                if (++frame == 2) c.change(tweens, changed);
            });
            changed = onTransform ? tweens.MoveLocalX(moved, 1, 1)
                                  : tweens.Value(0, 1, 1, [&second](float v) { second = v; });
            // Made last, so the second's removal (a kill) moves it into the second's place.
            Linear(third, 1, 1);
            engine.SetTimeScale(0.5f);  // game time 0.0625 s a frame, real time 0.125 s
            engine.Frame(0.125f);
            engine.Frame(0.125f);
            if (onTransform) second = moved.localPosition().x;
            EXPECT_FLOAT_EQ(second, c.expected) << where;
            EXPECT_EQ(changed.IsActive(), c.active) << where;
            EXPECT_FLOAT_EQ(third, 0.125f) << where << ": the tween after it";
            engine.SetTimeScale(1);
            tweens.KillAll();
        }
}

TEST_F(TweenFrameTest, ACallbackThatKillsTheTweensAfterItStopsTheirWrites) {
    float values[4] = {};
    std::vector<TweenHandle> h;
    for (float& v : values) h.push_back(Linear(v, 1, 1));
    h[0].OnUpdate([&] {
        if (values[0] > 0.1f) h[1].Kill(), h[3].Kill();  // the last moves into a killed place
    });
    engine.Frame(0.0625f);
    engine.Frame(0.0625f);
    EXPECT_FLOAT_EQ(values[1], 0.0625f);
    EXPECT_FLOAT_EQ(values[2], 0.125f);
    EXPECT_FLOAT_EQ(values[3], 0.0625f);
    engine.Frame(0.0625f);
    EXPECT_FLOAT_EQ(values[2], 0.1875f);
    EXPECT_EQ(tweens.activeCount(), 2);
}

// Settings that the step keeps a copy of, made while the tween runs (between frames or from an
// earlier tween's callback): the next step must use them, not the copy.
TEST_F(TweenFrameTest, ACallbackOrTargetGivenWhileRunningCountsAtTheNextStep) {
    for (bool fromCallback : {false, true})
        for (bool target : {false, true}) {
            const std::string where = std::string(target ? "a target" : "an update callback") +
                                      (fromCallback ? " from a callback" : " between frames");
            float watched = 0, other = 0;
            int updates = 0;
            auto& image = engine.scene().CreateObject("Img").AddComponent<Image>();
            const Ref<Image> alive(image);
            TweenHandle h;
            auto change = [&] {
                if (target)
                    h.SetTarget(image);
                else
                    h.OnUpdate([&updates] { ++updates; });
            };
            // Made first: its update runs before the watched tween's step in the same frame.
            Linear(other, 1, 1).OnUpdate([&] {
                if (fromCallback && other > 0.15f && other < 0.2f) change();
            });
            h = Linear(watched, 1, 1);
            engine.Frame(0.0625f);
            engine.Frame(0.0625f);  // both run on their copies now
            if (!fromCallback) change();
            engine.Frame(0.0625f);
            EXPECT_EQ(updates, target ? 0 : 1) << where;
            EXPECT_FLOAT_EQ(watched, 0.1875f) << where;
            image.object().Destroy();
            engine.Frame(0.0625f);  // the destruction takes effect at the frame's end
            ASSERT_FALSE(alive) << where;
            engine.Frame(0.0625f);  // a dead target kills its tween silently, before it writes
            EXPECT_EQ(h.IsActive(), !target) << where;
            EXPECT_FLOAT_EQ(watched, target ? 0.25f : 0.3125f) << where;
            EXPECT_EQ(updates, target ? 0 : 3) << where;
            EXPECT_FLOAT_EQ(other, 0.3125f) << where;
            tweens.KillAll();
        }
}

struct SelfChangeCase {
    const char* name;
    void (*change)(TweenHandle&, std::vector<std::string>&);
    std::vector<std::string> log;  // after three frames
    float value;                   // of the tween (0 to 1 over 1 s, 0.0625 s a frame)
};

// An update callback that replaces itself, kills or completes its own tween keeps its own
// captures until it returns, is not run again from within itself, and a replacement runs from
// the next step on.
TEST_F(TweenFrameTest, AnUpdateCallbackThatChangesItsOwnTweenFinishesFirst) {
    const SelfChangeCase cases[] = {
        {"replaced",
         [](TweenHandle& h, std::vector<std::string>& log) {
             h.OnUpdate([&log] { log.emplace_back("second"); });
         },
         {"first", "second", "second"},
         0.1875f},
        {"killed", [](TweenHandle& h, std::vector<std::string>&) { h.Kill(); }, {"first"}, 0.0625f},
        {"completed",
         [](TweenHandle& h, std::vector<std::string>&) { h.Complete(); },
         {"first"},
         1},
    };
    for (const SelfChangeCase& c : cases) {
        float value = 0;
        std::vector<std::string> log;
        TweenHandle h = Linear(value, 1, 1);
        struct Context {
            TweenHandle* h;
            std::vector<std::string>* log;
            const SelfChangeCase* c;
        } context{&h, &log, &c};
        // A capture on the heap: freed under it, the read below fails (and the sanitizers see it).
        h.OnUpdate([at = &context, tag = std::string(64, 'f')] {
            at->c->change(*at->h, *at->log);
            at->log->push_back(tag.substr(0, 1) + "irst");
        });
        for (int frame = 0; frame < 3; ++frame) engine.Frame(0.0625f);
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_FLOAT_EQ(value, c.value) << c.name;
        tweens.KillAll();
    }
}

struct LoopCase {
    const char* name;
    float duration, dt, delay;
    int loops;
    LoopType type;
    Ease ease;
};

// Where a tween stands after `elapsed` seconds, worked out afresh the plain way.
float Expected(const LoopCase& c, float elapsed, float from, float to) {
    const float local = elapsed - c.delay;
    if (local < 0) return from;
    const bool ended = c.loops >= 0 && local >= c.duration * static_cast<float>(c.loops);
    const int loop = ended ? c.loops - 1 : static_cast<int>(std::floor(local / c.duration));
    float position = ended ? c.duration : local - static_cast<float>(loop) * c.duration;
    if (c.type == LoopType::Yoyo && loop % 2 == 1) position = c.duration - position;
    const float t = position / c.duration;
    const float k = c.ease == Ease::Linear ? t : EvaluateEase(c.ease, t);
    return from + (to - from) * k;
}

// Frame steps that fall on, just before and just after the ends of plays, for every kind of
// value: each frame's value is exactly the formula's, and step callbacks count the plays.
TEST_F(TweenFrameTest, EveryFrameMatchesTheFormulaAcrossTheEndsOfPlays) {
    const LoopCase cases[] = {
        {"restart, exact steps", 0.25f, 0.0625f, 0, 5, LoopType::Restart, Ease::Linear},
        {"yoyo, exact steps", 0.25f, 0.0625f, 0, -1, LoopType::Yoyo, Ease::OutQuad},
        {"yoyo, ragged steps", 0.3f, 1.0f / 60, 0.05f, 7, LoopType::Yoyo, Ease::InOutSine},
        {"restart, ragged steps", 0.7f, 1.0f / 30, 0, -1, LoopType::Restart, Ease::OutBack},
        {"short plays", 0.01f, 1.0f / 60, 0, 40, LoopType::Yoyo, Ease::InQuad},
        {"long steps", 0.1f, 0.25f, 0, -1, LoopType::Yoyo, Ease::Linear},
    };
    for (const LoopCase& c : cases) {
        SceneObject& obj = engine.scene().CreateObject("Obj");
        auto& image = obj.AddComponent<Image>();
        image.color = {0, 0, 0, 0};
        const Vector3 points[] = {{0, 0, 0}, {2, 3, 0}, {4, 0, 1}};
        TweenPath reference;
        reference.Assign(points, {});
        SceneObject& star = engine.scene().CreateObject("Star");
        float value = 1;  // the Value tween's start, shown until its delay is over
        int plays = 0, playsSeenByUpdate = -1;
        bool updated = false, stepBeforeUpdate = false;  // a step's update comes first
        auto setup = [&c](TweenHandle h) {
            h.SetLoops(c.loops, c.type).SetEase(c.ease).SetDelay(c.delay);
        };
        TweenHandle valueTween = tweens.Value(1, 3, c.duration, [&value](float v) { value = v; });
        setup(valueTween
                  .OnUpdate([&] {
                      updated = true;
                      playsSeenByUpdate = valueTween.CompletedLoops();
                  })
                  .OnStepComplete([&] {
                      ++plays;
                      stepBeforeUpdate |= !updated;
                  }));
        setup(tweens.MoveLocal(obj.transform(), {4, -2, 8}, c.duration));
        setup(tweens.ColorTo(image, Color{1, 0.5f, 0.25f, 1}, c.duration));
        setup(tweens.Path(star.transform(), points, c.duration));
        float elapsed = 0;
        for (int frame = 0; frame < 200; ++frame) {
            updated = false;
            engine.Frame(c.dt);
            elapsed += c.dt;
            const std::string where = std::string(c.name) + ", frame " + std::to_string(frame);
            ASSERT_EQ(value, Expected(c, elapsed, 1, 3)) << where;
            ASSERT_EQ(obj.transform().localPosition().z, Expected(c, elapsed, 0, 8)) << where;
            ASSERT_EQ(image.color.g, Expected(c, elapsed, 0, 0.5f)) << where;
            ASSERT_EQ(star.transform().position(), reference.At(Expected(c, elapsed, 0, 1)))
                << where;
            const float local = elapsed - c.delay;
            int done = local < 0 ? 0 : static_cast<int>(std::floor(local / c.duration));
            if (c.loops >= 0 && done > c.loops) done = c.loops;
            ASSERT_EQ(plays, done) << where;
            if (local >= 0 && (c.loops < 0 || local < c.duration * static_cast<float>(c.loops))) {
                ASSERT_EQ(playsSeenByUpdate, done) << where;  // the count is current in the update
            }
            ASSERT_FALSE(stepBeforeUpdate) << where;
        }
        tweens.KillAll();
        obj.Destroy();
        star.Destroy();
        engine.Frame(0);
    }
}

}  // namespace

namespace {

// Tweens of many eases that start, die and change ease at different times: each keeps its own
// values, whatever moves around it.
TEST_F(TweenFrameTest, TweensOfMixedEasesKeepTheirOwnValuesAsOthersComeAndGo) {
    const Ease eases[] = {Ease::Linear,  Ease::OutQuad, Ease::InOutSine,
                          Ease::Default, Ease::OutBack, Ease::InCubic};
    struct Watched {
        LoopCase c;
        float to, elapsed, value;
        TweenHandle handle;
        bool alive;
    };
    std::vector<Watched> watched;
    watched.reserve(64);
    auto start = [&](int i) {
        Watched& w = watched.emplace_back();
        w.c = {"mixed", 0.3f + 0.05f * static_cast<float>(i % 7),   1.0f / 60,   0,
               -1,      i % 2 ? LoopType::Yoyo : LoopType::Restart, eases[i % 6]};
        w.to = 1.0f + static_cast<float>(i);
        w.elapsed = 0;
        w.value = 0;
        w.alive = true;
        float* value = &w.value;
        w.handle = tweens.Value(0, w.to, w.c.duration, [value](float v) { *value = v; })
                       .SetEase(w.c.ease)
                       .SetLoops(-1, w.c.type);
    };
    for (int i = 0; i < 30; ++i) start(i);
    for (int frame = 0; frame < 150; ++frame) {
        if (frame == 20)
            for (size_t i = 0; i < watched.size(); i += 3) {
                watched[i].handle.Kill();
                watched[i].alive = false;
            }
        if (frame == 40)
            for (size_t i = 1; i < watched.size(); i += 5) {
                watched[i].c.ease = eases[(i + 2) % 6];
                watched[i].handle.SetEase(watched[i].c.ease);
            }
        if (frame == 60)
            for (int i = 30; i < 40; ++i) start(i);
        engine.Frame(1.0f / 60);
        for (size_t i = 0; i < watched.size(); ++i) {
            Watched& w = watched[i];
            if (!w.alive) continue;
            w.elapsed += w.c.dt;
            Ease ease = w.c.ease == Ease::Default ? kDefaultEase : w.c.ease;
            LoopCase c = w.c;
            c.ease = ease;
            ASSERT_EQ(w.value, Expected(c, w.elapsed, 0, w.to))
                << "tween " << i << ", frame " << frame;
        }
    }
}

}  // namespace

namespace {

// A tween's time as a game reads it (Elapsed) from callbacks before and after its turn in the
// step, across a pause and a change made while it runs, with and without callbacks of its own.
TEST_F(TweenFrameTest, ElapsedIsTheTweensOwnTimeWhereverItIsRead) {
    for (bool withCallback : {false, true}) {
        SceneObject& obj = engine.scene().CreateObject("Obj");
        TweenHandle watched;
        std::vector<float> before, after;
        float sink = 0;
        Linear(sink, 1, 4).OnUpdate([&] { before.push_back(watched.Elapsed()); });
        watched = tweens.MoveLocal(obj.transform(), {8, 0, 0}, 2).SetEase(Ease::Linear);
        if (withCallback) watched.OnUpdate([] {});
        Linear(sink, 1, 4).OnUpdate([&] { after.push_back(watched.Elapsed()); });
        const float dt = 0.0625f;
        for (int frame = 1; frame <= 12; ++frame) {
            if (frame == 5) watched.Pause();
            if (frame == 7) watched.Play();
            if (frame == 9) watched.SetLoops(2);  // a change while it runs
            engine.Frame(dt);
        }
        // Frames 5 and 6 are paused: the time stands still there.
        std::vector<float> expectBefore, expectAfter;
        float t = 0;
        for (int frame = 1; frame <= 12; ++frame) {
            expectBefore.push_back(t);
            if (frame != 5 && frame != 6) t += dt;
            expectAfter.push_back(t);
        }
        EXPECT_EQ(before, expectBefore) << withCallback;
        EXPECT_EQ(after, expectAfter) << withCallback;
        EXPECT_EQ(watched.Elapsed(), t) << withCallback;
        EXPECT_FLOAT_EQ(obj.transform().localPosition().x, 8 * t / 2) << withCallback;
        tweens.KillAll();
        obj.Destroy();
        engine.Frame(0);
    }
}

}  // namespace

namespace {

// Tweens on game time and on real time side by side, of the curves the lanes work out four at
// a time and of others, with loops ending on different frames, while game time runs at half
// speed: each value is its own clock's formula, whether its entry sits among four or alone.
TEST_F(TweenFrameTest, GameAndRealTimeTweensSideBySideKeepTheirOwnClocks) {
    const Ease eases[] = {Ease::InQuad,  Ease::OutQuad,   Ease::InCubic, Ease::OutCubic,
                          Ease::Default, Ease::InOutSine, Ease::Linear,  Ease::OutBounce};
    struct Watched {
        LoopCase c;
        bool realTime;
        float to, elapsed, value;
        Transform* moved;
    };
    std::vector<Watched> watched(22);
    for (size_t i = 0; i < watched.size(); ++i) {
        Watched& w = watched[i];
        w.c = {"side by side",
               0.2f + 0.03f * static_cast<float>(i % 5),
               0,
               0,
               -1,
               i % 3 ? LoopType::Yoyo : LoopType::Restart,
               eases[(i / 2) % 8]};
        w.realTime = i % 2 == 1;
        w.to = 2.0f + static_cast<float>(i);
        w.elapsed = 0;
        w.value = 0;
        w.moved = nullptr;
        TweenHandle h;
        if (i % 4 == 3) {  // every fourth moves a transform (three floats a value)
            w.moved = &engine.scene().CreateObject("Moved").transform();
            h = tweens.MoveLocal(*w.moved, {w.to, 0, 0}, w.c.duration);
        } else {
            float* value = &w.value;
            h = tweens.Value(0, w.to, w.c.duration, [value](float v) { *value = v; });
        }
        h.SetEase(w.c.ease).SetLoops(-1, w.c.type).SetUpdate(w.realTime);
    }
    for (int frame = 0; frame < 120; ++frame) {
        const float real = frame % 3 ? 1.0f / 60 : 1.0f / 45;
        tweens.Update(real * 0.5f, real);
        for (size_t i = 0; i < watched.size(); ++i) {
            Watched& w = watched[i];
            w.elapsed += w.realTime ? real : real * 0.5f;
            LoopCase c = w.c;
            c.ease = c.ease == Ease::Default ? kDefaultEase : c.ease;
            const float value = w.moved ? w.moved->localPosition().x : w.value;
            ASSERT_EQ(value, Expected(c, w.elapsed, 0, w.to))
                << "tween " << i << ", frame " << frame;
        }
    }
}

}  // namespace
