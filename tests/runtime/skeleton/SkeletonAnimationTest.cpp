/*
 * Plays the fixture skeleton "walker" on a model in a real Engine and checks poses, draws, events
 * and logging. Most tests call Play, let Run step whole frames, then read the pose through Draws
 * or boneWorld and the events through the listener the fixture adds. The last test calls Advance
 * directly on skeletons made in code, to control the exact step. The asset folder has to be set
 * before the component exists, which the order of the fixture's members ensures.
 */
#include "runtime/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/skeleton/SkeletonLibrary.h"

using namespace devour;

namespace {

class SkeletonAnimationTest : public ::testing::Test {
  protected:
    SkeletonAnimationTest() {
        // An offset model shows that draws are in world space: x values below start from 10.
        model.transform().SetPosition({10, 0, 0});
        anim.AddListener([this](std::string_view type) { events.emplace_back(type); });
    }
    void Run(float seconds) {
        // The step of 0.125 is exact in binary, so times add up without error and frames land on
        // key times; Run(0.25f) is two frames. The small margin keeps rounding in the argument
        // from adding a frame.
        for (float t = 0; t < seconds - 1e-6f; t += 0.125f) engine.Frame(0.125f);
    }
    std::vector<SlotDraw> Draws() const {
        std::vector<SlotDraw> out;
        anim.CollectDraws(out);
        return out;
    }
    int Count(const std::string& type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

    // Before the model is made: its skeleton loads when the component is added.
    bool UseFixtureFolder() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        engine.Use<SkeletonLibrary>().SetAssetFolder(
            (std::filesystem::path(__FILE__).parent_path() / "fixtures").string());
        return true;
    }

    Engine engine;
    // Members are initialised in the order declared, so this call runs after the engine is built
    // and before the model and its component. Moving it below them would load the skeleton from
    // the wrong folder.
    bool ready = UseFixtureFolder();
    SceneObject& model = engine.scene().CreateObject("Model");
    SkeletonAnimation& anim = model.AddComponent<SkeletonAnimation>("walker");
    std::vector<std::string> events;
};

TEST_F(SkeletonAnimationTest, PosesBonesSlotsAndColoursAlongTheKeys) {
    auto draws = Draws();  // setup pose before anything plays
    // Only two of the three slots draw, because the hat has no display in the setup pose.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].color, (Color{1, 0.5f, 0.5f, 1}));
    anim.Play("walk", 0);
    Run(0.25f);
    draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[1].world.tx, 10);  // stepped translate: still the first key
    Run(0.25f);
    draws = Draws();
    ASSERT_EQ(draws.size(), 3u);  // the hat appears at 0.5
    EXPECT_EQ(draws[0].sprite, "w/arm");
    EXPECT_EQ(draws[2].sprite, "w/hat");
    EXPECT_FLOAT_EQ(draws[1].world.tx, 11);
    EXPECT_FLOAT_EQ(draws[1].world.ty, 0.5f);
    EXPECT_EQ(draws[1].color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));  // keys replace the setup colour
    // The arm: body (1, 0.5) then (0.25, 0), rotated 45 degrees, x scaled by 2.
    EXPECT_FLOAT_EQ(draws[0].world.tx, 11.25f);
    // The x axis is (2 cos 45, 2 sin 45) = (1.414, 1.414) and c is -sin 45 = -0.707, as the y
    // scale stays 1.
    EXPECT_NEAR(draws[0].world.a, 1.41421356f, 1e-5f);
    EXPECT_NEAR(draws[0].world.b, 1.41421356f, 1e-5f);
    EXPECT_NEAR(draws[0].world.c, -0.70710678f, 1e-5f);
    EXPECT_EQ(anim.lastAnimationName(), "walk");
}

TEST_F(SkeletonAnimationTest, EasedKeysFollowTheirCurve) {
    anim.Play("idle", 0);
    Run(0.25f);  // InQuad at half way: 0.25 of the way from 1 to 3
    EXPECT_FLOAT_EQ(anim.boneWorld(1).a, 1.5f);
}

TEST_F(SkeletonAnimationTest, CompleteIsRaisedOnceAfterTheLastOfTwoPlays) {
    anim.Play("idle", 2);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    // One play of "idle" lasts 0.5 s, so at 0.75 s only the first of two has ended. The end of the
    // last play raises "complete" instead of another "loopComplete".
    Run(0.75f);
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(Count("loopComplete"), 1);
    Run(0.25f);
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(anim.boneWorld(1).a, 3);  // held at the end pose
    Run(2);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "loopComplete", "complete"}));
}

TEST_F(SkeletonAnimationTest, APlayOfZeroTimesNeverCompletes) {
    anim.Play("idle", 0);
    Run(10);
    EXPECT_EQ(Count("complete"), 0);
    // 10 s of 0.5 s plays is 20 ends, each reported as a loop and none as the finish.
    EXPECT_EQ(Count("loopComplete"), 20);
    EXPECT_TRUE(anim.isPlaying());
}

TEST_F(SkeletonAnimationTest, OmittedCountComesFromTheDataAndEmptyNameIsTheDefault) {
    anim.Play("idle");  // playCount 2 in the file
    Run(1);
    EXPECT_EQ(Count("complete"), 1);
    anim.Play("");  // "walk", forever
    EXPECT_EQ(anim.lastAnimationName(), "walk");
    Run(5);
    EXPECT_EQ(Count("complete"), 1);
}

TEST_F(SkeletonAnimationTest, FreezesAtTimeScaleZeroAndFollowsItsOwnScale) {
    anim.Play("walk", 0);
    engine.SetTimeScale(0);
    Run(1);
    EXPECT_FLOAT_EQ(anim.currentTime(), 0);
    engine.SetTimeScale(1);
    anim.timeScale = 2;
    Run(0.25f);
    // The component's own scale multiplies the frame's time: 0.25 s at scale 2 is 0.5 s of
    // animation.
    EXPECT_FLOAT_EQ(anim.currentTime(), 0.5f);
}

TEST_F(SkeletonAnimationTest, StopHoldsThePoseAndTintsMultiply) {
    anim.Play("walk", 0);
    Run(0.5f);
    anim.Stop();
    Run(0.25f);
    EXPECT_FLOAT_EQ(anim.currentTime(), 0.5f);
    EXPECT_EQ(Draws().size(), 3u);
    anim.SetColor({1, 1, 1, 0.5f});
    anim.SetSlotTint(1, {0, 1, 1, 1});
    // Slot colour, slot tint and the component's colour multiply per channel: red 0.5 * 0 * 1 = 0,
    // alpha 0.5 * 1 * 0.5 = 0.25.
    EXPECT_EQ(Draws()[1].color, (Color{0, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(Draws()[0].color, (Color{1, 1, 1, 0.5f}));
}

TEST_F(SkeletonAnimationTest, ListenersMayRemoveThemselvesAndAddOthersDuringAnEvent) {
    int late = 0, once = 0;
    int onceId = 0;
    // The id is known only after AddListener returns, so the lambda captures the variable by
    // reference and reads it when the event arrives.
    onceId = anim.AddListener([&](std::string_view) {
        ++once;
        anim.RemoveListener(onceId);
        anim.AddListener([&](std::string_view) { ++late; });
    });
    anim.Play("idle", 1);  // "start": once runs, late is added
    EXPECT_EQ(once, 1);
    // A listener added during an event is first called for the next one.
    EXPECT_EQ(late, 0);
    Run(0.5f);  // "complete"
    EXPECT_EQ(once, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(SkeletonAnimationTest, MissingSkeletonOrAnimationIsLoggedAndHarmless) {
    SkeletonAnimation& ghost = model.AddComponent<SkeletonAnimation>("nowhere");
    EXPECT_TRUE(engine.log().Contains(
        "skeleton file not found: " + engine.Use<SkeletonLibrary>().assetFolder() +
        "/skeleton/nowhere.json"));
    // Playing on a component without a skeleton logs and does nothing else; the frames run at the
    // end of the test include this component too.
    ghost.Play("walk", 1);
    EXPECT_TRUE(engine.log().Contains("skeleton \"nowhere\" has no animation \"walk\""));
    std::vector<SlotDraw> out;
    ghost.CollectDraws(out);
    EXPECT_TRUE(out.empty());
    anim.Play("run", 1);
    // A failed Play raises no "start" and leaves the last animation name empty.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(anim.lastAnimationName(), "");
    Run(0.25f);
}

TEST_F(SkeletonAnimationTest, TheLibraryParsesEachFileOnce) {
    auto& library = engine.Use<SkeletonLibrary>();
    const auto a = library.Get("walker");
    const auto b = library.Get("walker");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(anim.data(), a.get());
    // The failed lookup is remembered as well. The fixture never asked for this name, so the two
    // calls here would otherwise log twice.
    library.Get("nowhere");
    library.Get("nowhere");
    EXPECT_EQ(engine.log().CountOf("skeleton file not found: " + library.assetFolder() +
                                   "/skeleton/nowhere.json"),
              1);
}

// A duration so small that taking it off the play time changes nothing once hung the frame
// loop for good; each step must end, with the plays counted and the play time inside the loop.
TEST_F(SkeletonAnimationTest, TinyDurationsEndEveryStep) {
    // In float, 0.125 - 1e-30 is still 0.125, and near 1e6 neighbouring values are 0.0625 apart,
    // so taking off 1e-7 is lost too. In the last case 0.125 / 1e-7 is about 1.25 million plays,
    // enough to pass the 1000000 asked for.
    const struct {
        float duration;
        int times;
        float step;
        bool completes;
    } cases[] = {
        {1e-30f, 0, 0.125f, false}, {1e-7f, 0, 0.125f, false},      {1e-7f, 0, 1e6f, false},
        {1e-30f, 3, 0.125f, true},  {1e-7f, 1000000, 0.125f, true},
    };
    for (const auto& c : cases) {
        auto data = std::make_shared<SkeletonData>();
        SkeletonAnimationData tiny;
        tiny.name = "tiny";
        tiny.duration = c.duration;
        data->animations.push_back(tiny);
        anim.SetSkeleton(data);
        // Events from the case before would otherwise be counted in this one.
        events.clear();
        anim.Play("tiny", c.times);
        anim.Advance(c.step);
        EXPECT_EQ(anim.isPlaying(), !c.completes) << c.duration << " x" << c.times;
        EXPECT_EQ(Count("complete"), c.completes ? 1 : 0) << c.duration;
        if (!c.completes) {
            // At least one is asked for, not one per play; the number of plays is checked through
            // completedPlays.
            EXPECT_GE(Count("loopComplete"), 1) << c.duration;
            EXPECT_LT(anim.currentTime(), c.duration) << c.duration;
            EXPECT_GT(anim.completedPlays(), 1000) << c.duration;
        }
    }
}

}  // namespace
