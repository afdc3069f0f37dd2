/*
 * Plays tween sequences frame by frame in a running engine and checks the animated values, the
 * callback log and the handles against a timeline worked out by hand. The fixture owns the engine
 * and takes the tween manager from it; tests build steps with Linear or the manager's transform
 * tweens, hand them to a sequence and let Run advance time. Steps write into floats or objects
 * while callbacks count or log, so both the place on the timeline and the order of events show.
 */
#include "runtime/tween/TweenSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Image.h"

using namespace devour;

namespace {

class TweenSequenceTest : public ::testing::Test {
  protected:
    TweenSequenceTest() { engine.log().SetEcho(false); }
    // The default dt is 1/16 s, which binary floats hold exactly, so times such as 0.25 (4 frames)
    // and 0.875 (14 frames) are reached without drift. The 1e-6 margin keeps a rounding shortfall
    // in t from adding one frame too many.
    void Run(float seconds, float dt = 0.0625f) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) engine.Frame(dt);
    }
    // Both lambdas hold `value` by reference, so the float must outlive the tween. From a start at
    // 0 the value reads directly as time: end * elapsed / duration.
    TweenHandle Linear(float& value, float end, float duration) {
        return tweens
            .To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    // Declared before tweens, whose initializer calls into it.
    Engine engine;
    TweenManager& tweens = engine.Use<TweenManager>();
};

TEST_F(TweenSequenceTest, AppendJoinInsertWaitAndCallbacksKeepTheirTimes) {
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> log;
    TweenSequence s = tweens.Sequence();
    // Joined to a, b starts at 0 too but ends later, so the interval counts from 1.0 and not from
    // a's end at 0.5. Insert names an absolute time and leaves the end alone, which is why d still
    // lands at 1.5.
    s.Append(Linear(a, 1, 0.5f))                           // 0.0 .. 0.5
        .Join(Linear(b, 1, 1))                             // 0.0 .. 1.0
        .AppendInterval(0.5f)                              // to 1.5
        .AppendCallback([&] { log.push_back("at 1.5"); })  // 1.5
        .Insert(0.25f, Linear(c, 1, 0.25f))                // 0.25 .. 0.5
        .Append(Linear(d, 1, 0.5f))                        // 1.5 .. 2.0
        .InsertCallback(0.25f, [&] { log.push_back("at 0.25"); })
        .OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    // The sequence stands exactly at c's start: the step has not moved yet, while the callback at
    // the same time has already run.
    EXPECT_FLOAT_EQ(c, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.25"}));
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(c, 1);
    Run(0.875f);  // 1.375
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(d, 0);
    EXPECT_EQ(log.size(), 1u);
    Run(0.125f);  // 1.5
    EXPECT_EQ(log.back(), "at 1.5");
    Run(0.25f);
    EXPECT_FLOAT_EQ(d, 0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(d, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.25", "at 1.5", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, EachStepStartsFromTheValueItFindsAtItsStart) {
    SceneObject& combo = engine.scene().CreateObject("Combo");
    tweens.Sequence()
        .Append(tweens.Scale(combo.transform(), 1.5f, 0.25f).SetEase(Ease::Linear))
        .Append(tweens.Scale(combo.transform(), 0.5f, 0.25f).SetEase(Ease::Linear));
    // The first step has gone from 1 to 1.5 and the second is half through. Had the second taken
    // its start when it was created, it would run from 1 to 0.5 and show 0.75 here.
    Run(0.375f);
    EXPECT_FLOAT_EQ(combo.transform().localScale().x, 1.0f);  // half-way from 1.5 to 0.5
    Run(0.125f);
    EXPECT_FLOAT_EQ(combo.transform().localScale().x, 0.5f);
}

TEST_F(TweenSequenceTest, NestedSequencesAndTheSequenceOwnEase) {
    float a = 0, b = 0;
    TweenSequence inner = tweens.Sequence();
    inner.Append(Linear(a, 1, 0.5f)).Append(Linear(b, 1, 0.5f));
    TweenSequence outer = tweens.Sequence();
    // The inner sequence is one step of 1 s starting at 0.5. The ease bends the outer timeline as
    // a whole, so the inner steps see the eased position and not the real time.
    outer.AppendInterval(0.5f).Append(inner).SetEase(Ease::InQuad);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    Run(0.75f);  // linear 0.5 of the timeline -> InQuad 0.25 -> timeline 0.375: inner not begun
    EXPECT_FLOAT_EQ(a, 0);
    Run(0.375f);  // 1.125 / 1.5 = 0.75 -> 0.5625 -> 0.84375 on the timeline: inner at 0.34375
    // a runs for 0.5 s inside the inner sequence, so 0.34375 / 0.5 = 0.6875.
    EXPECT_NEAR(a, 0.6875f, 1e-5f);
    Run(0.375f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(TweenSequenceTest, YoyoSequenceRunsBackwardsThroughItsSteps) {
    float a = 0, b = 0;
    int completions = 0;
    tweens.Sequence()
        .Append(Linear(a, 1, 0.5f))
        .Append(Linear(b, 1, 0.5f))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completions; });
    // 1 s forwards and 0.25 s back puts the timeline at 0.75: b is at (0.75 - 0.5) / 0.5 = 0.5.
    Run(1.25f);  // back a quarter: b at 0.5, a untouched
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    Run(0.5f);  // 1.75: b back at 0, a half-way back
    // The timeline is at 0.25, before b's start; passing that start backwards must put b at its
    // first value, not leave it at the last one shown.
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 0);
    // Completion belongs to the run of both passes; the turn at 1 s does not count.
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSequenceTest, EndlessRestartLoopsReplayStepsAndCallbacks) {
    SceneObject& finger = engine.scene().CreateObject("Finger");
    int starts = 0, turns = 0;
    TweenSequence s = tweens.Sequence();
    s.Append(tweens.Scale(finger.transform(), 0.5f, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.Scale(finger.transform(), 1, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++turns; })
        .SetLoops(-1)
        .SetId("finger")
        .OnStart([&] { ++starts; });
    // A loop lasts 1 s, so 3.25 s is three finished loops with a callback at the end of each, plus
    // a quarter of the fourth, where the scale is half-way from 1 to 0.5. OnStart does not repeat
    // with the loops.
    Run(3.25f);
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(finger.transform().localScale().x, 0.75f);  // each loop starts from 1 again
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(tweens.KillById("finger"), 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, KillingASequenceKillsItsStepsAndRunsTheirKillCallbacksAfterItsOwn) {
    SceneObject& bg = engine.scene().CreateObject("Bg");
    float a = 0;
    std::vector<std::string> log;
    TweenHandle step = Linear(a, 1, 1).OnKill([&] { log.push_back("step kill"); });
    TweenSequence s = tweens.Sequence();
    s.Append(tweens.Scale(bg.transform(), 2, 1))
        .Join(step)
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Run(0.25f);
    EXPECT_TRUE(step.IsActive());
    step.Kill();  // a step dies with its sequence, not on its own
    EXPECT_TRUE(step.IsActive());
    // The result counts the sequence and not its two steps. A kill in mid-run is not a completion,
    // so "complete" stays out of the log.
    EXPECT_EQ(tweens.KillByTarget(bg.transform()), 1);  // the sequence answers to its first step
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(step.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"kill", "step kill"}));
}

TEST_F(TweenSequenceTest, CompletingASequenceJumpsEveryStepToItsEnd) {
    float a = 0, b = 0;
    std::vector<std::string> log;
    TweenSequence s = tweens.Sequence();
    s.Append(Linear(a, 3, 1))
        .Append(Linear(b, 4, 1).OnComplete([&] { log.push_back("step complete"); }))
        .AppendCallback([&] { log.push_back("callback"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Run(0.5f);
    // At 0.5 s a is half-way and b has not begun. Kill(true) plays the rest at once in timeline
    // order, so b's own callback comes before the sequence's callback, and the kill callback comes
    // last.
    s.Kill(true);
    EXPECT_FLOAT_EQ(a, 3);
    EXPECT_FLOAT_EQ(b, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"step complete", "callback", "complete", "kill"}));
}

TEST_F(TweenSequenceTest, KillingEverythingFromInsideASequenceOrADelayedCallIsSafe) {
    float a = 0, b = 0;
    int kills = 0;
    tweens.Sequence()
        .Append(Linear(a, 1, 0.25f))
        .AppendCallback([&] { tweens.KillAll(); })
        .Append(Linear(b, 1, 0.25f))
        .OnKill([&] { ++kills; });
    TweenHandle pending = tweens.DelayedCall(1, [&] { ++kills; });
    // KillAll runs while the sequence is being updated, so the manager loses the tween it is
    // working on. The one kill is the sequence's OnKill; the delayed call is dropped without
    // running its body, which would count too.
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0);  // the steps after the callback never ran
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(pending.IsActive());

    int calls = 0;
    tweens
        .DelayedCall(0.25f,
                     [&] {
                         ++calls;
                         tweens.KillAll(true);  // completes the others, and disposes this one once
                     })
        .OnKill([&] { ++kills; });
    float c = 0;
    Linear(c, 5, 10);
    // Completing everything must not run the calling tween's body again, or it would call itself
    // without end. c jumps to 5 though its tween lasts 10 s, and the caller's OnKill brings kills
    // from 1 to 2.
    Run(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kills, 2);
    EXPECT_FLOAT_EQ(c, 5);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenSequenceTest, PrependedIntervalDelaysEverything) {
    float a = 0;
    int calls = 0;
    TweenSequence s = tweens.Sequence();
    // Prepending comes last but moves what is already there: a to 0.25 .. 0.75 and the callback
    // from 0.5 to 0.75.
    s.Append(Linear(a, 1, 0.5f)).AppendCallback([&] { ++calls; }).PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 0);
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Run(0.25f);
    EXPECT_EQ(calls, 1);
}

// Transform steps of a yoyo sequence, there and back on ragged frames: each frame shows exactly
// what the timeline's position gives, a step played back into is no longer complete, and a step
// whose own target died is left where it was.
TEST_F(TweenSequenceTest, TransformStepsFollowTheTimelineBothWays) {
    SceneObject& obj = engine.scene().CreateObject("Obj");
    SceneObject& wheel = engine.scene().CreateObject("Wheel");
    auto& image = engine.scene().CreateObject("Img").AddComponent<Image>();
    TweenHandle grow = tweens.Scale(obj.transform(), 2, 0.5f).SetEase(Ease::Linear);
    TweenHandle slide = tweens.MoveLocalX(obj.transform(), 3, 0.5f).SetEase(Ease::OutQuad);
    // The tween turns the wheel but names the image as its target, so destroying the image ends
    // this step while the wheel lives on.
    TweenHandle spin = tweens.RotateLocal(wheel.transform(), 90, 0.75f).SetTarget(image);
    tweens.Sequence().Append(grow).Insert(0.25f, slide).Insert(0, spin).SetLoops(2, LoopType::Yoyo);
    const float length = 0.75f, dt = 1.0f / 60;
    // A step from `start` for `duration`, from 0 to `to`, at the timeline's position p.
    auto step = [](float p, float start, float duration, float from, float to, Ease ease) {
        const float t = std::clamp(p - start, 0.0f, duration) / duration;
        return from + (to - from) * (ease == Ease::Linear ? t : EvaluateEase(ease, t));
    };
    float elapsed = 0, spun = 0;
    bool imageAlive = true;
    // Stops short of 1.5 s, the end of the second pass, so the sequence and its step handles are
    // still alive at the last check.
    for (int frame = 0; elapsed + dt < 2 * length; ++frame) {
        if (frame == 50) image.object().Destroy();  // gone at the end of this frame
        engine.Frame(dt);
        elapsed += dt;
        const int play = static_cast<int>(std::floor(elapsed / length));
        float position = elapsed - static_cast<float>(play) * length;
        if (play % 2 == 1) position = length - position;
        // The trip through the fraction looks idle but is part of the expected rounding: the
        // compares below are exact, so a difference in the last bit would fail them.
        const float p = std::clamp(position / length, 0.0f, 1.0f) * length;
        const std::string where = "frame " + std::to_string(frame);
        ASSERT_EQ(obj.transform().localScale().x, step(p, 0, 0.5f, 1, 2, Ease::Linear)) << where;
        ASSERT_EQ(obj.transform().localPosition().x, step(p, 0.25f, 0.5f, 0, 3, Ease::OutQuad))
            << where;
        ASSERT_EQ(grow.IsComplete(), p >= 0.5f) << where;
        // Once the image is gone the expected angle freezes at the value of frame 50. The flag
        // falls after the check because the image still lives through that frame's update.
        if (imageAlive) spun = step(p, 0, length, 0, 90, kDefaultEase);
        ASSERT_EQ(wheel.transform().localRotation(), spun) << where;
        imageAlive = frame < 50;
    }
}

}  // namespace
