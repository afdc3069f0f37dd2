// Frames of a screen with a native ad card: once its pictures have arrived (nothing is
// downloading) and while one picture is still on its way (the card's routine waits on it).
// Prints nanoseconds and heap allocations per frame (goal: none in either case).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "host/ADManager.h"
#include "host/Native_Selfad.h"
#include "platform/headless/HeadlessPictureBackend.h"
#include "platform/hosts/RecordingHost.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/PictureDownloads.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"

namespace {

using namespace devour;

constexpr const char* kAd = "clickBnText,Play;img,https://cdn.test/ad.jpg";

// Engine, host bridge, ad manager and card built afresh for each benchmark run, so neither case
// inherits picture state from the other.
struct CardScreen {
    Engine engine;
    // Both pointers only borrow: the unique_ptrs are moved into the engine's services, so they
    // must not be deleted here.
    RecordingHost* host = nullptr;
    HeadlessPictureBackend* pictures = nullptr;

    CardScreen() {
        engine.log().SetEcho(false);
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        // Set before the ADManager exists, so the answer is ready whenever it asks.
        host->Answer("activity.getGGtype", HostResult::Int(1));
        engine.Use<HostBridge>().SetBackend(std::move(recording));
        auto backend = std::make_unique<HeadlessPictureBackend>();
        pictures = backend.get();
        engine.Use<PictureDownloads>().SetBackend(std::move(backend));
        SceneObject& bridge = engine.scene().CreateObject("ADManager");
        // Kept inactive until Locale_area is set, so the object never becomes active with another
        // locale.
        bridge.SetActive(false);
        bridge.AddComponent<ADManager>().Locale_area = ADManager::gnhw::CN;
        bridge.SetActive(true);

        SceneObject& canvas = engine.scene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& card = engine.scene().CreateObject("Card", &canvas);
        // The card too stays inactive until bg, adtext and clickBtn point at real objects.
        card.SetActive(false);
        card.AddComponent<RectTransform>().Stretch();
        Native_Selfad& ad = card.AddComponent<Native_Selfad>();
        SceneObject& bg = engine.scene().CreateObject("BG", &card);
        bg.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {600, 300});
        ad.bg = bg.AddComponent<Image>();
        SceneObject& btn = engine.scene().CreateObject("Btn", &bg);
        btn.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, -100}, {300, 100});
        btn.AddComponent<Image>();
        ad.adtext = btn.AddComponent<Label>();
        ad.clickBtn = btn;
        card.SetActive(true);
        for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
        // The first argument must match the object name created above, and the method name is
        // matched as text, so keep its spelling.
        host->Post("ADManager", "onRetrurnBtnStr", kAd);
        for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    }
};

// Ten uncounted frames let the card settle first, including taking in a picture that has just
// arrived.
void Measure(benchmark::State& state, Engine& engine) {
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
    const long frames = devour::bench::RunCountedFrames(state, [&] { engine.Frame(1.0f / 60); });
    // Rate gives frames per second and invert turns it over: 1000 frames in 2 ms come out as 2e-6
    // s, or 2000 ns, a frame.
    state.counters["ns_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CardShownNothingDownloading(benchmark::State& state) {
    CardScreen screen;
    // Must be the address inside kAd, and must follow the constructor, whose frames deliver the ad
    // message.
    screen.pictures->Succeed("https://cdn.test/ad.jpg", 600, 300);
    Measure(state, screen.engine);
    state.counters["outstanding"] = screen.engine.Use<PictureDownloads>().outstandingFetches();
}
BENCHMARK(BM_CardShownNothingDownloading);

// Succeed is never called here, so the fetch stays open; the outstanding counter shows which case
// was really measured.
void BM_CardWaitingForItsPicture(benchmark::State& state) {
    CardScreen screen;
    Measure(state, screen.engine);
    state.counters["outstanding"] = screen.engine.Use<PictureDownloads>().outstandingFetches();
}
BENCHMARK(BM_CardWaitingForItsPicture);

}  // namespace

BENCHMARK_MAIN();
