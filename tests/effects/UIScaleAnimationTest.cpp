/*
 * Checks how a UI widget's scale reacts to presses and clicks, and what happens when the parts it
 * relies on are missing. Each test builds a widget with a chosen set of parts, sends it pointer
 * events or a click, advances its own engine in small frames and reads the scale back.
 */
#include "effects/UIScaleAnimation.h"

#include <gtest/gtest.h>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"
#include "services/EventHandler.h"

namespace devour {
namespace {

class UIScaleAnimationTest : public ::testing::Test {
  protected:
    UIScaleAnimationTest() {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
    }
    // The animation is added last because it looks for the relay as soon as it is added: the
    // missing-relay error is already logged before any frame runs.
    SceneObject& Widget(bool relay, bool button) {
        SceneObject& o = engine.scene().CreateObject("PlayButton");
        o.AddComponent<RectTransform>();
        if (relay) o.AddComponent<EventHandler>();
        if (button) o.AddComponent<Button>();
        o.AddComponent<UIScaleAnimation>();
        return o;
    }
    void Run(float seconds) {
        // The slack absorbs float rounding in t, so 0.03 s gives three frames and not a fourth.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) engine.Frame(0.01f);
    }
    static float Scale(SceneObject& o) { return o.transform().localScale().x; }

    Engine engine;
};

TEST_F(UIScaleAnimationTest, PressShrinksAndReleaseSpringsBack) {
    SceneObject& o = Widget(true, true);
    EventHandler& relay = *o.GetComponent<EventHandler>();
    PointerEventData data;
    relay.OnPointerDown(data);
    Run(0.02f);
    EXPECT_LT(Scale(o), 1);
    EXPECT_GT(Scale(o), 0.8f);
    Run(0.03f);
    EXPECT_FLOAT_EQ(Scale(o), 0.8f);
    relay.OnPointerUp(data);
    Run(0.05f);
    EXPECT_FLOAT_EQ(Scale(o), 1);
    EXPECT_FALSE(engine.log().Contains("UIScaleAnimation requires an EventHandler component."));
}

TEST_F(UIScaleAnimationTest, WithoutARelayAButtonBouncesOnClick) {
    SceneObject& o = Widget(false, true);
    EXPECT_TRUE(engine.log().Contains("UIScaleAnimation requires an EventHandler component."));
    // An odd starting scale shows where the bounce begins; starting from 1.3 would miss 0.8 at the
    // halfway check.
    o.transform().SetLocalScale({1.3f, 1.3f, 1});
    o.GetComponent<Button>()->Click();
    EXPECT_TRUE(engine.log().Contains("ClickDown called on PlayButton"));
    Run(0.08f);
    EXPECT_NEAR(Scale(o), 0.8f, 0.01f) << "from 1, not from the scale it had";
    Run(0.09f);
    EXPECT_FLOAT_EQ(Scale(o), 1);
}

TEST_F(UIScaleAnimationTest, WithNeitherItOnlyReportsTheError) {
    SceneObject& o = Widget(false, false);
    EXPECT_TRUE(engine.log().Contains("UIScaleAnimation requires an EventHandler component."));
    Run(0.2f);
    EXPECT_FLOAT_EQ(Scale(o), 1);
}

}  // namespace
}  // namespace devour
