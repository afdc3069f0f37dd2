/*
 * Drives messages from a platform host into the game and calls from the game out to the host.
 * Posts from any thread wait in a queue until Engine::Frame delivers them, on the thread running
 * the frame, to a receiver component on the scene object with the target's name. Calls go the
 * other way, through the bridge to its backend, where RecordingHost notes them and returns
 * prepared answers. Several tests race posts against frames, shutdown or detaching, and read the
 * poster's results only after joining it.
 */
#include "runtime/host/HostBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/hosts/NoHost.h"
#include "platform/hosts/RecordingHost.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/host/HostMessageReceiver.h"

namespace devour {
namespace {

using ::testing::ElementsAre;

// Notes what arrives and on which thread. The vectors have no lock: they rely on delivery
// happening inside Frame, on the same thread that later reads them.
struct Receiver : Component, HostMessageReceiver {
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;
    uint64_t frame = 0;
    void OnHostMessage(std::string_view method, std::string_view argument) override {
        got.push_back(std::string(method) + ":" + std::string(argument));
        threads.push_back(std::this_thread::get_id());
        frame = engine().time().frameCount;
    }
};

class HostBridgeTest : public ::testing::Test {
  protected:
    HostBridgeTest() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        auto owned = std::make_unique<RecordingHost>();
        // The bridge takes ownership on the next line, so the raw pointer is kept first. It is
        // valid only while the bridge holds this backend.
        host = owned.get();
        bridge.SetBackend(std::move(owned));
    }
    // Must stay declared before bridge, whose initializer calls into it; members are set up in
    // declaration order, before the constructor body.
    Engine engine;
    HostBridge& bridge = engine.Use<HostBridge>();
    RecordingHost* host = nullptr;
};

TEST_F(HostBridgeTest, MessagesPostedFromAnotherThreadArriveOnTheMainThreadAtTheNextFrame) {
    Receiver& r = engine.scene().CreateObject("ADManager").AddComponent<Receiver>();
    std::thread poster([this] {
        for (int i = 0; i < 100; ++i) host->Post("ADManager", "onEvent", std::to_string(i));
    });
    // Joining first means that all 100 posts are already queued, so the empty check proves that
    // posting alone delivers nothing, and the single frame after it must deliver the lot.
    poster.join();
    EXPECT_TRUE(r.got.empty()) << "nothing is delivered outside a frame";
    engine.Frame(1.0f / 60);
    ASSERT_EQ(r.got.size(), 100u);
    EXPECT_EQ(r.got.front(), "onEvent:0");
    EXPECT_EQ(r.got.back(), "onEvent:99");
    for (auto id : r.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(HostBridgeTest, ConcurrentPostsDuringFramesAreNeitherLostNorDuplicated) {
    Receiver& r = engine.scene().CreateObject("ADManager").AddComponent<Receiver>();
    std::thread poster([this] {
        for (int i = 0; i < 2000; ++i) host->Post("ADManager", "m", std::to_string(i));
    });
    while (r.got.size() < 2000 && engine.time().frameCount < 100000) engine.Frame(0.001f);
    // The loop above also stops at a frame limit, so a lost message ends in a failed count instead
    // of an endless wait. The extra frame after the join would bring out any duplicate still
    // queued.
    poster.join();
    engine.Frame(0.001f);
    ASSERT_EQ(r.got.size(), 2000u);
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ(r.got[static_cast<size_t>(i)], "m:" + std::to_string(i));
}

// A host thread posting while the game shuts down: its handle outlives the bridge and the
// backend, and posts after shutdown are dropped instead of touching freed memory.
TEST(HostBridgeShutdown, PostsRacingShutdownAreDroppedSafely) {
    // The round number is also the count of frames run before shutdown, 0 to 19, so the teardown
    // meets the poster at different moments.
    for (int round = 0; round < 20; ++round) {
        auto engine = std::make_unique<Engine>();
        engine->log().SetEcho(false);
        auto owned = std::make_unique<RecordingHost>();
        RecordingHost* host = owned.get();
        engine->Use<HostBridge>().SetBackend(std::move(owned));
        engine->scene().CreateObject("ADManager").AddComponent<Receiver>();
        // Fetched while the host still exists: the host pointer dangles once the engine is reset,
        // but this shared handle keeps the mailbox alive for the poster.
        std::shared_ptr<HostMailbox> mailbox = host->mailbox();
        ASSERT_NE(mailbox, nullptr);
        std::atomic<bool> started{false};
        // A plain int is enough: only the poster changes it, and the main thread reads it after
        // the join. Waiting for started guarantees at least one accepted post.
        int accepted = 0;
        // Paced, so the queue stays near what a frame delivers: an unpaced poster outruns a slow
        // (sanitizer) build's delivery and the queue grows without end.
        std::thread poster([&] {
            // A refused post is the thread's only way out, so the join below returns only if
            // shutdown closes the mailbox.
            while (mailbox->Post({"ADManager", "onEvent", "x"})) {
                started = true;
                if (++accepted % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
        while (!started) std::this_thread::yield();
        for (int i = 0; i < round; ++i) engine->Frame(0.001f);
        engine.reset();  // the bridge and its backend go while the thread posts
        poster.join();
        EXPECT_GT(accepted, 0);
        EXPECT_FALSE(mailbox->Post({"ADManager", "late", ""})) << "closed for good";
    }
}

// The backend is detached (a new one installed) while its own thread posts: the thread sees
// either the old mailbox or none, never a half-written pointer.
TEST_F(HostBridgeTest, PostsRacingADetachAreQueuedOrDropped) {
    Receiver& r = engine.scene().CreateObject("ADManager").AddComponent<Receiver>();
    constexpr int kPosts = 20000;
    std::atomic<bool> done{false};
    // Which posts were queued is the scheduler's choice; the poster notes them, and exactly
    // those must arrive, once each and in order: none lost, none made up.
    std::vector<std::string> queued;
    std::thread poster([&] {
        for (int i = 0; i < kPosts; ++i)
            if (host->Post("ADManager", "m", std::to_string(i)))
                queued.push_back("m:" + std::to_string(i));
        done = true;
    });
    int cycles = 0;
    // Runs at least 100 detach and attach cycles even if the poster finishes early, and goes on
    // for as long as it is still posting.
    while (!done || cycles < 100) {
        host->Attach(nullptr, nullptr);
        host->Attach(&bridge, &engine);
        engine.Frame(0.001f);
        ++cycles;
    }
    poster.join();
    // Delivers posts accepted after the last frame in the loop; without it the comparison could
    // miss the tail.
    engine.Frame(0.001f);
    EXPECT_EQ(r.got, queued);
    // The host attached at the end delivers.
    ASSERT_TRUE(host->Post("ADManager", "after"));
    engine.Frame(0.001f);
    ASSERT_FALSE(r.got.empty());
    EXPECT_EQ(r.got.back(), "after:");
}

TEST_F(HostBridgeTest, AMessagePostedWhileDeliveringWaitsForTheNextFrame) {
    struct Echo : Component, HostMessageReceiver {
        HostBridge* bridge = nullptr;
        int count = 0;
        void OnHostMessage(std::string_view, std::string_view) override {
            // Only the first delivery posts again, so the exchange ends at two messages. The
            // bridge pointer has to be set before the first frame.
            if (++count == 1) bridge->PostMessage("Echo", "again", "");
        }
    };
    Echo& e = engine.scene().CreateObject("Echo").AddComponent<Echo>();
    e.bridge = &bridge;
    bridge.PostMessage("Echo", "first", "");
    engine.Frame(0.01f);
    EXPECT_EQ(e.count, 1);
    // The one pending message is "again", queued during delivery and held back from the frame that
    // was running.
    EXPECT_EQ(bridge.pendingMessages(), 1u);
    engine.Frame(0.01f);
    EXPECT_EQ(e.count, 2);
}

// Two different failures: no object called Nobody exists, while Plain exists but has no receiving
// component. Neither message is kept for a retry.
TEST_F(HostBridgeTest, MessagesWithoutATargetOrReceiverAreLoggedAndDropped) {
    engine.scene().CreateObject("Plain");
    bridge.PostMessage("Nobody", "onVideoComplete", "");
    bridge.PostMessage("Plain", "onVideoComplete", "");
    engine.Frame(0.01f);
    EXPECT_TRUE(engine.log().Contains("host message onVideoComplete for a missing object: Nobody"));
    EXPECT_TRUE(engine.log().Contains("host message onVideoComplete has no receiver on Plain"));
    EXPECT_EQ(bridge.pendingMessages(), 0u);
}

TEST_F(HostBridgeTest, ActivityCallsFindTheActivityFirstAndPassArgumentsInOrder) {
    host->Answer("activity.getGGtype", HostResult::Int(2));
    HostResult type = bridge.QueryActivityInt("getGGtype");
    ASSERT_TRUE(type.ok);
    EXPECT_EQ(type.intValue, 2);
    // The two arrays differ in element width on purpose: the recorded call marks 64-bit values
    // with L and leaves 32-bit ones bare, showing that the types survive the trip. The static call
    // adds no second activity lookup.
    const int64_t pattern[] = {0, 20};
    const int32_t amplitudes[] = {0, 40};
    bridge.CallStatic("a.B", "m",
                      {"text", int32_t{1}, int64_t{2}, std::span<const int64_t>(pattern),
                       std::span<const int32_t>(amplitudes)});
    EXPECT_THAT(host->calls, ElementsAre("currentActivity", "activity.getGGtype()",
                                         "a.B.m(\"text\", 1, 2L, {0L, 20L}, {0, 40})"));
}

TEST_F(HostBridgeTest, WithoutAnActivityAnActivityCallFailsBeforeReachingTheHost) {
    host->Fail("currentActivity", "not attached");
    HostResult r = bridge.CallActivity("getLanguageType");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "not attached");
    // The failed lookup is the only call recorded; its error is handed back to the caller
    // unchanged.
    EXPECT_THAT(host->calls, ElementsAre("currentActivity"));
}

TEST(HostBridgeNoHost, EveryCallFailsWithOrWithoutTheNoHostBackend) {
    Engine engine;
    HostBridge& bridge = engine.Use<HostBridge>();
    // The first pass runs with no backend at all; the NoHost installed at its end serves the
    // second, and the answers must not differ.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(bridge.IsAndroid());
        EXPECT_FALSE(bridge.QueryActivityInt("getGGtype").ok);
        EXPECT_FALSE(bridge.CallStatic("x.Y", "showVideo").ok);
        EXPECT_FALSE(bridge.AndroidSdkLevel().ok);
        EXPECT_FALSE(bridge.FindClass("android.os.VibrationEffect").ok);
        bridge.SetBackend(std::make_unique<NoHost>());
    }
}

}  // namespace
}  // namespace devour
