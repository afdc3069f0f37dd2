// Two whole games in one process: each engine keeps its own managers, event bus, bindings and
// the game's statics, so two seeded matches on two threads log exactly what each logs alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/AppleControl.h"
#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "host/ADManager.h"
#include "host/InertEnable.h"
#include "host/Native_Selfad.h"
#include "host/SDKPlatformManager.h"
#include "host/guoneishow.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "platform/headless/HeadlessLoop.h"
#include "platform/hosts/NoHost.h"
#include "platform/hosts/RecordingHost.h"
#include "runtime/Engine.h"
#include "runtime/PreferenceStore.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "scene/GameScene.h"
#include "services/AudioManager.h"
#include "services/DataSaveManager.h"
#include "services/EventListener.h"
#include "services/ObjectPoolManager.h"
#include "services/VibrateHelper.h"
#include "ui/GamePanel.h"
#include "ui/ScorePanel.h"
#include "ui/UIManager.h"

namespace devour {
namespace {

using Lines = std::vector<std::string>;

// A headless arena match set up as the app sets one up (seed, bound store, no host, recording
// audio, the generated assets when built), with an invincible player so that the whole run is
// played. Returns the engine's log lines. Runs on the calling thread.
Lines PlayHeadlessMatch(uint64_t seed, double seconds) {
    Engine engine;
    engine.log().SetEcho(false);
    engine.log().SetCapture(true);
    engine.random().Seed(seed);
    DataSaveManager::Bind(&engine.Use<PreferenceStore>());
    if (const char* assets = std::getenv("DEVOUR_TEST_ASSETS")) {
        engine.Use<SpriteAtlas>().LoadFolder(assets, engine.log());
        engine.Use<SkeletonLibrary>().SetAssetFolder(assets);
        engine.Use<AudioSystem>().SetAssetFolder(assets);
    }
    HostBridge& host = engine.Use<HostBridge>();
    host.SetBackend(std::make_unique<NoHost>());
    VibrateHelper::Bind(&host);
    engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
    if (!BuildGameScene(engine, GameSceneDesc{.start = "arena"})) return {"scene not built"};
    HeadlessLoop loop(engine, HeadlessDesc{.seconds = seconds});
    // Between frames, the static name finds the engine made on this thread.
    loop.SetBeforeFrame([](double) {
        if (PlayerControl* p = PlayerControl::Instance()) p->invincibleTime = 1e6f;
    });
    loop.Run();
    engine.NotifyAppQuit();
    Lines lines;
    for (const LogLine& l : engine.log().captured()) lines.push_back(l.text);
    return lines;
}

int CountStartingWith(const Lines& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

TEST(TwoEnginesTest, TwoMatchesOnTwoThreadsLogWhatEachLogsAlone) {
    constexpr double kSeconds = 100;  // past the first troublemaker demand and the first surge
    const Lines aloneA = PlayHeadlessMatch(7, kSeconds);
    const Lines aloneB = PlayHeadlessMatch(8, kSeconds);
    ASSERT_GT(CountStartingWith(aloneA, "Troublemaker asks"), 0);
    ASSERT_GT(CountStartingWith(aloneA, "Surge starts"), 0);
    ASSERT_NE(aloneA, aloneB) << "two seeds must play differently, or cross-talk would not show";

    Lines sideA, sideB;
    std::latch start(2);
    std::thread a([&] {
        start.arrive_and_wait();
        sideA = PlayHeadlessMatch(7, kSeconds);
    });
    std::thread b([&] {
        start.arrive_and_wait();
        sideB = PlayHeadlessMatch(8, kSeconds);
    });
    a.join();
    b.join();
    EXPECT_EQ(sideA, aloneA);
    EXPECT_EQ(sideB, aloneB);
    EXPECT_EQ(Engine::Current(), nullptr) << "no engine leaks onto the test's own thread";
}

// Each kind of per-engine state: what one engine writes, another never sees, and a new engine
// starts without it.
TEST(TwoEnginesTest, EveryStaticNameReadsItsOwnEngine) {
    struct Case {
        const char* name;
        std::function<void(Engine&)> write;
        std::function<bool()> written;
    };
    RecordingHost* host = nullptr;  // the first engine's, for the vibrator binding
    const SDKPlatformManager* sdk = nullptr;
    const auto vibrates = [&] {
        const size_t before = host->calls.size();
        VibrateHelper::Vibrate();
        return host->calls.size() > before;
    };
    const std::vector<Case> cases = {
        {"managers' Instance()",
         [](Engine& e) {
             ASSERT_TRUE(BuildGameScene(e, GameSceneDesc{.start = "match"}));
             e.Frame(1.0f / 60);  // the HUD opens with the first frame
         },
         [] {
             return GameManager::Instance() && UIManager::Instance() && GamePanel::Instance() &&
                    PlayerControl::Instance() && DevouringController::Instance() &&
                    ObjectPoolManager::Instance() && AudioManager::Instance() &&
                    ADManager::_instance();
         }},
        {"event bus", [](Engine&) { EventListener::On("E", EventCallBack<>([] {})); },
         [] { return EventListener::HasEvent("E"); }},
        {"store binding", [](Engine& e) { DataSaveManager::Bind(&e.Use<PreferenceStore>()); },
         [] { return DataSaveManager::store() != nullptr; }},
        {"ScorePanel::highestScore", [](Engine&) { ScorePanel::highestScore() = 5; },
         [] { return ScorePanel::highestScore() == 5; }},
        {"guoneishow::hasshow", [](Engine&) { guoneishow::hasshow() = true; },
         [] { return guoneishow::hasshow(); }},
        {"InertEnable::intime", [](Engine&) { InertEnable::intime() = 3; },
         [] { return InertEnable::intime() == 3; }},
        {"Native_Selfad::allAd",
         [](Engine& e) {
             Native_Selfad::allAd().emplace_back(e.scene().CreateObject("Ad"), nullptr);
         },
         [] { return !Native_Selfad::allAd().empty(); }},
        {"vibrator binding",
         [&](Engine& e) {
             auto owned = std::make_unique<RecordingHost>();
             host = owned.get();
             e.Use<HostBridge>().SetBackend(std::move(owned));
             VibrateHelper::Bind(&e.Use<HostBridge>());
         },
         vibrates},
        {"SDKPlatformManager", [&](Engine&) { sdk = &SDKPlatformManager::getInstance(); },
         [&] { return &SDKPlatformManager::getInstance() == sdk; }},
        {"AppleControl::baseScale", [](Engine&) { AppleControl::baseScale() = Vector3(2, 2, 1); },
         [] { return AppleControl::baseScale() == Vector3(2, 2, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine first;
        first.log().SetEcho(false);
        c.write(first);
        EXPECT_TRUE(c.written());
        Engine second;
        EXPECT_FALSE(c.written()) << "a new engine starts clean";
        {
            Engine::CurrentScope scope(first);
            EXPECT_TRUE(c.written());
        }
        EXPECT_FALSE(c.written());
    }
}

}  // namespace
}  // namespace devour
