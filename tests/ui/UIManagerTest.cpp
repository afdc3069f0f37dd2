/*
 * Checks how the UI manager turns its table of panel kinds and templates into screens: building on
 * first need, reusing on later shows, draw order, and the reply when a kind or template is absent.
 * Most tests use small probe panels whose root counts lifecycle calls and whose marker child tells
 * which template was built. The last ones use the real toast and pause templates. MakeManager
 * fills the table before the manager wakes, and the tests then show and hide panels and read the
 * scene, the log and activePanels.
 */
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "runtime/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Label.h"
#include "scene/panels/PauseTemplate.h"
#include "scene/panels/ToastTemplate.h"
#include "ui/MessageToast.h"

using namespace devour;

namespace {

// Counts the lifecycle steps of the screen component on a panel's root.
struct ScreenProbe : Component {
    int created = 0, enabled = 0, disabled = 0;
    void OnCreated() override { ++created; }
    void OnEnabled() override { ++enabled; }
    void OnDisabled() override { ++disabled; }
};

// The root is called "Template" so that the manager's renaming can be seen. The marker is captured
// by value because the template runs long after this function has returned.
Template ProbePanel(std::string marker) {
    return [marker](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = scene.CreateObject("Template", parent);
        root.AddComponent<ScreenProbe>();
        scene.CreateObject(marker, &root);
        return root;
    };
}

class UIManagerTest : public ::testing::Test {
  protected:
    UIManagerTest() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
    }
    // The scene sets the table before the manager wakes.
    UIManager& MakeManager(std::vector<UIPanelConfig> configs) {
        SceneObject& root = engine.scene().CreateObject("UI");
        // On an active object the manager would wake inside AddComponent, before its table is set.
        // Activating the root at the end lets it wake with the table complete.
        root.SetActive(false);
        UIManager& ui = root.AddComponent<UIManager>();
        ui.panelConfigs = std::move(configs);
        root.SetActive(true);
        return ui;
    }
    void Run(float seconds, float dt = 0.025f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
    }
    Engine engine;
};

TEST_F(UIManagerTest, LaterConfigurationOfAKindWins) {
    UIManager& ui = MakeManager({{UIPanelType::SettingPanel, ProbePanel("First")},
                                 {UIPanelType::SettingPanel, ProbePanel("Second")}});
    Transform* panel = ui.ShowSettingPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->object().Find("First"), nullptr);
    EXPECT_NE(panel->object().Find("Second"), nullptr);
}

TEST_F(UIManagerTest, ASecondShowNeitherRebuildsNorReEnables) {
    UIManager& ui = MakeManager({{UIPanelType::SettingPanel, ProbePanel("A")}});
    Transform* first = ui.ShowSettingPanel();
    Transform* second = ui.ShowSettingPanel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    auto* probe = first->object().GetComponent<ScreenProbe>();
    EXPECT_EQ(probe->created, 1);
    EXPECT_EQ(probe->enabled, 1);
    // Each request is logged, even the one that found the panel already shown.
    EXPECT_EQ(engine.log().CountOf("Panel SettingPanel shown: True"), 2);
    EXPECT_EQ(first->object().name(), "SettingPanel");
    EXPECT_EQ(first->object().parent(), &ui.object());

    // Hiding disables the panel but keeps it, so the next show enables the same probe: created
    // stays at 1 while enabled goes to 2.
    EXPECT_EQ(ui.HideSettingPanel(), first);
    EXPECT_FALSE(first->object().activeSelf());
    ui.ShowSettingPanel();
    EXPECT_EQ(probe->created, 1);
    EXPECT_EQ(probe->enabled, 2);
    EXPECT_EQ(probe->disabled, 1);
}

TEST_F(UIManagerTest, PanelsDrawInTheOrderTheyWereFirstShown) {
    UIManager& ui = MakeManager({{UIPanelType::GamePanel, ProbePanel("G")},
                                 {UIPanelType::LuckyDrawPanel, ProbePanel("L")}});
    Transform* game = ui.ShowGamePanel();
    Transform* wheel = ui.ShowLuckyDrawPanel();
    // Panels are drawn in sibling order. Showing the first panel again must not move it past the
    // one opened after it.
    ui.HideGamePanel();
    ui.ShowGamePanel();
    EXPECT_LT(game->object().GetSiblingIndex(), wheel->object().GetSiblingIndex());
}

TEST_F(UIManagerTest, AMatchsScreensAreBuiltWithItsHudAndShownAboveIt) {
    // The true on the result panel's entry asks for it to be built along with the game panel; the
    // settings entry lacks it and waits for its own show.
    UIManager& ui = MakeManager({{UIPanelType::GamePanel, ProbePanel("G")},
                                 {UIPanelType::ResultPanel, ProbePanel("R"), true},
                                 {UIPanelType::SettingPanel, ProbePanel("S")}});
    const int before = engine.scene().objectCount();
    EXPECT_EQ(engine.scene().FindObject("R"), nullptr) << "nothing before the match";
    Transform* hud = ui.ShowGamePanel();
    ASSERT_NE(hud, nullptr);
    // Looked up by its marker, because the root gets its panel name only when it is first shown.
    SceneObject* early = engine.scene().FindObject("R");
    ASSERT_NE(early, nullptr) << "built with the HUD";
    SceneObject& result = *early->parent();
    EXPECT_FALSE(result.activeSelf());
    EXPECT_EQ(result.GetComponent<ScreenProbe>()->created, 1) << "created while asleep";
    EXPECT_EQ(result.GetComponent<ScreenProbe>()->enabled, 0);
    EXPECT_EQ(engine.scene().FindObject("ResultPanel"), nullptr) << "named at its first show";
    EXPECT_EQ(engine.scene().FindObject("S"), nullptr) << "other screens wait for their show";
    const int withMatch = engine.scene().objectCount();
    EXPECT_GT(withMatch, before);

    Transform* shown = ui.ShowResultPanel();
    ASSERT_EQ(shown, &result.transform()) << "shown, not built again";
    // An unchanged object count proves that the show reused the sleeping panel and did not build a
    // second one.
    EXPECT_EQ(engine.scene().objectCount(), withMatch);
    EXPECT_EQ(result.name(), "ResultPanel");
    EXPECT_TRUE(result.activeSelf());
    EXPECT_EQ(result.GetComponent<ScreenProbe>()->created, 1);
    EXPECT_EQ(result.GetComponent<ScreenProbe>()->enabled, 1);
    EXPECT_GT(result.GetSiblingIndex(), hud->object().GetSiblingIndex()) << "drawn above the HUD";
    ui.HideGamePanel();
    ui.ShowGamePanel();
    EXPECT_EQ(engine.scene().objectCount(), withMatch) << "built once";
}

TEST_F(UIManagerTest, UnknownKindLogsAndReturnsNothing) {
    UIManager& ui = MakeManager({});
    EXPECT_EQ(ui.ShowPausePanel(), nullptr);
    EXPECT_TRUE(engine.log().Contains("Panel config not found for type: PausePanel"));
    // A value outside the enum has no name to print, so the log falls back to its number.
    EXPECT_EQ(ui.ShowUIPanel(static_cast<UIPanelType>(42), true), nullptr);
    EXPECT_TRUE(engine.log().Contains("Panel config not found for type: 42"));
    EXPECT_EQ(ui.object().childCount(), 0);
}

TEST_F(UIManagerTest, MissingTemplateIsReportedAndRetriedOnTheNextShow) {
    // An empty template stands for a prefab that cannot be loaded. The failure must not be kept in
    // activePanels, or the second show would find an entry and not try again, and the messages
    // would be logged once instead of twice.
    UIManager& ui = MakeManager({{UIPanelType::ScorePanel, Template{}}});
    EXPECT_EQ(ui.ShowScorePanel(), nullptr);
    EXPECT_EQ(ui.ShowScorePanel(), nullptr);
    EXPECT_EQ(engine.log().CountOf("Failed to load panel prefab: UIPanelConfig"), 2);
    EXPECT_EQ(engine.log().CountOf("Panel ScorePanel shown: False"), 2);
    EXPECT_TRUE(ui.activePanels.empty());
}

TEST_F(UIManagerTest, HidingANeverShownPanelIsSilent) {
    UIManager& ui = MakeManager({{UIPanelType::ResultPanel, ProbePanel("R")}});
    // Cleared after the manager has woken, so that only output from the hide call remains.
    engine.log().ClearCaptured();
    EXPECT_EQ(ui.HideResultPanel(), nullptr);
    EXPECT_TRUE(engine.log().captured().empty());
}

TEST_F(UIManagerTest, HomeScreenPlacesTheCameraAndTheCover) {
    SceneObject& rig = engine.scene().CreateObject("Rig");
    // The camera sits on a child of the rig: the zoom is read from the camera, while position and
    // rotation are read from the rig.
    Camera& camera = engine.scene().CreateObject("Main Camera", &rig).AddComponent<Camera>();
    camera.orthographicSize = 5;
    rig.transform().SetLocalRotation(30);
    SceneObject& gameObj = engine.scene().CreateObject("Game");
    gameObj.AddComponent<GameManager>().mainCamera = rig;
    SceneObject& cover = engine.scene().CreateObject("Cover");
    cover.SetActive(false);
    UIManager& ui = MakeManager({{UIPanelType::StartPanel, ProbePanel("S")}});
    ui.coverBG = cover;

    Transform* home = ui.ShowHomePanel();
    ASSERT_NE(home, nullptr);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 3.84f);
    EXPECT_EQ(rig.transform().localPosition(), Vector3(6, 0, 0));
    EXPECT_FLOAT_EQ(rig.transform().localRotation(), 0);
    EXPECT_TRUE(cover.activeSelf());

    // 4.5 is neither the starting 5 nor the home screen's 3.84, so a zoom reset by the hide call
    // would be noticed.
    camera.orthographicSize = 4.5f;
    rig.transform().SetLocalRotation(10);
    EXPECT_EQ(ui.HideHomePanel(), home);
    EXPECT_EQ(rig.transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(rig.transform().localRotation(), 0);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 4.5f) << "play drives the zoom, not the manager";
    EXPECT_FALSE(cover.activeSelf());
    EXPECT_FALSE(home->object().activeSelf());
}

class ToastTest : public UIManagerTest {
  protected:
    // The base class, and with it the engine, is built first, so the manager can be made in the
    // initialiser.
    ToastTest() : ui(MakeManager({{UIPanelType::MessageToast, ToastTemplate()}})) {}
    // Usable only after a toast has been shown, since at() throws while the panel has no entry.
    Transform& Bg() {
        return ui.activePanels.at(UIPanelType::MessageToast)->Find("Bg")->transform();
    }
    float BgScale() { return Bg().localScale().x; }
    UIManager& ui;
};

TEST_F(ToastTest, PopsHoldsAndShrinksOnGameTime) {
    ui.ShowMessageToast("能量不足");
    SceneObject& bg = *Bg().object().parent()->Find("Bg");
    EXPECT_EQ(bg.Find("Text")->GetComponent<Label>()->text, "能量不足");
    EXPECT_FLOAT_EQ(BgScale(), 0);
    Run(0.1f);
    EXPECT_NEAR(BgScale(), 1.2f, 1e-3);
    Run(0.1f);
    EXPECT_NEAR(BgScale(), 1.0f, 1e-3);
    Run(1.975f);  // 2.175 s: still holding
    EXPECT_FLOAT_EQ(BgScale(), 1.0f);
    // With time stopped, a further second passes. A toast on real time would be at 3.175 s and
    // closed by then.
    engine.SetTimeScale(0);
    Run(1.0f);
    EXPECT_FLOAT_EQ(BgScale(), 1.0f) << "the toast runs on game time";
    engine.SetTimeScale(1);
    Run(0.075f);  // 2.25 s
    EXPECT_FLOAT_EQ(BgScale(), 0);
    EXPECT_TRUE(ui.activePanels.at(UIPanelType::MessageToast)->activeSelf())
        << "only Bg shrinks; the panel stays shown";
}

TEST_F(ToastTest, TheFirstToastsShrinkClosesALaterOne) {
    ui.ShowMessageToast("one");
    Run(1.0f);
    ui.ShowMessageToast("two");
    // The second toast is only 1.25 s old here and by itself would still be holding, so the zero
    // scale comes from the first toast's shrink. A new toast does not cancel the older one's
    // closing.
    Run(1.25f);  // 2.25 s after the first: its closing shrink has run
    EXPECT_FLOAT_EQ(BgScale(), 0);
}

TEST_F(UIManagerTest, PauseButtonResumesThroughTheGameState) {
    GameManager& game = engine.scene().CreateObject("Game").AddComponent<GameManager>();
    UIManager& ui = MakeManager({{UIPanelType::PausePanel, PauseTemplate()}});
    // The panel is not shown directly: pausing the game must open it through the manager. The
    // resume button goes the other way, changing the game state, which restores the time scale and
    // hides the panel.
    game.PauseGame(true);
    ASSERT_TRUE(ui.activePanels.count(UIPanelType::PausePanel));
    ObjectRef pause = ui.activePanels.at(UIPanelType::PausePanel);
    ASSERT_TRUE(pause);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FLOAT_EQ(engine.timeScale(), 0);
    pause->Find("Panel/ResumeButton")->GetComponent<Button>()->Click();
    EXPECT_EQ(game.State, GameState::Playing);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
    EXPECT_FALSE(pause->activeSelf());
}

TEST_F(UIManagerTest, ToastWithoutAToastPanelShowsNothing) {
    UIManager& ui = MakeManager({});
    ui.ShowMessageToast("x");
    EXPECT_TRUE(engine.log().Contains("Panel config not found for type: MessageToast"));
    // With no panel to animate, the call must return before it starts a tween.
    EXPECT_EQ(engine.Use<TweenManager>().activeCount(), 0);
}

}  // namespace
