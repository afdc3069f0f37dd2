#pragma once
// A match on the real scene, stopped before the spawn loop: the HUD is open, the player is
// built at level 1, the guide is dismissed and the state is Playing. Enemies and apples are
// placed by hand and stand still unless a test lets them walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppleControl.h"
#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/GameManager.h"
#include "core/MonsterData.h"
#include "core/PlayerControl.h"
#include "effects/TransformZSorting.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "scene/GameScene.h"
#include "services/EventListener.h"
#include "services/EventType.h"
#include "ui/GamePanel.h"

namespace devour::testing_support {

struct ExpEvent {
    bool immediate;
    bool levelUp;
    Vector3 position;
};

class MatchFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        engine.random().Seed(7);
        ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "match"}));
        engine.Frame(kFrame);
        gm().State = GameState::Playing;
        hud().IsGuideShowing = false;
        hud().GuideButton->object().SetActive(false);  // as the guide's tap leaves it
        Settle();
    }

    static constexpr float kFrame = 1.0f / 60;

    GameManager& gm() { return *GameManager::Instance(); }
    DevouringController& director() { return *DevouringController::Instance(); }
    PlayerControl& player() { return *PlayerControl::Instance(); }
    GamePanel& hud() { return *GamePanel::Instance(); }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    // Lets a rebuild and the camera zoom finish.
    void Settle() { Run(0.8f); }

    void RecordExpEvents() {
        EventListener::On<bool, bool, Vector3>(
            EventType::OnUpdateExp,
            EventListener::EventCallBack<bool, bool, Vector3>([this](bool i, bool l, Vector3 p) {
                events.push_back({i, l, p});
            }));
    }

    // An enemy of `level` standing at `pos` (it never starts walking).
    EnemyControl& PlaceEnemy(int level, Vector3 pos, bool pumpkin = false) {
        SceneObject& e =
            engine.scene().Instantiate(director().monstersPrefabs[static_cast<size_t>(level - 1)],
                                       &director().object(), false);
        e.transform().SetPosition(pos);
        e.SetActive(true);
        auto& enemy = e.AddComponent<EnemyControl>();
        enemy.Init(level, true, pumpkin);
        enemy.CancelInvoke();
        return enemy;
    }
    AppleControl& PlaceApple(Vector3 pos) {
        SceneObject& a =
            engine.scene().Instantiate(director().applePrefab, &director().object(), false);
        a.transform().SetPosition(pos);
        a.SetActive(true);
        auto& apple = a.AddComponent<AppleControl>();
        apple.Init(true, player().scaleSize);
        apple.CancelInvoke();
        return apple;
    }
    // Sets the player's level and rebuilds its model, then waits for the lock to clear.
    void SetLevel(int level) {
        player().level = level;
        player().experience = MonsterData::GetMonsterTargetExp(level - 1);
        player().UpdatePlayer(true);
        Settle();
    }
    int EnemyCount() {
        int n = 0;
        for (int i = 0; i < director().object().childCount(); ++i)
            if (director().object().GetChild(i)->GetComponent<EnemyControl>()) ++n;
        return n;
    }

    Engine engine;
    std::vector<ExpEvent> events;
};

}  // namespace devour::testing_support
