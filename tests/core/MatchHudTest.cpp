// The match reaches its HUD only through the MatchHud port: any implementation will do, each
// engine finds its own, and a destroyed HUD reads as absent.
#include "core/MatchHud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DevouringController.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

namespace devour {
namespace {

// Writes down the name of a void call as it arrives, so a test can compare the whole sequence,
// order and repeats included. The two getters leave no trace and return null, so code driven
// through this HUD has to cope without a label or a button.
class RecordingHud : public MatchHud {
  public:
    std::vector<std::string> calls;

    void ShowHurt() override { calls.push_back("ShowHurt"); }
    void ShowTryFade() override { calls.push_back("ShowTryFade"); }
    void PlayBossComing() override { calls.push_back("PlayBossComing"); }
    void PlayTroublemaker() override { calls.push_back("PlayTroublemaker"); }
    void ThrowTomatoes() override { calls.push_back("ThrowTomatoes"); }
    void PumpkingModeStart() override { calls.push_back("PumpkingModeStart"); }
    void PumpkingModeStop() override { calls.push_back("PumpkingModeStop"); }
    void ShowAskPanel() override { calls.push_back("ShowAskPanel"); }
    void HideAskPanel() override { calls.push_back("HideAskPanel"); }
    Label* AskLabel() const override { return nullptr; }
    Button* GiveButton() const override { return nullptr; }

  protected:
    // Registration happens on creation, so the HUD can be found as soon as AddComponent returns,
    // before a frame has run.
    void OnCreated() override { RegisterAsMatchHud(); }
};

constexpr float kFrame = 1.0f / 60;

// Three engines live side by side to show that the lookup is per engine: two find their own HUD
// and the third, which has none, gets null.
TEST(MatchHudTest, EachEngineFindsItsOwnHudUntilItIsDestroyed) {
    Engine a, b, none;
    RecordingHud& hudA = a.scene().CreateObject("HudA").AddComponent<RecordingHud>();
    RecordingHud& hudB = b.scene().CreateObject("HudB").AddComponent<RecordingHud>();
    EXPECT_EQ(&hudA, MatchHud::Of(a));
    EXPECT_EQ(&hudB, MatchHud::Of(b));
    EXPECT_EQ(nullptr, MatchHud::Of(none));

    hudA.object().Destroy();
    // The destroyed HUD is looked up after one frame; its neighbour in the other engine must stay
    // registered.
    a.Frame(kFrame);
    EXPECT_EQ(nullptr, MatchHud::Of(a));
    EXPECT_EQ(&hudB, MatchHud::Of(b));
}

TEST(MatchHudTest, TheDirectorsTroublemakerPlaysOnAnyHud) {
    Engine engine;
    engine.log().SetCapture(true);
    engine.log().SetEcho(false);
    RecordingHud& hud = engine.scene().CreateObject("Hud").AddComponent<RecordingHud>();
    auto& director = engine.scene().CreateObject("Director").AddComponent<DevouringController>();
    director.Reset();  // finds the HUD through the port
    ASSERT_EQ(&hud, director.gamePanel.get());

    director.IsIntoTrouble();  // a level-1 player: the tomatoes come 3 s later
    EXPECT_EQ((std::vector<std::string>{"HideAskPanel", "PlayTroublemaker"}), hud.calls);
    // 190 frames of 1/60 s make about 3.17 s, just past the 3 s delay.
    for (int i = 0; i < 190; ++i) engine.Frame(kFrame);
    EXPECT_EQ((std::vector<std::string>{"HideAskPanel", "PlayTroublemaker", "ThrowTomatoes"}),
              hud.calls);
}

}  // namespace
}  // namespace devour
