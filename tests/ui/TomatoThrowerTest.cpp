/*
 * Plays the tomato show frame by frame on a bare engine and checks which tomatoes are visible at
 * each moment and that they are hidden again afterwards. Build puts inactive tomatoes under one
 * holder and then adds the thrower, which picks among those children. The tests start a show, step
 * frames of 1/60 s and read each tomato's active flag and alpha. Others cut a show short with a
 * second throw or by killing all tweens.
 */
#include "ui/TomatoThrower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

using namespace devour;

namespace {

class TomatoThrowerTest : public ::testing::Test {
  protected:
    void Build(int tomatoes) {
        engine.log().SetEcho(false);
        SceneObject& trouble = engine.scene().CreateObject("Trouble");
        for (int i = 0; i < tomatoes; ++i) {
            SceneObject& t = engine.scene().CreateObject("Tomato" + std::to_string(i), &trouble);
            t.AddComponent<RectTransform>();
            t.AddComponent<Image>("UI/event/tomato_1");
            t.SetActive(false);
        }
        // Added last, so that the holder's children are in place when the component is created.
        thrower = &trouble.AddComponent<TomatoThrower>();
    }
    SceneObject& Tomato(int i) { return *thrower->object().GetChild(i); }
    // Build adds no CanvasGroup, and a tomato without one is drawn fully opaque, hence the 1.
    float Alpha(int i) {
        auto* g = Tomato(i).GetComponent<CanvasGroup>();
        return g ? g->alpha : 1.0f;
    }
    bool Visible(int i) { return Tomato(i).activeSelf() && Alpha(i) > 0.001f; }
    void Frame() { engine.Frame(1.0f / 60); }

    Engine engine;
    TomatoThrower* thrower = nullptr;
};

TEST_F(TomatoThrowerTest, EveryThrownTomatoShowsOneAtATimeAndAllResetAtTheEnd) {
    Build(3);  // few tomatoes: throws share them
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine.random().Seed(seed);
        thrower->ThrowTomatoes();
        // The shortest show has 3 throws of 2 tomatoes: 6 s of flight plus 3 gaps of 0.8 s gives
        // 8.4 s.
        const float duration = thrower->tomatoMainSequence.Duration();
        // Three throws of 2 or 3 tomatoes, 1 s each, 0.8 s apart, each after up to 0.3 s.
        EXPECT_GE(duration, 8.4f - 1e-4f);
        EXPECT_LT(duration, 3 * 3 + 2.4f + 0.9f);
        // Without the 2.4 s of gaps, the rest is one second per tomato plus at most 0.9 s of
        // random delays, so rounding down gives the number thrown: 10.7 s leaves 8.3, so 8. The
        // small addend stops float error from turning an exact 8 into 7.
        const int thrown = static_cast<int>(std::floor(duration - 2.4f + 1e-3f));

        int appearances = 0;
        // Marks a tomato as already counted during its current appearance. It is set at nearly
        // full alpha and cleared only once the tomato is invisible, so a fade is not counted twice
        // but a second throw of the same tomato is.
        std::vector<bool> shown(3, false);
        for (float t = 0; t < duration + 0.1f; t += 1.0f / 60) {
            Frame();
            int visible = 0;
            for (int i = 0; i < 3; ++i) {
                visible += Visible(i) ? 1 : 0;
                const bool full = Tomato(i).activeSelf() && Alpha(i) > 0.99f;
                if (full && !shown[static_cast<size_t>(i)]) ++appearances;
                if (!Visible(i)) shown[static_cast<size_t>(i)] = false;
                if (full) shown[static_cast<size_t>(i)] = true;
            }
            ASSERT_LE(visible, 1) << "tomatoes of a throw appear one after another";
        }
        EXPECT_EQ(appearances, thrown) << "a tomato shared by two throws shows in both";
        EXPECT_FALSE(thrower->tomatoMainSequence.IsActive());
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(Tomato(i).activeSelf());
            EXPECT_FLOAT_EQ(Alpha(i), 1);
        }
    }
}

TEST_F(TomatoThrowerTest, SelectionIsDistinctAndNeverLongerThanTheHolder) {
    Build(4);
    // The choice is random, so one round could be free of duplicates by luck.
    for (int round = 0; round < 20; ++round) {
        auto picked = thrower->SelectRandomTomatoes(3);
        ASSERT_EQ(picked.size(), 3u);
        std::set<SceneObject*> distinct;
        for (const ObjectRef& t : picked) distinct.insert(t.get());
        EXPECT_EQ(distinct.size(), 3u);
    }
    EXPECT_EQ(thrower->SelectRandomTomatoes(9).size(), 4u);
}

TEST_F(TomatoThrowerTest, TwoTomatoesAreEnoughToThrow) {
    Build(2);
    thrower->ThrowTomatoes();
    for (const ObjectRef& t : thrower->selectedTomatoes) EXPECT_TRUE(t);
    // 900 frames are 15 s, longer than the longest possible show of 12.3 s.
    for (int i = 0; i < 900; ++i) Frame();
    EXPECT_FALSE(thrower->tomatoMainSequence.IsActive());
}

TEST_F(TomatoThrowerTest, ANewThrowResetsTheFlyingTomatoes) {
    Build(4);
    thrower->ThrowTomatoes();
    // Keeps a handle to the first show, because the next throw replaces the field.
    TweenSequence first = thrower->tomatoMainSequence;
    for (int i = 0; i < 60; ++i) Frame();
    thrower->ThrowTomatoes();
    EXPECT_FALSE(first.IsActive());
    const float duration = thrower->tomatoMainSequence.Duration();
    for (float t = 0; t < duration + 0.1f; t += 1.0f / 60) Frame();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Tomato(i).activeSelf());
}

TEST_F(TomatoThrowerTest, KillingTheShowHidesTheLastThrow) {
    Build(4);
    thrower->ThrowTomatoes();
    // Copied before the kill, so the check does not depend on what the thrower does with its own
    // list.
    const auto last = thrower->selectedTomatoes;
    for (int i = 0; i < 30; ++i) Frame();
    engine.Use<TweenManager>().KillAll();
    for (const ObjectRef& t : last) EXPECT_FALSE(t->activeSelf());
}

}  // namespace
