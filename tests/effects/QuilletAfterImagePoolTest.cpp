/*
 * Attaches an after-image trail to a moving skeleton and checks when ghosts appear, what they
 * copy, how they fade and how they are reused. The trail fills its pool in the first frame, then
 * at each interval takes the first idle ghost, places it where the source stands and fades it
 * until it is hidden and free again. Both times are whole numbers of frames, four for the interval
 * and eight for the life of a ghost, so the tests can name the exact frame of each change.
 */
#include "effects/QuilletAfterImagePool.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/Engine.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/skeleton/SkeletonLibrary.h"

using namespace devour;

namespace {

constexpr float kDt = 1.0f / 32;  // binary-exact, so every interval ends on a frame

// A bone that moves over "run": its first pose differs from any later one.
SkeletonData RunnerSkeleton() {
    SkeletonData d;
    d.name = "runner";
    d.bones.push_back({.name = "root"});
    d.slots.push_back({.name = "body", .bone = 0, .hasDisplay = true, .display = "body"});
    SkeletonAnimationData run{
        .name = "run", .duration = 1, .playCount = 0, .bones = {}, .slots = {}};
    SkeletonBoneTimeline slide;
    // The first key keeps its defaults, and the second puts the bone at x = 4 after one second.
    // Any bone x above 0 therefore means that "run" has advanced.
    slide.translate.resize(2);
    slide.translate[1].time = 1;
    slide.translate[1].x = 4;
    run.bones.push_back(slide);
    d.animations.push_back(
        {.name = "stand", .duration = 1, .playCount = 0, .bones = {}, .slots = {}});
    d.animations.push_back(std::move(run));
    return d;
}

SceneObject& Ghost(Scene& scene, SceneObject* parent) {
    SceneObject& o = scene.CreateObject("Ghost", parent);
    o.AddComponent<SkeletonAnimation>("runner");
    return o;
}

class QuilletAfterImagePoolTest : public ::testing::Test {
  protected:
    QuilletAfterImagePoolTest() {
        // Position, rotation and mirroring all differ from the defaults, so a ghost that failed to
        // copy one of them would be noticed.
        runner.transform().SetPosition({2, 3, 0});
        runner.transform().SetRotation(30);
        runner.transform().SetLocalScale({-1, 1, 1});
        source.Play("run", 0);
        trail.quilletPrefab = Ghost;
        trail.interval = 4 * kDt;
        trail.activeTime = 8 * kDt;
        trail.SetSourceModel(source);
    }
    std::vector<SceneObject*> Showing() const {
        std::vector<SceneObject*> out;
        for (const ObjectRef& g : trail.imagePool)
            if (g && g->activeSelf()) out.push_back(g.get());
        return out;
    }
    static float Alpha(const SceneObject& ghost) {
        return ghost.GetComponent<SkeletonAnimation>()->color().a;
    }

    // Returns a value only so that it can initialise a member. Members are initialised in the
    // order of their declaration, so prepared has to stay after engine and before source.
    static bool Prepare(Engine& e) {
        e.log().SetEcho(false);
        e.log().SetCapture(true);
        e.Use<SkeletonLibrary>().Add("runner", RunnerSkeleton());
        return true;
    }

    Engine engine;
    bool prepared = Prepare(engine);  // the skeleton exists before the models load it
    SceneObject& runner = engine.scene().CreateObject("Runner");
    SkeletonAnimation& source = runner.AddComponent<SkeletonAnimation>("runner");
    QuilletAfterImagePool& trail = runner.AddComponent<QuilletAfterImagePool>();
};

TEST_F(QuilletAfterImagePoolTest, AGhostComesEachIntervalWithTheSourcesPlaceAndFirstPose) {
    engine.Frame(kDt);
    ASSERT_EQ(trail.imagePool.size(), 10u);
    EXPECT_TRUE(Showing().empty());
    engine.Frame(kDt);
    engine.Frame(kDt);
    EXPECT_TRUE(Showing().empty());
    // The interval is 4/32 = 0.125 s.
    engine.Frame(kDt);  // 4 frames: the first interval is over

    ASSERT_EQ(Showing().size(), 1u);
    SceneObject& ghost = *Showing()[0];
    EXPECT_EQ(&ghost, trail.imagePool[0].get()) << "the first idle ghost is taken";
    EXPECT_EQ(ghost.parent(), nullptr);
    EXPECT_EQ(ghost.transform().position(), (Vector3{2, 3, 0}));
    EXPECT_FLOAT_EQ(ghost.transform().rotation(), 30);
    EXPECT_EQ(ghost.transform().localScale(), (Vector3{-1, 1, 1}));
    const auto& model = *ghost.GetComponent<SkeletonAnimation>();
    EXPECT_EQ(model.lastAnimationName(), "run");
    EXPECT_FALSE(model.isPlaying());
    EXPECT_FLOAT_EQ(model.boneWorld(0).tx, 0) << "held at the first pose";
    EXPECT_GT(source.boneWorld(0).tx, 0) << "while the source has moved on";
    EXPECT_FLOAT_EQ(Alpha(ghost), 0.5f);

    // The source walks away; the ghost stays where it appeared, and the next one follows.
    runner.transform().SetPosition({5, 3, 0});
    for (int i = 0; i < 4; ++i) engine.Frame(kDt);
    ASSERT_EQ(Showing().size(), 2u);
    EXPECT_EQ(ghost.transform().position(), (Vector3{2, 3, 0}));
    EXPECT_EQ(Showing()[1]->transform().position(), (Vector3{5, 3, 0}));
}

TEST_F(QuilletAfterImagePoolTest, AGhostFadesFromHalfToNothingAndGoesBack) {
    for (int i = 0; i < 4; ++i) engine.Frame(kDt);
    ASSERT_EQ(Showing().size(), 1u);
    SceneObject& ghost = *Showing()[0];
    // Eight frames of activeTime: 0.5 less 1/16 each frame, then hidden.
    for (int k = 0; k < 8; ++k) {
        ASSERT_TRUE(ghost.activeSelf()) << "frame " << k;
        // Halfway, at k = 4, alpha is 0.25; at k = 7 it is 0.0625, and the next frame hides the
        // ghost.
        EXPECT_FLOAT_EQ(Alpha(ghost), 0.5f - 0.5f * static_cast<float>(k) / 8) << "frame " << k;
        engine.Frame(kDt);
    }
    EXPECT_FALSE(ghost.activeSelf());
    // GetInactiveImage goes through the pool in order, so this ghost comes before later ones that
    // have not been used yet.
    EXPECT_EQ(trail.GetInactiveImage(), &ghost) << "back in the pool, first in line again";
}

TEST_F(QuilletAfterImagePoolTest, WhenEveryGhostShowsADueOneIsSkipped) {
    // activeTime 8 frames > 2 ghosts x 2 frames: at most two show, the rest are skipped.
    trail.poolSize = 2;
    // Both settings are changed before the first frame, in which the pool is built.
    trail.interval = 2 * kDt;
    std::vector<size_t> showing;
    for (int i = 0; i < 24; ++i) {
        engine.Frame(kDt);
        showing.push_back(Showing().size());
        EXPECT_LT(trail.timer, trail.interval) << "the timer restarts even for a skipped ghost";
    }
    // A ghost made at frame f hides in the routines of frame f + 8, after that frame's due
    // ghost has already been refused.
    const std::vector<size_t> expected = {0, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 1,
                                          1, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 2};
    EXPECT_EQ(showing, expected);
}

TEST_F(QuilletAfterImagePoolTest, WithoutASourceNoGhostShows) {
    trail.SetSourceModel(Ref<SkeletonAnimation>());
    for (int i = 0; i < 32; ++i) engine.Frame(kDt);
    EXPECT_TRUE(Showing().empty());
    // Eight intervals pass without a source, yet the message is logged once.
    EXPECT_EQ(engine.log().CountOf("QuilletAfterImagePool: no source animation on Runner "
                                   "(SetSourceModel); no after-images"),
              1);

    trail.SetSourceModel(source);
    for (int i = 0; i < 4; ++i) engine.Frame(kDt);
    EXPECT_EQ(Showing().size(), 1u) << "ghosts come once a source is set";
}

TEST_F(QuilletAfterImagePoolTest, StoppingHidesTheGhostsAndDestroyingTakesThem) {
    for (int i = 0; i < 8; ++i) engine.Frame(kDt);
    ASSERT_EQ(Showing().size(), 2u);
    trail.SetEnabled(false);
    EXPECT_TRUE(Showing().empty()) << "no fade is left half done";

    // The references are copied first, because the trail and its list go away with the runner. The
    // ghosts have no parent, so they are not destroyed as the runner's children; the trail itself
    // has to take them along.
    const std::vector<ObjectRef> ghosts = trail.imagePool;
    runner.Destroy();
    engine.Frame(kDt);
    for (const ObjectRef& g : ghosts) EXPECT_FALSE(g);
}

}  // namespace
