// The tweens a match keeps ready hold what the longest matches the bot plays need at once: strong
// play with many revives, so no tween of a match is made from the heap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/BotRun.h"
#include "app/GameEngine.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/tween/TweenManager.h"
#include "scene/GameScene.h"
#include "ui/GamePanel.h"

namespace devour {
namespace {

TEST(KeptTweensTest, LongMatchesStayInsideTheKeptTweens) {
    const char* assets = std::getenv("DEVOUR_TEST_ASSETS");
    GameEngineDesc desc;
    desc.assetDir = assets ? assets : "assets";
    ASSERT_TRUE(std::filesystem::is_directory(desc.assetDir)) << desc.assetDir;
    desc.echoLog = false;
    desc.simulatedHost = true;
    desc.seed = 25;
    GameEngine game(desc);
    Engine& engine = game.engine();
    engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
    ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home"}));
    const BotRunResult run = RunBotHeadless(
        engine, BotOptions{.seed = 25, .skill = 1, .matches = 2, .maxRevives = 10}, 3600);
    ASSERT_EQ(run.records.size(), 2u);
    // Long enough to be held to it: over ten minutes of play in the two.
    EXPECT_GT(run.records[0].seconds + run.records[1].seconds, 600);
    // A pool that ran short grows by a record at a time.
    EXPECT_EQ(engine.Use<TweenManager>().capacity(),
              GamePanel::kTweenCapacity + GamePanel::kSequenceCapacity);
}

}  // namespace
}  // namespace devour
