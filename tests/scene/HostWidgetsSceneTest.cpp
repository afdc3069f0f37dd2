// The screens carry the host widgets the way a player meets them: in this (overseas) build the
// domestic notice, the more-games and the privacy buttons stay hidden, and the result screen's
// native ad card fills in when the host answers.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameManager.h"
#include "core/GameState.h"
#include "host/InertEnable.h"
#include "platform/headless/HeadlessPictureBackend.h"
#include "platform/hosts/RecordingHost.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/PictureDownloads.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Label.h"
#include "scene/GameScene.h"
#include "ui/GamePanel.h"
#include "ui/LuckyDrawPanel.h"
#include "ui/UIManager.h"
#include "ui/UIPanelType.h"

namespace devour {
namespace {

class HostWidgetsSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        host->Answer("activity.getGGtype", HostResult::Int(1));
        engine.Use<HostBridge>().SetBackend(std::move(recording));
        auto backend = std::make_unique<HeadlessPictureBackend>();
        pictures = backend.get();
        engine.Use<PictureDownloads>().SetBackend(std::move(backend));
        ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home"}));
        Run(0.5f);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) engine.Frame(0.05f);
    }
    SceneObject& Panel(UIPanelType type) {
        Transform* panel = UIManager::Instance()->ShowUIPanel(type, true);
        EXPECT_NE(panel, nullptr);
        Run(0.1f);
        return panel->object();
    }

    Engine engine;
    RecordingHost* host = nullptr;
    HeadlessPictureBackend* pictures = nullptr;
};

TEST_F(HostWidgetsSceneTest, OverseasTheDomesticWidgetsStayHidden) {
    SceneObject& home = Panel(UIPanelType::StartPanel);
    ASSERT_NE(home.Find("HealthNotice"), nullptr);
    EXPECT_FALSE(home.Find("HealthNotice")->activeSelf());
    EXPECT_FALSE(home.Find("Loading")->activeSelf());
    SceneObject& settings = Panel(UIPanelType::SettingPanel);
    ASSERT_NE(settings.Find("MoreGames"), nullptr);
    EXPECT_FALSE(settings.Find("MoreGames")->activeSelf());
    EXPECT_FALSE(settings.Find("Privacy")->activeSelf());
}

TEST_F(HostWidgetsSceneTest, TheResultScreensCardFillsInWhenTheHostAnswers) {
    SceneObject& result = Panel(UIPanelType::ResultPanel);
    SceneObject* body = result.Find("NativeAd/BG");
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->activeSelf()) << "no ad yet";
    EXPECT_EQ(host->CallsTo("com.game.common.VantaMainActivity.showNativeImage(").size(), 1u);
    host->Post("ADManager", "onRetrurnBtnStr", "clickBnText,Play;img,https://cdn.test/ad.jpg");
    Run(0.1f);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_EQ(result.Find("NativeAd/BG/Btn/Text")->GetComponent<Label>()->text, "Play");
    EXPECT_EQ(pictures->requests.size(), 1u);
}

TEST_F(HostWidgetsSceneTest, FromTheThirdPauseOnEachPauseAsksForAnInterstitial) {
    const auto inserts = [&] {
        return host->CallsTo("com.game.common.VantaMainActivity.showInsert(").size();
    };
    const size_t before = inserts();
    for (int pause = 1; pause <= 4; ++pause) {
        GameManager::Instance()->PauseGame(true);
        Run(0.1f);
        EXPECT_EQ(inserts() - before, pause < 3 ? 0u : static_cast<size_t>(pause - 2))
            << "pause " << pause;
        GameManager::Instance()->ResumeGame(true);
        Run(1.1f);  // past the spacing of this build's interstitials
    }
}

// A video closed early behind the paused wheel can be asked for again a second later: the
// spacing of video requests runs in real time while the match's time stands still.
TEST_F(HostWidgetsSceneTest, AWheelSpinCanBeAskedForAgainAfterAVideoClosedEarly) {
    const auto videos = [&] {
        return host->CallsTo("com.game.common.VantaMainActivity.showVideo(").size();
    };
    UIManager::Instance()->ShowUIPanel(UIPanelType::StartPanel, false);
    GameManager::Instance()->StartGame();
    Run(0.5f);
    GamePanel::Instance()->onClickGuide();
    Run(1.2f);
    ASSERT_EQ(GameManager::Instance()->State, GameState::Pause);
    ObjectRef panel = UIManager::Instance()->activePanels[UIPanelType::LuckyDrawPanel];
    ASSERT_TRUE(panel);
    Button& spin = *panel->GetComponent<LuckyDrawPanel>()->confirmButton;
    const size_t before = videos();
    spin.Click();
    EXPECT_EQ(videos(), before + 1);
    host->Post("ADManager", "onVideoClose");
    Run(1.2f);
    spin.Click();
    EXPECT_EQ(videos(), before + 2) << "the retry reaches the host";
    EXPECT_EQ(GameManager::Instance()->State, GameState::Pause) << "still behind the wheel";
}

// Every control that offers a video (the wheel's spin, the revive, the HUD's clear and trial
// buttons, the lucky box's watch button) stays with a host's ads and leaves without a host,
// where there are no ads (an overseas host's ad type is never 0).
class VideoControlsTest : public ::testing::TestWithParam<bool> {};

TEST_P(VideoControlsTest, StayOnlyWithAds) {
    const bool ads = GetParam();
    Engine engine;
    engine.log().SetEcho(false);
    if (ads) {
        auto recording = std::make_unique<RecordingHost>();
        recording->Answer("activity.getGGtype", HostResult::Int(1));
        engine.Use<HostBridge>().SetBackend(std::move(recording));
    }
    ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home"}));
    const auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) engine.Frame(0.05f);
    };
    run(0.5f);
    UIManager& ui = *UIManager::Instance();
    const struct {
        UIPanelType panel;
        const char* control;
    } controls[] = {{UIPanelType::LuckyDrawPanel, "SpinButton"},
                    {UIPanelType::ResultPanel, "Lose/Revive"},
                    {UIPanelType::GamePanel, "clearImage"},
                    {UIPanelType::GamePanel, "TryImage"},
                    {UIPanelType::StartPanel, "Lucky/Background/Watch"}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control);
        Transform* panel = ui.ShowUIPanel(c.panel, true);
        ASSERT_NE(panel, nullptr);
        SceneObject* control = panel->object().Find(c.control);
        ASSERT_NE(control, nullptr);
        // Shown as its screen shows it: the control and the layout or pop-up it sits in.
        for (SceneObject* o = control; o && o != &panel->object(); o = o->parent())
            o->SetActive(true);
        run(0.1f);
        EXPECT_EQ(control->activeSelf(), ads);
        ui.ShowUIPanel(c.panel, false);
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, VideoControlsTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Ads" : "NoHost"; });

}  // namespace
}  // namespace devour

namespace devour {
namespace {

// A domestic build, as --area domestic makes it: the logo cover for half a second, the health
// notice, the more-games and privacy buttons, Chinese texts and no interstitial on a timer.
TEST(DomesticSceneTest, TheDomesticWidgetsAndRulesWorkInTheGame) {
    Engine engine;
    engine.log().SetCapture(true);
    engine.log().SetEcho(false);
    auto recording = std::make_unique<RecordingHost>();
    RecordingHost& host = *recording;
    host.Answer("activity.getGGtype", HostResult::Int(1));
    engine.Use<HostBridge>().SetBackend(std::move(recording));
    ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home", .domestic = true}));
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) engine.Frame(0.05f);
    };
    SceneObject* logo = engine.scene().FindObject("LogoCover");
    ASSERT_NE(logo, nullptr);
    run(0.3f);
    EXPECT_TRUE(logo->activeSelf());
    run(0.4f);
    EXPECT_FALSE(logo->activeSelf());

    SceneObject* home = engine.scene().FindObject("StartPanel");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->Find("HealthNotice")->activeSelf());
    EXPECT_EQ(home->Find("StartBtn/Text")->GetComponent<Label>()->text, "开始游戏");
    Transform* settings = UIManager::Instance()->ShowUIPanel(UIPanelType::SettingPanel, true);
    ASSERT_NE(settings, nullptr);
    run(0.1f);
    EXPECT_TRUE(settings->object().Find("MoreGames")->activeSelf());
    EXPECT_TRUE(settings->object().Find("Privacy")->activeSelf());

    // Overseas builds ask for an interstitial every minute; domestic ones never on a timer.
    UIManager::Instance()->ShowUIPanel(UIPanelType::SettingPanel, false);
    run(0.1f);
    host.calls.clear();  // leaving the settings may ask for one; the timer is what is checked
    run(130);
    EXPECT_TRUE(host.CallsTo("com.game.common.VantaMainActivity.showInsert").empty());
}

}  // namespace
}  // namespace devour
