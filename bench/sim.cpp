// A simulated match's start-up and take-down, without its frames: an engine set up as the
// simulator sets one up, the game's scene built, then all of it destroyed.
//   BM_SimMatchSetUpOwnAssets: the engine loads the asset folder itself (the floor).
//   BM_SimMatchSetUpSharedSkeletons: it reads the skeletons loaded once, the rest itself.
//   BM_SimMatchSetUpSharedAssets: it reads everything SharedAssets loaded once (goal: at most
//     half the floor's time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/GameEngine.h"
#include "app/SharedAssets.h"
#include "bench/Figures.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "runtime/audio/AudioSystem.h"
#include "scene/GameScene.h"

namespace {

using namespace devour;

// <folder of this program>/../assets, as the app finds its assets.
std::string AssetFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "assets").string();
}

void SetUpAndTakeDown(benchmark::State& state, const std::shared_ptr<const SharedAssets>& shared) {
    uint64_t seed = 1;
    for (auto _ : state) {
        GameEngineDesc desc;
        desc.assetDir = AssetFolder();
        desc.echoLog = false;
        desc.simulatedHost = true;
        desc.seed = seed++;
        desc.shared = shared;
        GameEngine game(desc);
        game.engine().Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
        if (!BuildGameScene(game.engine(), GameSceneDesc{.start = "home"})) {
            state.SkipWithError("the scene was not built");
            break;
        }
    }
}

void BM_SimMatchSetUpOwnAssets(benchmark::State& state) {
    SetUpAndTakeDown(state, nullptr);
}
BENCHMARK(BM_SimMatchSetUpOwnAssets)->Unit(benchmark::kMillisecond);

void BM_SimMatchSetUpSharedSkeletons(benchmark::State& state) {
    auto skeletons = std::make_shared<SharedAssets>();
    skeletons->assetDir = AssetFolder();
    skeletons->skeletons = SharedAssets::Load(AssetFolder())->skeletons;
    SetUpAndTakeDown(state, skeletons);
}
BENCHMARK(BM_SimMatchSetUpSharedSkeletons)->Unit(benchmark::kMillisecond);

void BM_SimMatchSetUpSharedAssets(benchmark::State& state) {
    SetUpAndTakeDown(state, SharedAssets::Load(AssetFolder()));
}
BENCHMARK(BM_SimMatchSetUpSharedAssets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    devour::bench::FigureReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    using devour::bench::PrintFigure;
    PrintFigure("sim_match_setup_own_assets", report.MedianNs("BM_SimMatchSetUpOwnAssets") / 1e6,
                "ms", "-");
    PrintFigure("sim_match_setup_shared_skeletons",
                report.MedianNs("BM_SimMatchSetUpSharedSkeletons") / 1e6, "ms", "-",
                "sim_match_setup_own_assets");
    PrintFigure("sim_match_setup_shared_assets",
                report.MedianNs("BM_SimMatchSetUpSharedAssets") / 1e6, "ms", "<=0.5x",
                "sim_match_setup_own_assets");
    return 0;
}
