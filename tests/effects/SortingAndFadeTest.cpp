/*
 * Checks two components that derive draw order from height and one that fades a whole object tree.
 * TransformZSorting writes depth during frames and only after a large enough change in height,
 * while DynamicYSorting sets the renderer's order as soon as it is added. NodeAlpha gathers its
 * targets when added, so the tests build the tree first and add it last.
 */
#include <gtest/gtest.h>

#include "effects/DynamicYSorting.h"
#include "effects/NodeAlpha.h"
#include "effects/TransformZSorting.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"
#include "runtime/skeleton/SkeletonAnimation.h"

namespace devour {
namespace {

class SortingAndFadeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
    }
    Engine engine;
};

TEST_F(SortingAndFadeTest, DepthFollowsHeightPastTheThreshold) {
    SceneObject& o = engine.scene().CreateObject("o");
    // Depth becomes a hundredth of the height: 2.5 gives 0.025, and the starting depth of 7 is
    // overwritten in the first frame.
    o.transform().SetPosition({1, 2.5f, 7});
    o.AddComponent<TransformZSorting>();
    engine.Frame(0.016f);
    EXPECT_FLOAT_EQ(0.025f, o.transform().position().z);

    o.transform().SetPosition({1, 2.5005f, 0.025f});
    engine.Frame(0.016f);
    EXPECT_FLOAT_EQ(0.025f, o.transform().position().z);  // 0.0005 is below the threshold
    // This is 0.0012 above the height that set the current depth, enough to pass the threshold.
    o.transform().SetPosition({1, 2.5012f, 0.025f});
    engine.Frame(0.016f);
    EXPECT_NEAR(0.025012f, o.transform().position().z, 1e-7f);

    // Depth written by other code stays until the height changes again.
    o.transform().SetPosition({1, 2.5012f, 4});
    engine.Frame(0.016f);
    EXPECT_FLOAT_EQ(4, o.transform().position().z);
    o.transform().SetPosition({1, 3, 4});
    engine.Frame(0.016f);
    EXPECT_FLOAT_EQ(0.03f, o.transform().position().z);
}

TEST_F(SortingAndFadeTest, SortingOrderRoundsHalfToEven) {
    struct Case {
        float y;
        int order;
    };
    // The order is the height times 100, rounded: 2.5 goes to 2, 3.5 to 4 and -2.5 to -2. Rounding
    // halves away from zero would give 3 and -3 for the first and the fourth case.
    const Case cases[] = {{0.025f, 2}, {0.035f, 4}, {-1.234f, -123}, {-0.025f, -2}, {0, 0}};
    for (const Case& c : cases) {
        SceneObject& o = engine.scene().CreateObject("s");
        o.transform().SetPosition({0, c.y, 0});
        // The renderer has to be there before the sorter is added, since the order is read right
        // afterwards with no frame in between.
        auto& r = o.AddComponent<SpriteRenderer>();
        o.AddComponent<DynamicYSorting>();
        EXPECT_EQ(c.order, r.sortingOrder) << c.y;
    }
    SceneObject& bare = engine.scene().CreateObject("bare");
    auto& sorter = bare.AddComponent<DynamicYSorting>();
    sorter.UpdateSortingOrder();  // nothing to order, nothing breaks
    EXPECT_FALSE(sorter.targetRenderer);
}

TEST_F(SortingAndFadeTest, FadeReachesEveryCollectedPart) {
    SceneObject& root = engine.scene().CreateObject("model");
    auto& sprite = root.AddComponent<SpriteRenderer>();
    SceneObject& child = engine.scene().CreateObject("label", &root);
    auto& text = child.AddComponent<TextMesh>();
    SceneObject& anim = engine.scene().CreateObject("Anim", &root);
    auto& skeleton = anim.AddComponent<SkeletonAnimation>();
    SceneObject& hidden = engine.scene().CreateObject("hidden", &root);
    hidden.SetActive(false);
    auto& hiddenSprite = hidden.AddComponent<SpriteRenderer>();

    auto& fade = root.AddComponent<NodeAlpha>();
    // The sprite on the root, the text and the skeleton count; the sprite on the inactive child is
    // left out.
    EXPECT_EQ(3, fade.targetCount());
    fade.SetAlpha(0);
    EXPECT_FLOAT_EQ(0, fade.alpha());
    fade.DOFade(1, 0.3f);
    engine.Frame(0.15f);
    const float mid = fade.alpha();
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    EXPECT_FLOAT_EQ(mid, text.color.a);
    EXPECT_FLOAT_EQ(mid, skeleton.color().a);
    // Another 0.4 s, more than the 0.15 s the fade still needs.
    for (int i = 0; i < 20; ++i) engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(1, sprite.color.a);
    EXPECT_FLOAT_EQ(1, text.color.a);
    EXPECT_FLOAT_EQ(1, skeleton.color().a);
    EXPECT_FLOAT_EQ(1, hiddenSprite.color.a);  // never collected, never touched
    // The fade ended at 1, which was this sprite's alpha anyway. A value of its own makes any
    // later write visible.
    hiddenSprite.color.a = 0.5f;
    fade.SetAlpha(0.2f);
    EXPECT_FLOAT_EQ(0.5f, hiddenSprite.color.a);
}

TEST_F(SortingAndFadeTest, FadeSkipsPartsThatAreGoneAndEmptyReadsOne) {
    SceneObject& root = engine.scene().CreateObject("model");
    SceneObject& a = engine.scene().CreateObject("a", &root);
    a.AddComponent<SpriteRenderer>();
    SceneObject& b = engine.scene().CreateObject("b", &root);
    auto& kept = b.AddComponent<SpriteRenderer>();
    kept.color.a = 0.7f;
    auto& fade = root.AddComponent<NodeAlpha>();
    a.Destroy();
    engine.Frame(0.016f);
    // The first part is gone, so the alpha is read from the one that remains.
    EXPECT_FLOAT_EQ(0.7f, fade.alpha());
    fade.SetAlpha(0.1f);
    EXPECT_FLOAT_EQ(0.1f, kept.color.a);

    SceneObject& empty = engine.scene().CreateObject("empty");
    auto& none = empty.AddComponent<NodeAlpha>();
    EXPECT_FLOAT_EQ(1, none.alpha());
    // With no parts there is nothing to store an alpha in, so the value still reads 1 after the
    // fade.
    none.DOFade(0, 0.1f);
    for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(1, none.alpha());
}

}  // namespace
}  // namespace devour
