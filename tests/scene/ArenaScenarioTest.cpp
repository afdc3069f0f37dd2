// A headless match on the real scene: the player is dragged by touch through a row of enemies,
// eating the smaller ones and bumping into a bigger one.
#include <gtest/gtest.h>

#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/GameManager.h"
#include "core/MonsterData.h"
#include "core/PlayerControl.h"
#include "platform/hosts/RecordingHost.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Button.h"
#include "scene/GameScene.h"
#include "ui/GamePanel.h"
#include "ui/UIManager.h"
#include "ui/UIPanelType.h"

namespace devour {
namespace {

constexpr float kFrame = 1.0f / 60;

class ArenaScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        engine.random().Seed(11);
        ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "arena"}));
        Run(1.0f);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Frame(kFrame);
    }
    // The spawn loop's own enemies are cleared away so the path holds only ours.
    void ClearArena() {
        DevouringController& d = *DevouringController::Instance();
        d.GameOverSet();
        engine.Frame(kFrame);
    }
    ObjectRef Place(int level, Vector3 pos) {
        DevouringController& d = *DevouringController::Instance();
        SceneObject& e = engine.scene().Instantiate(
            d.monstersPrefabs[static_cast<size_t>(level - 1)], &d.object(), false);
        e.transform().SetPosition(pos);
        e.SetActive(true);
        auto& enemy = e.AddComponent<EnemyControl>();
        enemy.Init(level, true, false);
        enemy.CancelInvoke();  // they stand on the path
        return e;
    }
    Engine engine;
};

TEST_F(ArenaScenarioTest, DragThroughSmallerAndBiggerEnemies) {
    ASSERT_EQ(GameState::Playing, GameManager::Instance()->State);
    ASSERT_FALSE(GamePanel::Instance()->IsGuideShowing);
    ClearArena();
    PlayerControl& player = *PlayerControl::Instance();
    ASSERT_EQ(1, player.level);
    ASSERT_EQ(Vector3::Zero(), player.transform().position());

    // Five level-1 enemies on the way right, then a level-3 one.
    std::vector<ObjectRef> small;
    for (int i = 1; i <= 5; ++i)
        small.push_back(Place(1, {0.3f * static_cast<float>(i), 0.2f, 0.2f}));
    ObjectRef big = Place(3, {1.85f, 0.2f, 0.2f});

    // Drag right 10 pixels a frame, with the finger well away from the monster.
    Camera& cam = *Camera::Main(engine);
    Input& input = engine.input();
    input.Press(0, {200, 400});
    engine.Frame(kFrame);
    float x = 200;
    while (player.transform().position().x < 1.9f && x < 1060) {
        x += 10;
        input.MoveTo(0, {x, 400});
        engine.Frame(kFrame);
    }
    input.Release(0, {x, 400});
    Run(1.0f);  // the lock clears, the big one is bumped into, the shake ends

    for (const ObjectRef& e : small) EXPECT_FALSE(e);  // all five eaten
    EXPECT_EQ(5, player.killNum);
    EXPECT_EQ(5, player.experience);
    EXPECT_EQ(2, player.level);  // 5 = the target of level 2
    EXPECT_TRUE(big);
    EXPECT_EQ(2, player.hp);
    EXPECT_EQ(0, player.comboCounts);  // the hit ended the combo
    EXPECT_GE(player.maxCombo, 1);
    EXPECT_TRUE(engine.log().Contains("TrailRender: TrailRender (TrailRenderer)"));
    // The level-2 zoom: 3.84 * 1.25 = 4.8 half-height.
    EXPECT_NEAR(4.8f, cam.orthographicSize, 1e-4f);
    const Vector3 corner = cam.ScreenToWorldPoint({1080, 1920, 0});
    EXPECT_NEAR(2.7f, corner.x, 1e-4f);
    EXPECT_TRUE(engine.log().Contains(Format("Update Camera: {0}, {1}", corner.x, corner.y)));
    EXPECT_EQ("Monster_2", player.model()->name());
}

TEST_F(ArenaScenarioTest, SpawnLoopFillsTheArenaAndALossStopsIt) {
    Run(10.0f);
    DevouringController& d = *DevouringController::Instance();
    int enemies = 0;
    for (int i = 0; i < d.object().childCount(); ++i)
        if (d.object().GetChild(i)->GetComponent<EnemyControl>()) ++enemies;
    EXPECT_GT(enemies, 3);
    PlayerControl& player = *PlayerControl::Instance();
    player.invincibleTime = 0;
    player.hp = 1;
    player.isUp = false;
    player.Hurt();
    EXPECT_EQ(GameState::Finish, GameManager::Instance()->State);
    Run(3.0f);
    EXPECT_TRUE(d.spawnTag);
    d.Reborn();
    EXPECT_TRUE(engine.log().Contains("继续普通生成"));
    EXPECT_FALSE(d.spawnTag);
    EXPECT_EQ(GameState::Playing, GameManager::Instance()->State);
}

// Drags on a screen above the arena (the paused wheel, the result screen that opened under the
// finger) do not steer; a drag on the arena itself does.
TEST_F(ArenaScenarioTest, ScreensAboveTheArenaTakeTheirTouches) {
    PlayerControl& player = *PlayerControl::Instance();
    Input& input = engine.input();
    const auto drag = [&](Vector2 from, float by) {
        input.Press(0, from);
        engine.Frame(kFrame);
        for (int i = 1; i <= 10; ++i) {
            input.MoveTo(0, {from.x + by * static_cast<float>(i) / 10, from.y});
            engine.Frame(kFrame);
        }
        input.Release(0, {from.x + by, from.y});
        engine.Frame(kFrame);
    };
    ClearArena();
    UIManager& ui = *UIManager::Instance();
    ui.ShowUIPanel(UIPanelType::LuckyDrawPanel, true);
    engine.SetTimeScale(0);
    const Vector3 start = player.transform().position();
    drag({540, 500}, 300);
    EXPECT_EQ(player.transform().position(), start) << "behind the wheel";
    ui.ShowUIPanel(UIPanelType::LuckyDrawPanel, false);
    engine.SetTimeScale(1);

    drag({540, 500}, 300);
    const Vector3 moved = player.transform().position();
    EXPECT_GT(moved.x, start.x + 0.5f) << "on the arena";

    // A drag under way when the result screen opens stops there.
    input.Press(0, {540, 500});
    engine.Frame(kFrame);
    input.MoveTo(0, {440, 500});
    engine.Frame(kFrame);
    const Vector3 before = player.transform().position();
    EXPECT_LT(before.x, moved.x);
    DevouringController::Instance()->ShowResult(false);
    engine.Frame(kFrame);
    for (int i = 1; i <= 10; ++i) {
        input.MoveTo(0, {440.0f - 30 * static_cast<float>(i), 500});
        engine.Frame(kFrame);
    }
    input.Release(0, {140, 500});
    engine.Frame(kFrame);
    EXPECT_EQ(player.transform().position(), before) << "behind the result screen";
}

}  // namespace
}  // namespace devour

namespace devour {
namespace {

TEST(MatchStartTest, TheGuideTapBeginsTheMatch) {
    Engine engine;
    engine.log().SetCapture(true);
    engine.log().SetEcho(false);
    // A build with ads, so the match's video buttons stay.
    auto host = std::make_unique<RecordingHost>();
    host->Answer("activity.getGGtype", HostResult::Int(1));
    engine.Use<HostBridge>().SetBackend(std::move(host));
    ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "match"}));
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    GamePanel& hud = *GamePanel::Instance();
    DevouringController& d = *DevouringController::Instance();
    EXPECT_EQ(GameState::Playing, GameManager::Instance()->State);
    EXPECT_TRUE(hud.IsGuideShowing);
    EXPECT_FALSE(d.IsInvoking("InitSpawn"));
    EXPECT_FALSE(hud.clearImage->activeSelf());  // the rewarded buttons come with the match

    // Touches do not steer while the guide waits.
    engine.input().Press(0, {540, 700});
    engine.Frame(kFrame);
    engine.input().MoveTo(0, {640, 700});
    engine.Frame(kFrame);
    EXPECT_EQ(Vector3::Zero(), PlayerControl::Instance()->transform().position());
    engine.input().Release(0, {640, 700});
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);

    EXPECT_FALSE(hud.IsGuideShowing);  // that press and release on the guide was its tap
    EXPECT_FALSE(hud.GuideButton->object().activeSelf());
    EXPECT_TRUE(d.IsInvoking("InitSpawn"));
    EXPECT_TRUE(hud.clearImage->activeSelf());
    EXPECT_TRUE(hud.TryImage->activeSelf());
}

}  // namespace
}  // namespace devour
