/*
 * Checks that a widget hides itself when the bridge offers no ads and stays visible when it does.
 * The tests choose the ad type the host reports, or make no bridge, then step frames around the
 * short delay.
 */
#include "host/ADGGType.h"

#include <gtest/gtest.h>

#include "tests/host/BridgeFixture.h"

namespace devour {
namespace {

class ADGGTypeTest : public BridgeFixture {
  protected:
    SceneObject& Widget() {
        SceneObject& w = engine.scene().CreateObject("VideoButton");
        w.AddComponent<ADGGType>();
        return w;
    }
};

TEST_F(ADGGTypeTest, WithoutAdsTheWidgetHidesItselfAHundredthOfASecondAfterEachEnable) {
    Ready(0);
    SceneObject& w = Widget();
    // 0.005 s is short of the 0.01 s delay; the next frame brings the total to 0.011 s and passes
    // it.
    engine.Frame(0.005f);
    EXPECT_TRUE(w.activeSelf()) << "not at once";
    engine.Frame(0.006f);
    EXPECT_FALSE(w.activeSelf());
    w.SetActive(true);
    EXPECT_TRUE(w.activeSelf());
    engine.Frame(0.02f);
    EXPECT_FALSE(w.activeSelf()) << "checked again on every enable";
}

TEST_F(ADGGTypeTest, WithAdsTheWidgetIsLeftAlone) {
    for (int type : {1, 2, 3, 4}) {
        ADManager& ad = Ready(type);
        SceneObject& w = Widget();
        engine.Frame(0.1f);
        EXPECT_TRUE(w.activeSelf()) << "ggtype " << type;
        // The old bridge has to be gone before the next type is tried, since a second bridge would
        // not become the instance.
        ad.object().Destroy();
        w.Destroy();
        engine.Frame(0.01f);
    }
}

TEST_F(ADGGTypeTest, WithoutABridgeThereAreNoAdsSoTheWidgetHides) {
    ASSERT_EQ(ADManager::_instance(), nullptr);
    SceneObject& w = Widget();
    engine.Frame(0.02f);
    EXPECT_FALSE(w.activeSelf());
}

}  // namespace
}  // namespace devour
