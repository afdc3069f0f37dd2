// The bot plays the real game headless from the home screen through each path of the flow; the
// checks read the log, the saved values and the screens. Each test makes its own engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/BotRun.h"
#include "app/GameEngine.h"
#include "bot/MatchRecord.h"
#include "bot/RunDigest.h"
#include "bot/WidgetLookup.h"
#include "core/MatchTuning.h"
#include "core/PlayerControl.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "runtime/PreferenceStore.h"
#include "runtime/audio/AudioSystem.h"
#include "scene/GameScene.h"

namespace devour {
namespace {

struct Played {
    BotRunResult run;
    std::string log;  // every line the game wrote, one a line
    int storedEnergy = -1;
    bool home = false;  // the run ended on the home screen
};

// One bot run in a fresh game with saves in memory. `energy` >= 0 is stored before the start.
Played Play(uint64_t seed, BotOptions bot, int energy = -1, const std::string& tuning = "") {
    const char* assets = std::getenv("DEVOUR_TEST_ASSETS");
    GameEngineDesc desc;
    desc.assetDir = assets ? assets : "assets";
    // The models' sizes come from the generated skeletons: without them the game plays otherwise.
    EXPECT_TRUE(std::filesystem::is_directory(desc.assetDir)) << desc.assetDir;
    desc.echoLog = false;
    desc.simulatedHost = true;
    desc.seed = seed;
    GameEngine game(desc);
    Engine& engine = game.engine();
    engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
    if (energy >= 0) engine.Use<PreferenceStore>().SetInt("CurrentEnergy", energy);
    if (!tuning.empty()) {
        EXPECT_EQ(engine.Use<MatchTuning>().Load(tuning), "");
    }
    EXPECT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home"}));
    // The log as the bot's watcher reads it: captured lines are consumed each frame, so a file
    // keeps them for the checks. Named by process too: builds side by side share the temp folder.
    const std::string logPath = ::testing::TempDir() + "bot-flow-" + std::to_string(::getpid()) +
                                "-" + std::to_string(seed) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                ".log";
    std::remove(logPath.c_str());
    EXPECT_TRUE(engine.log().OpenFile(logPath));
    bot.seed = seed;
    Played p;
    p.run = RunBotHeadless(engine, bot, 3600);
    p.storedEnergy = engine.Use<PreferenceStore>().GetInt("CurrentEnergy", -1);
    p.home = WidgetLookup(engine).Shows("StartPanel");
    // The record of the last match, kept from what the bot saw, agrees with the game's own counts
    // on its score screen within one: an eat and a hit in the same frame, or a combo's peak lost
    // in the frame it is reached, shows on no screen.
    const PlayerControl* player = PlayerControl::Instance();
    EXPECT_NE(player, nullptr);
    if (player && !p.run.records.empty()) {
        EXPECT_NEAR(p.run.records.back().kills(), player->killNum, 1);
        EXPECT_NEAR(p.run.records.back().bestCombo, player->maxCombo, 1);
    }
    std::FILE* f = std::fopen(logPath.c_str(), "rb");
    if (f) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) p.log.append(buffer, n);
        std::fclose(f);
    }
    return p;
}

bool Has(const Played& p, const std::string& text) {
    return p.log.find(text) != std::string::npos;
}

TEST(BotFlowTest, WinAtTheTopOfTheLadder) {
    // A seed whose wheel lifts the strongest bot far up the ladder early.
    const Played p = Play(1039, BotOptions{.skill = 1, .maxRevives = 10});
    ASSERT_EQ(p.run.records.size(), 1u);
    const MatchRecord& m = p.run.records[0];
    EXPECT_EQ(m.outcome, "win");
    EXPECT_EQ(m.level, MatchRecord::kLevels);
    EXPECT_EQ(m.levelTimes.size(), static_cast<size_t>(MatchRecord::kLevels - 1));
    EXPECT_TRUE(Has(p, "Match finished: win, experience " + std::to_string(m.score)));
    EXPECT_TRUE(Has(p, "Pointer Clicked: Continue"));
    EXPECT_TRUE(Has(p, "Panel ScorePanel shown: True"));
    EXPECT_TRUE(p.home);
}

TEST(BotFlowTest, LossWithGiveUpLeavesThroughTheScoreScreen) {
    const Played p = Play(3, BotOptions{.maxRevives = 0, .spinChance = 0});
    ASSERT_EQ(p.run.records.size(), 1u);
    const MatchRecord& m = p.run.records[0];
    EXPECT_EQ(m.outcome, "loss");
    EXPECT_EQ(m.revives, 0);
    EXPECT_GT(m.seconds, 5);
    EXPECT_GT(m.kills(), 0);
    EXPECT_GE(m.hits(), 3);
    EXPECT_GT(m.killedBy, 0);
    EXPECT_TRUE(Has(p, "Pointer Clicked: StartBtn"));
    EXPECT_TRUE(Has(p, "Pointer Clicked: Giveup"));
    EXPECT_FALSE(Has(p, "Pointer Clicked: Revive"));
    EXPECT_TRUE(Has(p, "Panel ScorePanel shown: True"));
    EXPECT_TRUE(Has(p, "Match finished: loss, experience " + std::to_string(m.score)));
    // One start spent one energy of the full meter, shown before and after, and saved.
    EXPECT_EQ(m.energyBefore, 20);
    EXPECT_EQ(m.energyAfter, 19);
    EXPECT_EQ(p.storedEnergy, 19);
    EXPECT_TRUE(p.home);
}

TEST(BotFlowTest, LossWithReviveWatchesTheVideoAndPlaysOn) {
    // A weak player, so that the match ends in a loss after the revive.
    const Played p = Play(3, BotOptions{.skill = 0.3f, .maxRevives = 1, .spinChance = 0});
    ASSERT_EQ(p.run.records.size(), 1u);
    const MatchRecord& m = p.run.records[0];
    EXPECT_EQ(m.outcome, "loss");
    EXPECT_EQ(m.revives, 1);
    EXPECT_TRUE(Has(p, "Pointer Clicked: Revive"));
    EXPECT_TRUE(Has(p, "==onVideoComplete=="));
    EXPECT_TRUE(Has(p, "Pointer Clicked: Giveup"));
    // Two deaths: the first revived, the second given up; hearts lost in both lives.
    size_t deaths = 0;
    for (size_t at = 0; (at = p.log.find("Match finished: loss", at)) != std::string::npos; ++at)
        ++deaths;
    EXPECT_EQ(deaths, 2u);
    EXPECT_GE(m.hits(), 6);
}

TEST(BotFlowTest, WheelSpun) {
    const Played p = Play(5, BotOptions{.maxRevives = 0, .spinChance = 1});
    ASSERT_EQ(p.run.records.size(), 1u);
    EXPECT_GT(p.run.records[0].wheelSegment, 0);
    EXPECT_TRUE(Has(p, "==onVideoComplete=="));
    EXPECT_TRUE(Has(p, "LuckyDraw: drew segment " + std::to_string(p.run.records[0].wheelSegment)));
}

TEST(BotFlowTest, WheelClosed) {
    // Closed at once: no video is asked for in the whole match (no revive, no helper).
    const Played p = Play(5, BotOptions{.maxRevives = 0, .spinChance = 0, .helperChance = 0});
    ASSERT_EQ(p.run.records.size(), 1u);
    EXPECT_FALSE(Has(p, "LuckyDraw: drew segment"));
    EXPECT_EQ(p.run.records[0].wheelSegment, 0);
    EXPECT_TRUE(Has(p, "Panel LuckyDrawPanel shown: True"));
    EXPECT_FALSE(Has(p, "==showVideo=="));
}

TEST(BotFlowTest, TroublemakerPaid) {
    // A seed whose bot has the ten apples before the first demand runs out.
    const Played p = Play(5, BotOptions{.maxRevives = 0, .spinChance = 0, .payChance = 1});
    ASSERT_EQ(p.run.records.size(), 1u);
    const MatchRecord& m = p.run.records[0];
    ASSERT_FALSE(m.demands.empty());
    EXPECT_TRUE(m.demands[0].paid);
    EXPECT_EQ(m.demands[0].asked, 10);
    EXPECT_TRUE(Has(p, "Troublemaker asks for 10 apples"));
    EXPECT_TRUE(Has(p, "不进入捣蛋鬼模式"));
    EXPECT_GE(m.apples, 10);
}

TEST(BotFlowTest, TroublemakerUnpaid) {
    const Played p = Play(3, BotOptions{.maxRevives = 0, .spinChance = 0, .payChance = 0});
    ASSERT_EQ(p.run.records.size(), 1u);
    const MatchRecord& m = p.run.records[0];
    ASSERT_FALSE(m.demands.empty());
    for (const DemandRecord& d : m.demands) EXPECT_FALSE(d.paid);
    EXPECT_TRUE(Has(p, "进入捣蛋鬼模式！"));
    EXPECT_FALSE(Has(p, "不进入捣蛋鬼模式"));
}

TEST(BotFlowTest, ATuningSetReachesTheMatch) {
    // One apple asked at every level: the troublemaker is paid at once.
    const Played p = Play(3, BotOptions{.maxRevives = 0, .spinChance = 0}, -1,
                          R"({"demands": [1,1,1,1,1,1,1,1,1,1,1,1]})");
    ASSERT_EQ(p.run.records.size(), 1u);
    const MatchRecord& m = p.run.records[0];
    EXPECT_TRUE(Has(p, "Troublemaker asks for 1 apples"));
    EXPECT_FALSE(Has(p, "Troublemaker asks for 10 apples"));
    ASSERT_FALSE(m.demands.empty());
    for (const DemandRecord& d : m.demands) {
        EXPECT_EQ(d.asked, 1);
        EXPECT_TRUE(d.paid);
    }
}

TEST(BotFlowTest, LuckyBoxAtZeroEnergy) {
    const Played p = Play(3, BotOptions{.maxRevives = 0, .spinChance = 0}, 0);
    ASSERT_EQ(p.run.records.size(), 1u);
    const MatchRecord& m = p.run.records[0];
    EXPECT_TRUE(m.luckyBoxOpened);
    EXPECT_EQ(m.energyBefore, 0);
    // Three videos watched in the box: starts are free for a day, energy stays at 0.
    size_t videos = 0;
    for (size_t at = 0; (at = p.log.find("==onVideoComplete==", at)) != std::string::npos; ++at)
        ++videos;
    EXPECT_GE(videos, 3u);
    EXPECT_TRUE(Has(p, "游戏开始！剩余能量: 0，幸运Buff状态: True"));
    EXPECT_EQ(m.energyAfter, 0);
    EXPECT_EQ(p.storedEnergy, 0);
}

// The digest of a recorded run. It changes when the game's rules, its log or the bot change;
// update it deliberately (ctest -R DigestOfARecordedRun, which gives the test the built assets;
// take the new value from its failure) and say why in the commit. It also changes with the
// generated art, since the models' sizes come from it.
TEST(BotFlowTest, DigestOfARecordedRun) {
    const Played p = Play(11, BotOptions{.matches = 2, .maxRevives = 1});
    ASSERT_EQ(p.run.records.size(), 2u);
    EXPECT_EQ(p.run.digest, "54f1a34e6db482be");
}

}  // namespace
}  // namespace devour
