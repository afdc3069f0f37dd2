/*
 * Drives the tween manager through an Engine frame by frame and checks the values, callbacks,
 * kills and handles that result. The fixture owns the engine, and its helpers make a float tween,
 * record callbacks and advance time. A typical test creates tweens, runs part of their duration,
 * compares with a value worked out by hand, then runs on or kills. Mid-way checks mostly set a
 * linear ease so that the expected number is a plain fraction of the way. Since the setters write
 * to locals by reference, the order of kills, frames and scope ends matters.
 */
#include "runtime/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

using namespace devour;

namespace {

// GoogleTest builds a new fixture for each test, so tweens, ids, capacity and the default ease
// don't carry over between tests. They do carry over between the rounds of a loop inside one test,
// which is why the looping tests end their tweens before the next round.
class TweenManagerTest : public ::testing::Test {
  protected:
    TweenManagerTest() { engine.log().SetEcho(false); }

    // Frames of an exact binary length so that sums of steps stay exact.
    void Run(float seconds, float dt = 0.0625f) {
        // The small margin stops a sum that falls a hair short of the target from buying one frame
        // too many. With the default step, Run(0.25f) is exactly 4 frames and Run(0.4375f) is 7.
        for (float t = 0; t < seconds - 1e-6f; t += dt) engine.Frame(dt);
    }
    // Both lambdas keep a reference to `value`, so it must outlive any frame in which the tween is
    // still active. No ease is set here, so callers that check a mid-way value add their own or
    // count on the default.
    TweenHandle FloatTween(float& value, float end, float duration) {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end,
                         duration);
    }
    // Records the callbacks of `h` into `log`.
    void Trace(TweenHandle h, std::vector<std::string>& log, bool updates = false) {
        // The handle is a copy, yet the callbacks land on the tween it names, so the caller's own
        // handle sees them too. `log` is held by reference and must live until the tween's last
        // callback.
        h.OnStart([&log] { log.push_back("start"); })
            .OnComplete([&log] { log.push_back("complete"); })
            .OnKill([&log] { log.push_back("kill"); });
        if (updates) h.OnUpdate([&log] { log.push_back("update"); });
    }

    // Must be declared before `tweens`: members are initialized in order of declaration, and the
    // reference below is taken from this engine.
    Engine engine;
    TweenManager& tweens = engine.Use<TweenManager>();
};

TEST_F(TweenManagerTest, ValueTweenStartsFromTheValueAtItsStartAndEndsExactly) {
    float value = 0;
    FloatTween(value, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    value = 2;  // changed during the delay: the tween starts from here
    // One second has passed by the end of this run: 0.5 of delay and 0.5 of tween. Half-way from 2
    // to 10 is 6; a start value read at creation would give 5 instead.
    Run(0.25f + 0.5f);
    EXPECT_FLOAT_EQ(value, 6);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenManagerTest, TypedAndTransformTweensReachTheirTargets) {
    int score = 0;
    Color color{1, 1, 1, 0};
    Vector3 v{};
    SceneObject& obj = engine.scene().CreateObject("Obj");
    // Three different coordinates show that MoveLocalX touches x alone: the expected end is (4, 1,
    // 5), with y and z as set here.
    obj.transform().SetLocalPosition({1, 1, 5});
    // Only this tween is linear because only it is checked half-way; the others keep the default
    // ease and are compared at their ends, where the ease no longer matters.
    tweens.To([&] { return score; }, [&](int s) { score = s; }, 7, 0.5f).SetEase(Ease::Linear);
    tweens.To([&] { return color; }, [&](Color c) { color = c; }, Color{0, 1, 1, 1}, 0.5f);
    tweens.To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{1, 2, 3}, 0.5f);
    tweens.MoveLocalX(obj.transform(), 4, 0.5f);
    tweens.Scale(obj.transform(), 2, 0.5f);
    tweens.RotateLocal(obj.transform(), 90, 0.5f);
    Run(0.25f);
    EXPECT_EQ(score, 4);  // 3.5 rounds to the even 4
    Run(0.25f);
    EXPECT_EQ(score, 7);
    EXPECT_EQ(color, (Color{0, 1, 1, 1}));
    EXPECT_EQ(v, (Vector3{1, 2, 3}));
    EXPECT_EQ(obj.transform().localPosition(), (Vector3{4, 1, 5}));
    EXPECT_EQ(obj.transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_FLOAT_EQ(obj.transform().localRotation(), 90);
}

// An int tween shows the nearest whole number, halves to even, on its first step (the full one)
// and on the steps after it (the lane's), negative values and large ones included.
TEST_F(TweenManagerTest, IntTweensRoundToTheNearestWholeNumberHalvesToEven) {
    // The odd ends fall on halves at 0.5: 5 gives 2.5 and shows 2, 7 gives 3.5 and shows 4, -3
    // gives -1.5 and shows -2. The last end has no exact float and becomes -2000000000 when
    // converted, which the expected value below goes through as well.
    const int ends[] = {1, -1, 5, -3, 7, 10, -10, 13, 33554432, -2000000001};
    // The filler equals none of the expected numbers, so a tween whose setter never ran can't
    // pass, not even where 0 is expected.
    std::vector<int> shown(std::size(ends), 12345);
    for (size_t i = 0; i < std::size(ends); ++i)
        tweens.To([] { return 0; }, [&shown, i](int v) { shown[i] = v; }, ends[i], 1)
            .SetEase(Ease::Linear);
    for (float elapsed : {0.25f, 0.5f, 0.75f}) {
        Run(0.25f);
        for (size_t i = 0; i < std::size(ends); ++i) {
            const float value = 0 + (static_cast<float>(ends[i]) - 0) * elapsed;
            // nearbyint follows the current rounding mode, which by default is to nearest with
            // halves to even. A plain cast would cut towards zero, and std::round would take 2.5
            // to 3.
            EXPECT_EQ(shown[i], static_cast<int>(std::nearbyint(value)))
                << "to " << ends[i] << " at " << elapsed;
        }
    }
}

TEST_F(TweenManagerTest, WidgetTweensChangeOnlyTheirPropertyAndDieWithTheWidget) {
    SceneObject& ui = engine.scene().CreateObject("Hud");
    auto& rect = ui.AddComponent<RectTransform>();
    auto& image = ui.AddComponent<Image>();
    auto& group = ui.AddComponent<CanvasGroup>();
    auto& camera = ui.AddComponent<Camera>();
    // Each channel has a value of its own, so a fade that wrote more than alpha would show.
    // Half-way, alpha is 0.5 and the rest is unchanged; likewise the anchor's y goes from 20 to
    // 220 while x stays 10.
    image.color = {0.5f, 0.25f, 1, 0};
    rect.SetAnchoredPosition({10, 20});
    image.fillAmount = 0;
    tweens.Fade(image, 1, 0.5f).SetEase(Ease::Linear);
    tweens.Fade(group, 0.5f, 0.5f).SetEase(Ease::Linear);
    tweens.AnchorPosY(rect, 420, 0.5f).SetEase(Ease::Linear);
    tweens.Fill(image, 0.75f, 0.5f);
    tweens.OrthoSize(camera, 10, 0.5f);
    Run(0.25f);
    EXPECT_EQ(image.color, (Color{0.5f, 0.25f, 1, 0.5f}));
    EXPECT_FLOAT_EQ(group.alpha, 0.75f);
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{10, 220}));
    Run(0.25f);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 10);

    TweenHandle fade = tweens.ColorTo(image, Color{0, 0, 0, 1}, 1);
    EXPECT_TRUE(tweens.IsTweening(Ref<Image>(image)));  // a handle names the same target
    // The group sits on the same object as the image, but a target is the component itself, not
    // the object that holds it.
    EXPECT_FALSE(tweens.IsTweening(group));
    image.Destroy();
    // Two frames, not one: a destroy is carried out at the end of a frame, so the tween can find
    // its target gone only in the next.
    Run(0.125f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0);
}

// `expected` is the whole callback log, so a missing, extra or misplaced entry fails the case.
// `finalValue` tells a plain kill, which leaves the value at 0.25, from the endings that complete
// and jump to 1.
struct OrderCase {
    const char* name;
    int action;  // 0: run to the end, 1: kill early, 2: kill early with complete, 3: Complete()
    std::vector<std::string> expected;
    float finalValue;
};

TEST_F(TweenManagerTest, CallbacksRunInOrderOnCompletionAndOnKill) {
    const OrderCase cases[] = {
        {"finished and auto-killed", 0, {"start", "complete", "kill"}, 1},
        {"killed", 1, {"start", "kill"}, 0.25f},
        {"killed with complete", 2, {"start", "complete", "kill"}, 1},
        {"completed by hand", 3, {"start", "complete", "kill"}, 1},
    };
    for (const OrderCase& c : cases) {
        float value = 0;
        std::vector<std::string> log;
        TweenHandle h = FloatTween(value, 1, 1).SetEase(Ease::Linear);
        Trace(h, log);
        Run(0.25f);
        // A quarter has already run, so 0.75 would finish the tween; the extra 0.25 also shows
        // that the frames after its end add nothing.
        if (c.action == 0) Run(1);
        if (c.action == 1) h.Kill();
        if (c.action == 2) h.Kill(true);
        if (c.action == 3) h.Complete();
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_FLOAT_EQ(value, c.finalValue) << c.name;
        EXPECT_FALSE(h.IsActive()) << c.name;
        Run(0.5f);
        EXPECT_EQ(log, c.expected) << c.name << ": nothing runs twice";
    }
}

TEST_F(TweenManagerTest, UpdateRunsEveryStepBeforeCompletion) {
    float value = 0;
    std::vector<std::string> log;
    // The duration is two frames. The second one both updates and completes, with the update
    // logged first, and the last two frames of the run log nothing.
    Trace(FloatTween(value, 1, 0.125f), log, true);
    Run(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "complete", "kill"}));
}

TEST_F(TweenManagerTest, WithoutAutoKillAFinishedTweenStaysUntilKilled) {
    float value = 0;
    std::vector<std::string> log;
    TweenHandle h = FloatTween(value, 1, 0.25f).SetAutoKill(false);
    Trace(h, log);
    Run(0.5f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    // The tween has already completed, so killing it now adds only "kill"; "complete" isn't logged
    // a second time.
    tweens.KillAll();
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "kill"}));
}

// `survivors` follows the order in which the test fills its handle vector: the move on X, the
// scale on Y with the string id, then the float tween with the int id.
struct KillCase {
    const char* name;
    int kind;  // 0 target, 1 string id, 2 int id, 3 all
    bool complete;
    std::vector<bool> survivors;  // a, b, c
};

TEST_F(TweenManagerTest, KillByTargetIdOrAllWithAndWithoutCompleting) {
    const KillCase cases[] = {
        {"target", 0, false, {false, true, true}},
        {"target, complete", 0, true, {false, true, true}},
        {"id", 1, false, {true, false, true}},
        {"id, complete", 1, true, {true, false, true}},
        {"int id", 2, false, {true, true, false}},
        {"all", 3, false, {false, false, false}},
        {"all, complete", 3, true, {false, false, false}},
    };
    for (const KillCase& c : cases) {
        SceneObject& x = engine.scene().CreateObject("X");
        SceneObject& y = engine.scene().CreateObject("Y");
        float value = 0;
        int completions = 0;
        std::vector<TweenHandle> h = {
            tweens.MoveLocal(x.transform(), {8, 0, 0}, 1).SetEase(Ease::Linear),
            tweens.Scale(y.transform(), 3, 1).SetId("b").SetEase(Ease::Linear),
            FloatTween(value, 5, 1).SetId(7).SetEase(Ease::Linear),
        };
        for (TweenHandle& t : h) t.OnComplete([&completions] { ++completions; });
        Run(0.5f);
        int killed = 0;
        if (c.kind == 0) killed = tweens.KillByTarget(x.transform(), c.complete);
        if (c.kind == 1) killed = tweens.KillById("b", c.complete);
        if (c.kind == 2) killed = tweens.KillById(7, c.complete);
        if (c.kind == 3) killed = tweens.KillAll(c.complete);
        int expectedKilled = 0;
        // Each tween not listed as a survivor must have been killed, so the table also yields the
        // count that the kill call has to return and, when completing, the number of OnComplete
        // calls.
        for (size_t i = 0; i < h.size(); ++i) {
            EXPECT_EQ(h[i].IsActive(), c.survivors[i]) << c.name << " tween " << i;
            expectedKilled += c.survivors[i] ? 0 : 1;
        }
        EXPECT_EQ(killed, expectedKilled) << c.name;
        EXPECT_EQ(completions, c.complete ? expectedKilled : 0) << c.name;
        // The move goes from 0 to 8 and is stopped at half its time, so x reads 4 after a plain
        // kill and 8 when the kill completes it.
        if (!c.survivors[0]) {  // killed half-way: stays there unless completed
            EXPECT_FLOAT_EQ(x.transform().localPosition().x, c.complete ? 8.0f : 4.0f) << c.name;
        }
        // Survivors must go before the round ends, as they hold references to `value` and
        // `completions`. The frame of zero length then carries out the two destroys without
        // advancing time.
        tweens.KillAll();
        x.Destroy();
        y.Destroy();
        engine.Frame(0);
    }
}

TEST_F(TweenManagerTest, TargetQueriesAndSetTarget) {
    SceneObject& x = engine.scene().CreateObject("X");
    int field = 0;
    // A tween made from a getter and setter is given its target by hand here; the address of the
    // variable serves as the key that queries and kills look up.
    tweens.To([&] { return field; }, [&](int v) { field = v; }, 3, 1)
        .SetTarget(TweenTarget::Address(&field))
        .SetId("f");
    EXPECT_TRUE(tweens.IsTweening(TweenTarget::Address(&field)));
    EXPECT_FALSE(tweens.IsTweening(x.transform()));
    EXPECT_FALSE(tweens.IsTweening(x));  // the object is not its transform
    tweens.Scale(x.transform(), 2, 1);
    EXPECT_TRUE(tweens.IsTweening(x.transform()));
    EXPECT_TRUE(tweens.IsTweeningId("f"));
    // Exactly one is killed although two tweens are running, because the scale tween has another
    // target. The id "f" goes with the killed tween.
    EXPECT_EQ(tweens.KillByTarget(TweenTarget::Address(&field)), 1);
    EXPECT_FALSE(tweens.IsTweeningId("f"));
}

TEST_F(TweenManagerTest, IgnoringTheTimeScaleRunsWhilePausedAndTheRestStandsStill) {
    float scaled = 0, real = 0;
    int scaledCalls = 0, realCalls = 0;
    FloatTween(scaled, 1, 1).SetEase(Ease::Linear);
    FloatTween(real, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    tweens.DelayedCall(0.5f, [&] { ++scaledCalls; });
    tweens.DelayedCall(
        0.5f, [&] { ++realCalls; }, true);
    engine.SetTimeScale(0);
    // At time scale 0 the twelve frames still carry real time, so the tween set to ignore the
    // scale reaches 0.75 and its delayed call fires at 0.5. The scaled pair hasn't moved and needs
    // its full 0.5 after the scale returns to 1.
    Run(0.75f);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(real, 0.75f);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(realCalls, 1);
    engine.SetTimeScale(1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_EQ(realCalls, 1);
}

TEST_F(TweenManagerTest, DelayedCallRunsOnceAfterItsTimeAndCanBeKilled) {
    int calls = 0, killedCalls = 0;
    TweenHandle h = tweens.DelayedCall(0.5f, [&] { ++calls; });
    tweens.DelayedCall(0.5f, [&] { ++killedCalls; }).SetId("gone");
    // Seven frames, one short of the 0.5 delay. The kill therefore comes at the last moment before
    // the eighth frame, in which the other call fires.
    Run(0.4375f);
    EXPECT_EQ(calls, 0);
    tweens.KillById("gone");
    Run(0.0625f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.IsActive());
    Run(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(killedCalls, 0);
}

TEST_F(TweenManagerTest, YoyoGoesThereAndBackInTwoPlays) {
    SceneObject& obj = engine.scene().CreateObject("Button");
    int steps = 0, completions = 0;
    // The duration is that of one play: 0.25 down from 1 to 0.5, then 0.25 back. A completed yoyo
    // of two plays thus ends at its start value, 1, with a step callback for both plays and a
    // single completion.
    tweens.Scale(obj.transform(), 0.5f, 0.25f)
        .SetLoops(2, LoopType::Yoyo)
        .SetEase(Ease::Linear)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    Run(0.125f);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 0.75f);
    Run(0.125f);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 0.5f);
    Run(0.125f);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 0.75f);
    Run(0.125f);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsTweening(obj.transform()));
}

TEST_F(TweenManagerTest, EndlessLoopsRestartAndNeverComplete) {
    float value = 0;
    int completions = 0;
    TweenHandle h = tweens.Value(0, 1, 0.5f, [&](float v) { value = v; })
                        .SetLoops(-1)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { ++completions; });
    // Ten loops of 0.5 take 5 seconds. The remaining 0.125 is a quarter of the eleventh, hence the
    // value 0.25 and ten completed loops.
    Run(5.125f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(h.CompletedLoops(), 10);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(std::isinf(h.Duration()));
}

TEST_F(TweenManagerTest, PathPassesThroughItsPointsInOrder) {
    SceneObject& star = engine.scene().CreateObject("Star");
    const Vector3 points[] = {{0, 0, 4}, {2, 3, 2}, {4, 0, 0}};
    star.transform().SetPosition(points[0]);
    tweens.Path(star.transform(), points, 1, {.resolution = 10}).SetEase(Ease::Linear);
    float nearest[3] = {1e9f, 1e9f, 1e9f};
    int firstAt[3] = {-1, -1, -1};
    // The straight lines between the points add up to about 8.25 units, so at even speed a frame
    // moves the star some 0.008. That is fine enough for a frame to land within 0.02 of a point on
    // the path.
    for (int f = 0; f < 1000; ++f) {
        engine.Frame(1.0f / 1000);
        const Vector3 p = star.transform().position();
        for (int k = 0; k < 3; ++k) {
            const float d = Vector3::Distance(p, points[k]);
            if (d < nearest[k]) nearest[k] = d;
            if (d < 0.02f && firstAt[k] < 0) firstAt[k] = f;
        }
    }
    for (int k = 0; k < 3; ++k) EXPECT_LT(nearest[k], 0.02f) << "point " << k;
    EXPECT_LT(firstAt[1], firstAt[2]);
    EXPECT_GT(firstAt[1], 300);  // the middle point is reached about half-way along the length
    EXPECT_LT(firstAt[1], 700);
    engine.Frame(0.01f);  // past the end whatever the rounding of the steps
    EXPECT_EQ(star.transform().position(), points[2]);
}

TEST_F(TweenManagerTest, ACallbackThatKillsEverythingMidUpdateIsSafe) {
    float a = 0, b = 0, c = 0;
    int kills = 0;
    // The first tween has taken its step before its update callback kills all three, so `a` has
    // moved while `b` is still 0.
    FloatTween(a, 1, 1).OnUpdate([&] { tweens.KillAll(); }).OnKill([&] { ++kills; });
    FloatTween(b, 1, 1).OnKill([&] { ++kills; });
    FloatTween(c, 1, 1).OnKill([&] {
        ++kills;
        FloatTween(c, 9, 0.0625f);  // made from a kill callback: runs from the next frame
    });
    engine.Frame(0.0625f);
    EXPECT_EQ(kills, 3);
    EXPECT_GT(a, 0);
    EXPECT_FLOAT_EQ(b, 0);  // killed before its turn in the same step
    // The one left is the tween born in the kill callback: the KillAll in progress doesn't take it
    // along. It lasts a single frame, so the next one brings `c` to 9 and empties the manager.
    EXPECT_EQ(tweens.activeCount(), 1);
    engine.Frame(0.0625f);
    EXPECT_FLOAT_EQ(c, 9);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenManagerTest, ATweenWhoseTargetDiedIsKilledSilently) {
    const Vector3 path[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    // Both kinds of movement are put through the same steps, a path and a plain move, since either
    // could write to a transform that is gone.
    for (bool onPath : {false, true}) {
        SceneObject& obj = engine.scene().CreateObject("Doomed");
        int kills = 0;
        TweenHandle h = onPath ? tweens.Path(obj.transform(), path, 1)
                               : tweens.MoveLocal(obj.transform(), {5, 0, 0}, 1);
        h.OnKill([&] { ++kills; });
        engine.Frame(0.0625f);
        engine.Frame(0.0625f);  // running in its lane now
        obj.Destroy();
        engine.Frame(0.0625f);  // destroyed at the end of this frame
        // A new object may take the dead one's place in the scene: the tween must not move it.
        SceneObject& next = engine.scene().CreateObject("Next");
        engine.Frame(0.0625f);
        EXPECT_FALSE(h.IsActive()) << onPath;
        // Losing the target differs from Kill(): the tween ends without running its OnKill
        // callback.
        EXPECT_EQ(kills, 0) << onPath;
        EXPECT_EQ(next.transform().localPosition(), (Vector3{0, 0, 0})) << onPath;
        next.Destroy();
        engine.Frame(0);
    }
}

TEST_F(TweenManagerTest, KillingThroughAHandleThatItsOwnKillCallbackResets) {
    float value = 0;
    TweenHandle current;
    int kills = 0;
    for (bool complete : {false, true}) {
        // The callback overwrites the very handle whose Kill() or Complete() is still running, so
        // those methods can't rely on their own fields once callbacks have run. Complete() gets
        // here too, because the tween kills itself on completion.
        current = FloatTween(value, 1, 1).OnKill([&] {
            ++kills;
            current = TweenHandle();  // the kill callback clears the field being killed through
        });
        engine.Frame(0.0625f);
        if (complete) {
            current.Complete();
        } else {
            current.Kill();
        }
        EXPECT_FALSE(current.IsActive());
    }
    EXPECT_EQ(kills, 2);
    // The first round leaves the value part of the way; the second starts from there and
    // Complete() takes it to 1.
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenManagerTest, AStaleHandleNeverReachesTheTweenThatReusedItsRecord) {
    float a = 0, b = 0;
    TweenHandle old = FloatTween(a, 1, 1);
    old.Kill();
    engine.Frame(0.0625f);  // the record is recycled
    TweenHandle fresh = FloatTween(b, 1, 1).SetEase(Ease::Linear);
    EXPECT_FALSE(old.IsActive());
    // Had these calls reached the new tween, it would loop without end and wait 5 seconds, and the
    // checks after Run(1) would fail. On a stale handle they do nothing, chaining included.
    old.SetLoops(-1).SetDelay(5);
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    Run(1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweenManagerTest, CapacityIsReservedUpFront) {
    tweens.SetCapacity(2000, 50);
    EXPECT_GE(tweens.capacity(), 2050);
    float sink = 0;
    for (int i = 0; i < 2000; ++i) tweens.Value(0, 1, 1, [&sink](float v) { sink = v; });
    // A sequence takes a place in the same pool as a tween and counts as one active entry, so 2000
    // and 50 fill the 2050 exactly.
    for (int i = 0; i < 50; ++i) tweens.Sequence().AppendInterval(1);
    EXPECT_EQ(tweens.capacity(), 2050);  // no growth while under it
    EXPECT_EQ(tweens.activeCount(), 2050);
    tweens.Value(0, 1, 1, [&sink](float v) { sink = v; });  // beyond it the pool grows
    EXPECT_EQ(tweens.capacity(), 2051);
}

TEST_F(TweenManagerTest, PausedTweensHoldAndDefaultEaseIsASetting) {
    float value = 0;
    TweenHandle h = FloatTween(value, 1, 1);
    Run(0.5f);
    // OutQuad is 1 - (1 - t)², which gives 1 - 0.25 = 0.75 at t = 0.5. Time spent paused doesn't
    // count, so the tween still needs its other half second after Play().
    EXPECT_FLOAT_EQ(value, 0.75f);  // OutQuad at half time
    h.Pause();
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    h.Play();
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 1);
    // The new default applies to the tween created after it, which reads 0.5 at half time instead
    // of 0.75.
    tweens.SetDefaultEase(Ease::Linear);
    float other = 0;
    FloatTween(other, 1, 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(other, 0.5f);
}

}  // namespace
