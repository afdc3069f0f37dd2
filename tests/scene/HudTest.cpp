// The in-game HUD on the real scene, started at its guide: score, rank and experience bar, the
// guide tap and the wheel, the rewarded clear and the event presentations.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/GameManager.h"
#include "core/MonsterData.h"
#include "core/PlayerControl.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/Camera.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "scene/GameScene.h"
#include "services/Localization.h"
#include "ui/GamePanel.h"
#include "ui/LuckyDrawPanel.h"
#include "ui/MeteorStrike.h"
#include "ui/UIManager.h"
#include "ui/UIPanelType.h"

namespace devour {
namespace {

constexpr float kFrame = 1.0f / 60;

class HudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        engine.random().Seed(5);
        ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "match"}));
        Run(0.2f);
        hud = GamePanel::Instance();
        ASSERT_NE(nullptr, hud);
        player = PlayerControl::Instance();
        ASSERT_NE(nullptr, player);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Frame(kFrame);
    }
    // The guide tap, then the wheel closed before it pauses: the match plays on.
    void StartPlaying() {
        hud->onClickGuide();
        UIManager::Instance()->ShowUIPanel(UIPanelType::LuckyDrawPanel, false);
        engine.Frame(kFrame);
    }
    // A new match: the HUD hidden and shown again, as the result screen's restart does.
    void NextMatch() {
        UIManager::Instance()->ShowUIPanel(UIPanelType::GamePanel, false);
        GameManager::Instance()->StartGame();
        engine.Frame(kFrame);
    }
    void SetExperience(int experience, int currentLevelExp, int nextLevelExp) {
        player->experience = experience;
        player->currentLevelExp = currentLevelExp;
        player->nextLevelExp = nextLevelExp;
    }
    LuckyDrawPanel* Wheel() {
        auto& panels = UIManager::Instance()->activePanels;
        auto it = panels.find(UIPanelType::LuckyDrawPanel);
        if (it == panels.end() || !it->second) return nullptr;
        return it->second->GetComponent<LuckyDrawPanel>();
    }
    Engine engine;
    GamePanel* hud = nullptr;
    PlayerControl* player = nullptr;
};

TEST_F(HudTest, RankAndPercentTexts) {
    StartPlaying();
    hud->totalExp = 10000;
    struct Case {
        int experience;
        const char* rank;
        const char* percent;  // with the level spanning 0..1000
    };
    const Case cases[] = {{47, "99.53%", "4%"},    // "F2" and truncation
                          {999, "90.01%", "99%"},  // 0.999 of the level shows 99%, never rounded up
                          {5, "99.95%", "0%"},     // below 1% of the level
                          {9999, "0.01%", "100%"},  // above 0.9999 of the total: the floor at once
                          {12000, "0.01%", "100%"}};  // beyond the total: never negative
    for (const Case& c : cases) {
        SetExperience(c.experience, 0, 1000);
        hud->onUpdateExp(true, false, Vector3::Zero());
        Run(0.6f);
        EXPECT_EQ(c.rank, hud->rankLabel->text) << c.experience;
        EXPECT_EQ(c.percent, hud->percentLabel->text) << c.experience;
        EXPECT_EQ(std::to_string(c.experience), hud->scoreLabel->text);
    }
}

// The trial button's face shows the monster the trial turns the player into.
TEST_F(HudTest, TheTrialButtonShowsTheMonsterItGrants) {
    StartPlaying();
    SceneObject* face = hud->TryImage->Find("Monster");
    ASSERT_NE(face, nullptr);
    Run(1.0f);  // past the bridge's one-second spacing of videos since the launch
    hud->onClickTry();
    Run(0.5f);
    ASSERT_GT(player->tryTime, 0);
    EXPECT_EQ(face->GetComponent<Image>()->sprite(),
              MonsterData::GetMonsterIconPath(player->level - 1));
    EXPECT_EQ(player->model()->name(), "Monster_" + std::to_string(player->level));
}

TEST_F(HudTest, ASecondMatchCountsFromZeroAndOneHundred) {
    StartPlaying();
    hud->totalExp = 1000;
    SetExperience(600, 0, 1000);
    hud->onUpdateExp(true, false, Vector3::Zero());
    Run(0.6f);
    ASSERT_EQ("600", hud->scoreLabel->text);
    ASSERT_EQ("40.00%", hud->rankLabel->text);

    NextMatch();
    EXPECT_TRUE(hud->IsGuideShowing);
    EXPECT_EQ("0", hud->scoreLabel->text);
    EXPECT_FLOAT_EQ(100, hud->currentRank);
    EXPECT_FLOAT_EQ(0, hud->expBar->fillAmount);
    StartPlaying();
    SetExperience(100, 0, 1000);
    hud->onUpdateExp(true, false, Vector3::Zero());
    Run(0.1f);
    // Part way: counting up from 0 and down from 100, not from the last match's 600 and 40.
    EXPECT_GT(hud->currentScore, 0);
    EXPECT_LT(hud->currentScore, 100);
    EXPECT_GT(hud->currentRank, 90);
    EXPECT_LT(hud->currentRank, 100);
    Run(0.5f);
    EXPECT_EQ("100", hud->scoreLabel->text);
    EXPECT_EQ("90.00%", hud->rankLabel->text);
}

TEST_F(HudTest, StarsMoveTheBarOnlyWhenTheyArrive) {
    StartPlaying();
    SetExperience(50, 0, 100);
    hud->onUpdateExp(false, false, Vector3{1, -2, 0});
    Run(0.9f);  // the star is still flying
    EXPECT_FLOAT_EQ(0, hud->expBar->fillAmount);
    EXPECT_EQ("0%", hud->percentLabel->text);
    Run(0.2f);  // arrived: the box pulses first
    EXPECT_FLOAT_EQ(0, hud->expBar->fillAmount);
    Run(0.5f);
    EXPECT_FLOAT_EQ(0.5f, hud->expBar->fillAmount);
    EXPECT_EQ("50%", hud->percentLabel->text);
    EXPECT_FLOAT_EQ(1, hud->exp->transform().localScale().x);
}

TEST_F(HudTest, ALevelChangeShowsTheNewMonsterAtOnce) {
    StartPlaying();
    player->level = 3;
    SetExperience(30, 25, 50);
    hud->onUpdateExp(false, true, Vector3::Zero());
    EXPECT_EQ(MonsterData::GetMonsterIconPath(2), hud->iconCurrent->sprite());
    EXPECT_EQ(MonsterData::GetMonsterIconPath(3), hud->iconNext->sprite());
    EXPECT_EQ(MonsterData::GetMonsterName(2), hud->monsterNameLabel->text);
    EXPECT_EQ("20%", hud->percentLabel->text);
    Run(0.2f);
    EXPECT_FLOAT_EQ(0.2f, hud->expBar->fillAmount);
}

TEST_F(HudTest, TheGuideTapOpensTheWheelAndPausesOneRealSecondLater) {
    auto& tweens = engine.Use<TweenManager>();
    EXPECT_GE(tweens.capacity(), GamePanel::kTweenCapacity + GamePanel::kSequenceCapacity);
    EXPECT_TRUE(engine.log().Contains("GuideButton - GuideButton (Button)"));
    EXPECT_TRUE(hud->IsGuideShowing);
    EXPECT_TRUE(tweens.IsTweeningId("finger"));
    EXPECT_TRUE(engine.log().Contains("Animation Started"));
    EXPECT_FALSE(hud->score->object().activeSelf());

    hud->onClickGuide();
    EXPECT_FALSE(hud->IsGuideShowing);
    EXPECT_FALSE(tweens.IsTweeningId("finger"));
    EXPECT_TRUE(hud->score->object().activeSelf());
    EXPECT_EQ("0%", hud->percentLabel->text);
    LuckyDrawPanel* wheel = Wheel();
    ASSERT_NE(nullptr, wheel);
    EXPECT_TRUE(wheel->object().activeInHierarchy());
    EXPECT_TRUE(DevouringController::Instance()->IsInvoking("InitSpawn"));

    Run(0.9f);
    EXPECT_EQ(GameState::Playing, GameManager::Instance()->State);
    EXPECT_FLOAT_EQ(1, engine.time().timeScale);
    Run(0.2f);
    EXPECT_EQ(GameState::Pause, GameManager::Instance()->State);
    EXPECT_FLOAT_EQ(0, engine.time().timeScale);

    wheel->onClickClose();
    EXPECT_EQ(GameState::Playing, GameManager::Instance()->State);
    EXPECT_FLOAT_EQ(1, engine.time().timeScale);
}

TEST_F(HudTest, AWheelClosedWithinTheSecondLeavesTheMatchRunning) {
    StartPlaying();
    Run(1.5f);
    EXPECT_EQ(GameState::Playing, GameManager::Instance()->State);
    EXPECT_FLOAT_EQ(1, engine.time().timeScale);
}

TEST_F(HudTest, AskBoxShowsAndHidesOnce) {
    StartPlaying();
    Transform& box = hud->ask->transform();
    hud->ShowAskPanel();
    Run(0.2f);
    const float popping = box.localScale().x;
    EXPECT_GT(popping, 0);
    hud->ShowAskPanel();  // already showing: no second pop-in from 0
    engine.Frame(kFrame);
    EXPECT_GT(box.localScale().x, 0.5f * popping);

    hud->HideAskPanel();  // during the pop-in: shrinks from where it is
    engine.Frame(kFrame);
    EXPECT_LT(box.localScale().x, popping * 1.5f);
    EXPECT_GT(box.localScale().x, 0);
    Run(0.6f);
    EXPECT_FALSE(hud->ask->activeSelf());

    // A kill of every tween during the pop-in leaves a shown box at full size.
    hud->ShowAskPanel();
    Run(0.1f);
    engine.Use<TweenManager>().KillAll();
    EXPECT_FLOAT_EQ(1, box.localScale().x);

    // A match that ended with the box shown starts the next one hidden, ready to pop in.
    NextMatch();
    EXPECT_FALSE(hud->ask->activeSelf());
    EXPECT_FALSE(hud->isShowing);
    StartPlaying();
    hud->ShowAskPanel();
    EXPECT_TRUE(hud->ask->activeSelf());
    EXPECT_FLOAT_EQ(0, box.localScale().x);
    Run(0.6f);
    EXPECT_NEAR(1, box.localScale().x, 1e-3);
}

// The demand box says what an unpaid demand costs at the player's level; the number asked
// stays its first label.
TEST_F(HudTest, TheDemandBoxSaysWhatHappensIfItIsNotPaid) {
    struct Case {
        int level;
        std::string_view hint;
    } cases[] = {
        {1, Localization::Text("hud.ask_tomatoes")}, {5, Localization::Text("hud.ask_tomatoes")},
        {6, Localization::Text("hud.ask_pumpkins")}, {10, Localization::Text("hud.ask_pumpkins")},
        {11, Localization::Text("hud.ask_both")},    {12, Localization::Text("hud.ask_both")}};
    StartPlaying();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        player->level = c.level;
        hud->ShowAskPanel();
        EXPECT_EQ(hud->askHint->text, c.hint);
        EXPECT_FALSE(c.hint.empty());
        EXPECT_EQ(hud->AskLabel()->object().name(), "Label");
        hud->HideAskPanel();
        Run(0.6f);
    }
}

TEST_F(HudTest, ATroublemakerWarningRestartsFromFullAlpha) {
    StartPlaying();
    Image& overlay = *hud->troublemakerWarming;
    hud->PlayTroublemaker();
    Run(0.3f);
    EXPECT_LT(overlay.color.a, 1);
    EXPECT_GT(overlay.color.a, 0.7f);
    Run(1.5f);
    hud->PlayTroublemaker();
    EXPECT_FLOAT_EQ(1, overlay.color.a);
    Run(2.9f);  // a fresh 3 s from the restart
    EXPECT_GT(overlay.color.a, 0);
    Run(0.3f);
    EXPECT_FLOAT_EQ(0, overlay.color.a);
}

TEST_F(HudTest, AKillOfEveryTweenDuringAnEvolutionLeavesThePlayerUnlocked) {
    StartPlaying();
    player->LevelUp(3);
    Run(0.35f);  // the old model has shrunk; the new one grows in
    ASSERT_TRUE(player->isUp);
    engine.Use<TweenManager>().KillAll();  // as the HUD's reset at a new match does
    EXPECT_FALSE(player->isUp);
    ASSERT_NE(nullptr, player->model());
    EXPECT_GT(player->model()->transform().localScale().x, 0);
}

TEST_F(HudTest, TomatoesLeaveTheEvolutionRunning) {
    StartPlaying();
    player->LevelUp(2);
    Run(0.35f);
    ASSERT_TRUE(player->isUp);
    hud->ThrowTomatoes();
    EXPECT_TRUE(player->isUp);  // the grow-in was not cut short
    Run(0.5f);
    EXPECT_FALSE(player->isUp);
    int shown = 0;
    for (int i = 0; i < hud->trouble->childCount(); ++i)
        shown += hud->trouble->GetChild(i)->activeSelf() ? 1 : 0;
    EXPECT_GE(shown, 1);
}

TEST_F(HudTest, TheMeteorClearEatsTheArena) {
    StartPlaying();
    Run(6.0f);  // the spawn loop fills the arena
    DevouringController& d = *DevouringController::Instance();
    auto enemies = [&d] {
        int n = 0;
        for (int i = 0; i < d.object().childCount(); ++i)
            n += d.object().GetChild(i)->GetComponent<EnemyControl>() ? 1 : 0;
        return n;
    };
    ASSERT_GT(enemies(), 0);
    const int before = player->experience;
    hud->onClickClear();  // no ad host: the video counts as watched
    EXPECT_TRUE(hud->clearEffect->activeSelf());
    Run(0.6f);
    EXPECT_EQ(0, enemies());
    EXPECT_GT(player->experience, before);
}

TEST_F(HudTest, TheMeteorAndTheBossBannerPlayAsModelsInTheMiddleOfTheView) {
    StartPlaying();
    // Away from the middle, which the banner would otherwise leave to the player.
    player->transform().SetPosition({0, -4, -4});
    hud->PlayYunshi();
    hud->PlayBossComing();
    engine.Frame(kFrame);
    const Vector3 cam = Camera::Main(engine)->transform().position();
    for (const ObjectRef& model : {hud->clearEffect, hud->bossCome}) {
        ASSERT_TRUE(model->activeSelf());
        EXPECT_NE(nullptr, model->GetComponentInChildren<SkeletonAnimation>());
        EXPECT_FLOAT_EQ(cam.x, model->transform().position().x);
        EXPECT_FLOAT_EQ(cam.y, model->transform().position().y);
    }
    EXPECT_TRUE(hud->clearEffect->GetComponent<MeteorStrike>()->clearAnimator);
    EXPECT_TRUE(hud->bossComeEffect->activeSelf());
    Run(3.1f);
    EXPECT_FALSE(hud->bossCome->activeSelf());
    EXPECT_FALSE(hud->bossComeEffect->activeSelf());
}

TEST_F(HudTest, TheBossBannerLeavesTheMiddleWhileThePlayerIsThere) {
    StartPlaying();
    hud->PlayBossComing();
    const Camera& cam = *Camera::Main(engine);
    for (float playerY : {0.0f, 1.5f, -1.5f, -4.0f}) {
        SCOPED_TRACE(playerY);
        player->transform().SetPosition({0, playerY, playerY});
        engine.Frame(kFrame);
        const float bannerY = hud->bossCome->transform().position().y;
        const float half = 0.12f * 2 * cam.orthographicSize;
        const Bounds seen = player->VisibleBounds();
        // Never over the player; back in the middle once the player is away from it.
        EXPECT_FALSE(seen.max().y > bannerY - half && seen.min().y < bannerY + half);
        if (seen.max().y < -half) {
            EXPECT_FLOAT_EQ(bannerY, cam.transform().position().y);
        }
    }
}

TEST_F(HudTest, AHurtDuringAFlashRestartsItFromTransparent) {
    StartPlaying();
    Image& flash = *hud->hurtBg;
    hud->ShowHurt();
    Run(0.5f);  // fading out again
    ASSERT_GT(flash.color.a, 0.3f);
    ASSERT_LT(flash.color.a, 1);
    hud->ShowHurt();
    EXPECT_FLOAT_EQ(0, flash.color.a);
    Run(0.35f);
    EXPECT_NEAR(1, flash.color.a, 0.05f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(0, flash.color.a);
}

// A rewarded video pauses the match while it plays; its reward comes all the same.
TEST_F(HudTest, HelperRewardsOfAVideoThatPausedTheMatchAreGiven) {
    StartPlaying();
    Run(1.0f);  // past the bridge's one-second spacing of videos since the launch
    GameManager::Instance()->State = GameState::Pause;
    hud->onClickTry();
    EXPECT_GT(player->tryTime, 0);
    EXPECT_EQ(player->level, PlayerControl::kMaxLevel);
    Run(1.0f);  // the next video a second later
    GameManager::Instance()->State = GameState::Pause;
    hud->onClickClear();
    EXPECT_TRUE(hud->clearEffect->activeSelf());
}

TEST_F(HudTest, AClearRewardAfterTheMatchOnlyClicks) {
    StartPlaying();
    GameManager::Instance()->State = GameState::Finish;
    hud->onClickClear();
    EXPECT_FALSE(hud->clearEffect->activeSelf());
}

}  // namespace
}  // namespace devour
