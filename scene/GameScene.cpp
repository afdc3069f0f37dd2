#include "scene/GameScene.h"

#include <string_view>

#include "core/DevouringController.h"
#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "effects/EffectControl.h"
#include "runtime/SceneObject.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/render/Camera.h"
#include "scene/ArenaStart.h"
#include "scene/HudTemplate.h"
#include "scene/ItemTemplates.h"
#include "scene/MonsterTemplate.h"
#include "scene/panels/LuckyDrawTemplate.h"
#include "scene/panels/PauseTemplate.h"
#include "scene/panels/RewardFlightTemplates.h"
#include "scene/panels/ToastTemplate.h"
#include "scene/panels/UIRoot.h"
#include "services/AudioManager.h"
#include "services/ObjectPoolManager.h"
#include "ui/UIPanelType.h"

namespace devour {

namespace {

// Half the view height before the first match; the match zooms out from it by level.
constexpr float kCameraOrthoSize = 3.84f;

SceneObject& BuildCameraRig(Scene& scene) {
    SceneObject& rig = scene.CreateObject("CameraRig");
    SceneObject& cam = scene.CreateObject("Main Camera", &rig);
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = kCameraOrthoSize;
    return cam;
}

DevouringController& BuildDirector(Scene& scene) {
    SceneObject& root = scene.CreateObject("DevouringController");
    auto& director = root.AddComponent<DevouringController>();
    director.monstersPrefabs = MonsterTemplates();
    director.applePrefab = AppleTemplate();
    SceneObject& playerObj = scene.CreateObject("Player", &root);
    auto& player = playerObj.AddComponent<PlayerControl>();
    player.trailRenderPrefab = TrailTemplate();
    director.player = player;
    return director;
}

void BuildServices(Scene& scene) {
    SceneObject& audio = scene.CreateObject("AudioManager");
    audio.AddComponent<AudioSource>().loop = true;  // music
    audio.AddComponent<AudioSource>();              // effects
    audio.AddComponent<AudioManager>();

    // The rows are read when the manager wakes: set them while its object is still inactive.
    SceneObject& pools = scene.CreateObject("ObjectPoolManager");
    pools.SetActive(false);
    auto& manager = pools.AddComponent<ObjectPoolManager>();
    manager.pools = {
        Pool{.tag = EffectControl::effectName, .prefab = EffectTemplate(), .initialSize = 8},
        StarEffectPool()};
    pools.SetActive(true);
}

}  // namespace

bool BuildGameScene(Engine& engine, const GameSceneDesc& desc) {
    const std::string_view start = desc.start ? desc.start : "";
    if (!start.empty() && start != "arena" && start != "match" && start != "home") {
        engine.log().Error("unknown start screen \"" + std::string(start) +
                           "\": use home, match or arena");
        return false;
    }
    Scene& scene = engine.scene();
    SceneObject& cam = BuildCameraRig(scene);
    SceneObject& game = scene.CreateObject("GameManager");
    auto& gm = game.AddComponent<GameManager>();
    gm.mainCamera = cam.parent();
    BuildDirector(scene);
    BuildServices(scene);

    BuildUIRoot(scene, {{UIPanelType::GamePanel, HudTemplate()},
                        {UIPanelType::PausePanel, PauseTemplate()},
                        {UIPanelType::MessageToast, ToastTemplate()},
                        {UIPanelType::LuckyDrawPanel, LuckyDrawTemplate()}});

    // Until the home screen is built every start but "home" opens the HUD at once.
    if (start != "home") game.AddComponent<ArenaStart>().dismissGuide = start != "match";
    return true;
}

}  // namespace devour
