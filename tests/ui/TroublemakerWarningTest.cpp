/*
 * Checks the alpha pulse of the warning overlay over time: a full run, a restart halfway and an
 * early end. The fixture builds one overlay carrying an image and the warning component, and the
 * tests read the image's alpha after stepping frames. However a warning ends, the overlay must be
 * left transparent with its sequence inactive.
 */
#include "ui/TroublemakerWarning.h"

#include <gtest/gtest.h>

#include "runtime/Engine.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

using namespace devour;

namespace {

class TroublemakerWarningTest : public ::testing::Test {
  protected:
    TroublemakerWarningTest() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        overlayObj.AddComponent<RectTransform>();
        // The colour channels differ from each other so that a pulse touching more than alpha
        // would show up.
        overlay.color = Color(1, 0.2f, 0.1f, 0);
    }
    // The small margin keeps float error from adding a frame: 0.6 s is meant to be 24 steps of
    // 0.025 s.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.025f) engine.Frame(0.025f);
    }
    float Alpha() const { return overlay.color.a; }

    // Members are built in this order and each uses the one before it, so the engine has to stay
    // first.
    Engine engine;
    SceneObject& overlayObj = engine.scene().CreateObject("TroublemakerWarming");
    Image& overlay = overlayObj.AddComponent<Image>("UI/event/trouble_overlay");
    TroublemakerWarning& warning = overlayObj.AddComponent<TroublemakerWarning>();
};

TEST_F(TroublemakerWarningTest, PulsesForThreeSecondsThenRestsTransparent) {
    warning.PlayTroublemaker();
    EXPECT_FLOAT_EQ(Alpha(), 1);
    const float marks[] = {0.7f, 1.0f, 0.7f, 1.0f, 0.0f};
    for (float expected : marks) {
        Run(0.6f);
        EXPECT_NEAR(Alpha(), expected, 1e-3);
    }
    EXPECT_FLOAT_EQ(overlay.color.r, 1) << "only the alpha changes";
    EXPECT_FLOAT_EQ(overlay.color.g, 0.2f);
    EXPECT_FALSE(warning.warmingSequence.IsActive());
    EXPECT_TRUE(engine.log().Contains("Troublemaker warning finished"));
    EXPECT_TRUE(engine.log().Contains("Troublemaker warning ended"));
}

TEST_F(TroublemakerWarningTest, ANewWarningRestartsFromFullAlpha) {
    warning.PlayTroublemaker();
    Run(1.5f);
    warning.PlayTroublemaker();
    EXPECT_FLOAT_EQ(Alpha(), 1);
    // The restart itself ends the first warning, so its end message is logged once while the
    // second is still running.
    EXPECT_EQ(engine.log().CountOf("Troublemaker warning ended"), 1);
    Run(0.6f);
    EXPECT_NEAR(Alpha(), 0.7f, 1e-3);
    // 0.6 + 2.4 makes a full 3 s from the restart; the 1.5 s of the first warning do not count.
    Run(2.4f);
    EXPECT_NEAR(Alpha(), 0, 1e-3);
}

TEST_F(TroublemakerWarningTest, CutShortOrKilledLeavesItTransparent) {
    warning.PlayTroublemaker();
    Run(0.3f);
    warning.StopTroublemakerWarning();
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(warning.warmingSequence.IsActive());

    warning.PlayTroublemaker();
    Run(0.9f);
    engine.Use<TweenManager>().KillAll();
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(warning.warmingSequence.IsActive());
}

}  // namespace
