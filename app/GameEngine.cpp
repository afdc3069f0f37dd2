#include "app/GameEngine.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/SharedAssets.h"
#include "content/AssetNames.h"
#include "platform/hosts/NoHost.h"
#include "platform/hosts/SimulatedAdPictures.h"
#include "platform/hosts/SimulatedHost.h"
#include "runtime/PreferenceStore.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/SharedAssetSource.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/PictureDownloads.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "services/DataSaveManager.h"
#include "services/VibrateHelper.h"

namespace devour {

GameEngine::GameEngine(const GameEngineDesc& desc) {
    if (desc.prepare) desc.prepare(engine_);
    Log& log = engine_.log();
    log.SetEcho(desc.echoLog);
    if (!desc.logFile.empty() && !log.OpenFile(desc.logFile)) {
        ok_ = false;
        return;
    }
    if (desc.seed) engine_.random().Seed(*desc.seed);
    engine_.clock().SetOffsetSeconds(desc.clockOffsetSeconds);

    if (!desc.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(desc.dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "devour: cannot create the data folder %s: %s\n",
                         desc.dataDir.c_str(), ec.message().c_str());
            ok_ = false;
            return;
        }
        // Saves live in the data folder; the enciphered keys go through the same store.
        engine_.Use<PreferenceStore>().SetFolder(desc.dataDir);
    }
    DataSaveManager::Bind(&engine_.Use<PreferenceStore>());

    // Points every asset user (sprites, skeletons, sounds) at the asset folder, or at what
    // other engines loaded from it.
    const SharedAssets* shared = desc.shared.get();
    if (shared && shared->files)
        engine_.Use<Assets>().SetSource(std::make_unique<SharedAssetSource>(shared->files));
    SpriteAtlas& atlas = engine_.Use<SpriteAtlas>();
    int sprites = 0;
    if (shared && shared->sprites) {
        atlas.Adopt(shared->sprites);
        sprites = atlas.spriteCount();
    } else {
        sprites = atlas.LoadFolder(desc.assetDir, log);
    }
    engine_.Use<SkeletonLibrary>().SetAssetFolder(desc.assetDir);
    if (shared) engine_.Use<SkeletonLibrary>().Adopt(shared->skeletons);
    engine_.Use<AudioSystem>().SetAssetFolder(desc.assetDir);
    log.Info("assets: " + desc.assetDir + " (" + std::to_string(sprites) + " sprites)");

    // The vibration helper reaches the host through the same bridge; both bindings live in
    // the engine and die with it.
    HostBridge& host = engine_.Use<HostBridge>();
    if (desc.simulatedHost) {
        auto simulated = std::make_unique<SimulatedHost>();
        simulated->showInterstitials = desc.interstitials;
        host.SetBackend(std::move(simulated));
        // Its native ad shows the game's own pictures; a window adds the network behind them.
        auto pictures = std::make_unique<SimulatedAdPictures>(engine_, nullptr);
        const auto asset = [&desc](std::string_view name) {
            return desc.assetDir + "/" + std::string(name) + ".png";
        };
        pictures->Serve(std::string(SimulatedAdPictures::kPictureName),
                        asset(assets::kSimulatedAdPicture));
        pictures->Serve(std::string(SimulatedAdPictures::kLogoName),
                        asset(assets::kSimulatedAdLogo));
        engine_.Use<PictureDownloads>().SetBackend(std::move(pictures));
    } else {
        host.SetBackend(std::make_unique<NoHost>());
    }
    VibrateHelper::Bind(&host);
}

}  // namespace devour
