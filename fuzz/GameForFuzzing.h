#pragma once
// The whole game scene for the fuzz targets that feed it host messages: the engine, the
// desktop host stand-in, the assets of the build, the store in memory. Built once per process.
#include <memory>

#include "platform/headless/HeadlessAudioBackend.h"
#include "platform/headless/HeadlessPictureBackend.h"
#include "platform/hosts/SimulatedHost.h"
#include "runtime/Engine.h"
#include "runtime/PreferenceStore.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/PictureDownloads.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "scene/GameScene.h"
#include "services/DataSaveManager.h"
#include "services/VibrateHelper.h"

namespace devour {

struct GameForFuzzing {
    Engine engine;
    HeadlessPictureBackend* pictures = nullptr;

    GameForFuzzing() {
        engine.log().SetEcho(false);
        DataSaveManager::Bind(&engine.Use<PreferenceStore>());
        engine.Use<SpriteAtlas>().LoadFolder(DEVOUR_FUZZ_ASSETS, engine.log());
        engine.Use<SkeletonLibrary>().SetAssetFolder(DEVOUR_FUZZ_ASSETS);
        engine.Use<AudioSystem>().SetAssetFolder(DEVOUR_FUZZ_ASSETS);
        engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
        auto backend = std::make_unique<HeadlessPictureBackend>();
        pictures = backend.get();
        engine.Use<PictureDownloads>().SetBackend(std::move(backend));
        HostBridge& host = engine.Use<HostBridge>();
        host.SetBackend(std::make_unique<SimulatedHost>());
        VibrateHelper::Bind(&host);
        BuildGameScene(engine, GameSceneDesc{.start = "home"});
        for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 60);  // past the logo and start-up
        engine.log().SetCapture(false);
    }
    // Lives for the whole process (libFuzzer never returns from its loop).
    static GameForFuzzing& Get() {
        static GameForFuzzing* game = new GameForFuzzing;
        return *game;
    }
};

}  // namespace devour
