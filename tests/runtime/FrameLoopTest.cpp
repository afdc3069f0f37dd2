/*
 * Drives the engine frame by frame with fixed time steps and checks what a frame runs, in which
 * order and on which clock. The fixture holds an engine, an object and a component that counts its
 * steps; other components and systems note their calls in a list or a counter, which the case
 * compares after a set number of frames. The expected counts follow from frame time, time scale
 * and the order in which things were added.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Engine.h"

using namespace devour;

namespace {

struct Counter : Component {
    int frames = 0, physics = 0;
    void OnFrame() override { ++frames; }
    void OnPhysicsStep() override { ++physics; }
};

class FrameLoopTest : public ::testing::Test {
  protected:
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }
    // Must stay declared before the two references below, which are bound by calls on it while the
    // fixture is built.
    Engine engine;
    SceneObject& obj = engine.scene().CreateObject("Obj");
    Counter& counter = obj.AddComponent<Counter>();
};

TEST_F(FrameLoopTest, GameTimeScalesAndRealTimeDoesNot) {
    engine.SetTimeScale(0.5f);
    Run(10);
    // Ten frames of 0.1 s are 1 s of real time and, at scale 0.5, half a second of game time.
    EXPECT_NEAR(engine.time().time, 0.5, 1e-6);
    EXPECT_NEAR(engine.time().unscaledTime, 1.0, 1e-6);
    engine.SetTimeScale(0);
    Run(10);
    EXPECT_NEAR(engine.time().time, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0);
}

TEST_F(FrameLoopTest, PhysicsStepsFollowAccumulatedGameTime) {
    Run(1);  // first-frame step only: physics and frames begin once started
    counter.physics = 0;
    Run(10, 0.05f);  // 0.5 s of game time at 0.02 s per step
    // A frame of 0.05 s holds two and a half steps, so the remainder has to carry over: dropping
    // it would give 2 steps a frame, 20 in all.
    EXPECT_EQ(counter.physics, 25);
    engine.SetTimeScale(0);
    counter.physics = 0;
    const int framesBefore = counter.frames;
    Run(10, 0.05f);
    EXPECT_EQ(counter.physics, 0) << "no physics while the time scale is 0";
    EXPECT_EQ(counter.frames, framesBefore + 10) << "per-frame steps go on";
}

TEST_F(FrameLoopTest, FrameOrderIsFixed) {
    std::vector<std::string> order;
    struct Steps : Component {
        std::vector<std::string>* out;
        explicit Steps(std::vector<std::string>* o) : out(o) {}
        void OnFirstFrame() override { out->push_back("first"); }
        void OnPhysicsStep() override { out->push_back("physics"); }
        void OnFrame() override { out->push_back("frame"); }
        void OnAfterFrame() override { out->push_back("after"); }
        void OnDestroyed() override { out->push_back("destroyed"); }
    };
    auto& s = engine.scene().CreateObject("S").AddComponent<Steps>(&order);
    // The list is passed as a parameter because a coroutine copies its parameters into its own
    // frame. A capture would stay in the lambda object, a temporary that is gone before the
    // routine resumes.
    s.StartRoutine([](std::vector<std::string>* out) -> Routine {
        co_await NextFrame{};
        out->push_back("routine");
    }(&order));
    // Destroys the object while the frame is still going. The list below has "after" behind this
    // call and "destroyed" last, so the destruction has to wait until the frame's steps are done.
    s.Invoke("Call", 0, [&] {
        order.push_back("delayed");
        s.object().Destroy();
    });
    engine.Frame(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "physics", "frame", "routine", "delayed",
                                               "after", "destroyed"}));
}

TEST_F(FrameLoopTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    bool game = false, real = false, delayed = false;
    counter.StartRoutine([](bool* done) -> Routine {
        co_await WaitSeconds{1};
        *done = true;
    }(&game));
    counter.StartRoutine([](bool* done) -> Routine {
        co_await WaitRealSeconds{1};
        *done = true;
    }(&real));
    counter.Invoke("Later", 1, [&] { delayed = true; });
    engine.SetTimeScale(0);
    // Two seconds of real time and none of game time: the real wait of 1 s ends, while the game
    // wait and the delayed call have not moved.
    Run(20);
    EXPECT_FALSE(game);
    EXPECT_FALSE(delayed);
    EXPECT_TRUE(real);
    engine.SetTimeScale(1);
    Run(11);
    EXPECT_TRUE(game);
    EXPECT_TRUE(delayed);
}

TEST_F(FrameLoopTest, DelayedCallsCancelByNameOrAllAndRepeat) {
    std::vector<std::string> ran;
    counter.Invoke("A", 0.25f, [&] { ran.push_back("A"); });
    counter.Invoke("B", 0.25f, [&] { ran.push_back("B"); });
    counter.InvokeRepeating("Tick", 0.1f, 0.2f, [&] { ran.push_back("T"); });
    EXPECT_TRUE(counter.IsInvoking("A"));
    counter.CancelInvoke("A");
    EXPECT_FALSE(counter.IsInvoking("A"));
    EXPECT_TRUE(counter.IsInvoking("B"));
    Run(6);  // 0.6 s: ticks at 0.1, 0.3, 0.5; B at 0.25
    // B, due at 0.25, and the tick due at 0.3 can come up in the same frame; the one due earlier
    // is expected first.
    EXPECT_EQ(ran, (std::vector<std::string>{"T", "B", "T", "T"}));
    counter.CancelInvoke();
    EXPECT_FALSE(counter.IsInvoking());
    Run(5);
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(FrameLoopTest, DelayedCallScheduledByACallWaitsForNextFrame) {
    int runs = 0;
    // Schedules itself again with no delay. If a call added while calls run were taken in the same
    // frame, that frame would never end; three frames must give exactly three runs.
    std::function<void()> again = [&] {
        ++runs;
        counter.Invoke("Again", 0, again);
    };
    counter.Invoke("Again", 0, again);
    Run(3);
    EXPECT_EQ(runs, 3);
}

TEST_F(FrameLoopTest, RoutineWaitsOnAnotherRoutineAndStopsWithItsOwner) {
    std::vector<int> steps;
    auto inner = [](std::vector<int>* s) -> Routine {
        s->push_back(1);
        co_await WaitSeconds{0.2f};
        s->push_back(2);
    };
    // `outer` is a named local, so the `inner` it captured is still there when the coroutine body
    // reads it.
    auto outer = [inner](std::vector<int>* s) -> Routine {
        co_await inner(s);
        s->push_back(3);
        for (;;) {
            co_await NextFrame{};
            s->push_back(4);
        }
    };
    RoutineHandle h = counter.StartRoutine(outer(&steps));
    EXPECT_EQ(steps, (std::vector<int>{1})) << "runs to its first wait at once";
    Run(3);
    // The second frame completes the 0.2 s wait: the inner routine adds 2 and ends, and the outer
    // one goes on to 3 in the same frame. The third frame adds 4.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(engine.routines().IsRunning(h));
    obj.Destroy();
    Run(1);
    EXPECT_FALSE(engine.routines().IsRunning(h));
    const size_t n = steps.size();
    Run(3);
    EXPECT_EQ(steps.size(), n);
}

TEST_F(FrameLoopTest, RoutineStoppedByHandleOrFromInside) {
    int ticks = 0;
    RoutineHandle self;
    auto looping = [](int* t) -> Routine {
        for (;;) {
            ++*t;
            co_await NextFrame{};
        }
    };
    RoutineHandle a = counter.StartRoutine(looping(&ticks));
    Run(2);
    counter.StopRoutine(a);
    const int after = ticks;
    Run(2);
    EXPECT_EQ(ticks, after);

    bool resumedAfterStop = false;
    self = counter.StartRoutine([](Counter* c, bool* flag) -> Routine {
        co_await NextFrame{};
        c->StopAllRoutines();  // stops itself: ends at its next wait
        co_await NextFrame{};
        *flag = true;
    }(&counter, &resumedAfterStop));
    Run(4);
    EXPECT_FALSE(resumedAfterStop);
    EXPECT_FALSE(engine.routines().IsRunning(self));
}

TEST_F(FrameLoopTest, RoutinesEndWhenTheObjectIsDeactivated) {
    int ticks = 0;
    counter.StartRoutine([](int* t) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++*t;
        }
    }(&ticks));
    Run(2);
    // Going inactive must end the routine for good: were it merely paused, the two frames after
    // the object is active again would bring the ticks to 4.
    obj.SetActive(false);
    obj.SetActive(true);
    Run(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(engine.routines().CountFor(&counter), 0);
}

TEST_F(FrameLoopTest, ExceptionInAStepIsLoggedNotFatal) {
    // An exception that left the frame loop would end the case at the first frame, before the log
    // is searched.
    struct Thrower : Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    engine.log().SetEcho(false);
    engine.log().SetCapture(true);
    engine.scene().CreateObject("T").AddComponent<Thrower>();
    Run(2);
    EXPECT_TRUE(engine.log().Contains("component step ended by an exception: boom"));
    EXPECT_GT(counter.frames, 0);
}

}  // namespace

namespace {
// Systems that note each step they get: one of their own, one through a base that declares it,
// one that declares none, and one added by a step while the frame runs.
struct NotedSystem : EngineSystem {
    NotedSystem(std::vector<std::string>& out, std::string called)
        : log(out), name(std::move(called)) {}
    void Step(FramePhase phase, Engine& /*engine*/) override {
        log.push_back(name + ":" + std::to_string(static_cast<int>(phase)));
    }
    std::vector<std::string>& log;
    std::string name;
};
struct InheritedStep : NotedSystem {
    using NotedSystem::NotedSystem;
};
struct NoStep : EngineSystem {};
struct LateSystem : NotedSystem {
    using NotedSystem::NotedSystem;
};
struct AddsLate : EngineSystem {
    explicit AddsLate(std::vector<std::string>& out) : log(out) {}
    void Step(FramePhase phase, Engine& engine) override {
        // The lookup makes the add happen once, as a later frame finds the late system already
        // there. The add comes while the systems are being stepped, so their list grows under the
        // loop that reads it.
        if (phase == FramePhase::Tweens && !engine.FindSystem<LateSystem>())
            engine.AddSystem<LateSystem>(log, "late");
    }
    std::vector<std::string>& log;
};
}  // namespace

TEST_F(FrameLoopTest, EverySystemWithAStepGetsEachPhaseInTheOrderAdded) {
    std::vector<std::string> log;
    engine.AddSystem<NotedSystem>(log, "own");
    engine.AddSystem<NoStep>();
    engine.AddSystem<AddsLate>(log);
    engine.AddSystem<InheritedStep>(log, "base");
    engine.Frame(0.1f);
    // Phases: 0 input, 1 tweens, 2 draw; the late one joins in the phase that added it.
    EXPECT_EQ(log, (std::vector<std::string>{"own:0", "base:0", "own:1", "base:1", "late:1",
                                             "own:2", "base:2", "late:2"}));
    EXPECT_NE(engine.FindSystem<NoStep>(), nullptr);
}

namespace {
// Counts its per-frame steps; `onFrame` and `onDisabled` let a case change the tree from a step.
struct Stepper : Component {
    int frames = 0;
    std::function<void()> onFrame, onDisabled;
    void OnFrame() override {
        ++frames;
        if (onFrame) onFrame();
    }
    void OnDisabled() override {
        if (onDisabled) onDisabled();
    }
};
}  // namespace

// The per-frame list follows every enable, disable and destruction: each running component is
// stepped exactly once a frame, and an ended one never again, even when a component made later
// takes its memory.
TEST_F(FrameLoopTest, TheStepListsFollowEveryEnableDisableAndDestruction) {
    struct Case {
        const char* what;
        // Gets the two steppers (a made before b) after their first frame; returns the one
        // whose count is checked.
        std::function<Stepper*(Engine&, Stepper& a, Stepper& b)> change;
        // Counts go on from the 2 frames made before the change: 3, 4, 5 is one step in each
        // frame, while 2, 3, 4 means the first was missed.
        std::vector<int> want;  // its frame count after each of three more frames
    };
    const std::vector<Case> cases = {
        {"a later one enabled by an earlier one's step runs in that frame",
         [](Engine&, Stepper& a, Stepper& b) {
             // b's turn comes after a's, so it is enabled in time and reaches 3 in the first
             // frame.
             b.SetEnabled(false);
             a.onFrame = [&b] { b.SetEnabled(true); };
             return &b;
         },
         {3, 4, 5}},
        {"an earlier one enabled by a later one's step waits for the next frame",
         [](Engine&, Stepper& a, Stepper& b) {
             a.SetEnabled(false);
             // a's turn has passed when b steps, so its count stays at 2 for that frame.
             b.onFrame = [&a] { a.SetEnabled(true); };
             return &a;
         },
         {2, 3, 4}},
        {"disabled and enabled again between frames, once a frame",
         [](Engine&, Stepper& a, Stepper&) {
             a.SetEnabled(false);
             a.SetEnabled(true);
             return &a;
         },
         {3, 4, 5}},
        {"its object hidden and shown again in a step, once a frame",
         [](Engine&, Stepper& a, Stepper& b) {
             // a has already stepped when b hides and shows it, so a new place in the list must
             // not earn it a second step in the same frame.
             b.onFrame = [&a] {
                 a.object().SetActive(false);
                 a.object().SetActive(true);
             };
             return &a;
         },
         {3, 4, 5}},
        {"destroyed while its disabled step enables it again, then its memory reused",
         [](Engine& e, Stepper& a, Stepper&) -> Stepper* {
             a.onDisabled = [&a] {
                 a.onDisabled = nullptr;
                 a.SetEnabled(false);
                 a.SetEnabled(true);
             };
             // Destroying runs the disabled step above, which enables the component again in the
             // middle of its end. No entry for it may be left in the list.
             a.Destroy();
             e.Frame(0.1f);
             // An object of the same type may be given the address just freed. A stale entry would
             // then step it as well, and its count would rise by two a frame.
             Stepper& fresh = e.scene().CreateObject("Fresh").AddComponent<Stepper>();
             e.Frame(0.1f);  // its first frame
             fresh.frames = 0;
             return &fresh;
         },
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        e.log().SetEcho(false);
        Stepper& a = e.scene().CreateObject("A").AddComponent<Stepper>();
        Stepper& b = e.scene().CreateObject("B").AddComponent<Stepper>();
        e.Frame(0.1f);  // first-frame steps
        e.Frame(0.1f);
        ASSERT_EQ(a.frames, 2);  // the first frame steps too
        Stepper* watched = c.change(e, a, b);
        std::vector<int> got;
        for (int i = 0; i < 3; ++i) {
            e.Frame(0.1f);
            got.push_back(watched->frames);
        }
        EXPECT_EQ(got, c.want);
    }
}
