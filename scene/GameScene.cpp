#include "scene/GameScene.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "content/AssetNames.h"
#include "core/AppleControl.h"
#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "effects/EffectControl.h"
#include "effects/TransformZSorting.h"
#include "host/ADManager.h"
#include "runtime/SceneObject.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/skeleton/PosePool.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "scene/ArenaStart.h"
#include "scene/HudTemplate.h"
#include "scene/ItemTemplates.h"
#include "scene/MonsterTemplate.h"
#include "scene/ScreenPinned.h"
#include "scene/panels/CoverTemplate.h"
#include "scene/panels/LuckyDrawTemplate.h"
#include "scene/panels/PanelWidgets.h"
#include "scene/panels/PauseTemplate.h"
#include "scene/panels/QuitTemplate.h"
#include "scene/panels/ResultTemplate.h"
#include "scene/panels/RewardFlightTemplates.h"
#include "scene/panels/ScoreTemplate.h"
#include "scene/panels/SettingTemplate.h"
#include "scene/panels/StartTemplate.h"
#include "scene/panels/ToastTemplate.h"
#include "scene/panels/UIRoot.h"
#include "services/AudioManager.h"
#include "services/Localization.h"
#include "services/ObjectPoolManager.h"
#include "ui/BossWarning.h"
#include "ui/GamePanel.h"
#include "ui/GameResultPanel.h"
#include "ui/LeaveHandler.h"
#include "ui/MeteorStrike.h"
#include "ui/UIManager.h"
#include "ui/UIPanelType.h"

namespace devour {

namespace {

// Copies of each monster kind and of the apple alive at once that spawn from kept memory, and
// skeletal models (monsters and effects) posed from kept arrays; past these a spawn allocates.
constexpr int kCopiesAtOnce = 24;
constexpr size_t kModelsAtOnce = 200;
// Eating effects playing at once (the pool makes them all up front; the crowded surges of long
// matches show over 40), each posed from arrays of its own size; the boss banner and the meteor
// need a few.
constexpr int kEffectsAtOnce = 48;
constexpr size_t kLargeModelsAtOnce = 4;

constexpr size_t kRoutineFrameRoom = 1024;
// Frames of one size alive at once: the troublemaker's sequences with the ad card's two picture
// loads on the result screen take four.
constexpr int kRoutineFramesKept = 4;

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
    // As the director dresses its spawns.
    std::vector<Scene::Reservation> spawns;
    for (const Template& monster : director.monstersPrefabs)
        spawns.push_back({.of = &monster, .count = kCopiesAtOnce, .dress = [](SceneObject& copy) {
                              copy.AddComponent<EnemyControl>();
                              copy.AddComponent<TransformZSorting>();
                          }});
    spawns.push_back(
        {.of = &director.applePrefab, .count = kCopiesAtOnce, .dress = [](SceneObject& copy) {
             copy.AddComponent<AppleControl>();
             copy.AddComponent<TransformZSorting>();
         }});
    scene.Reserve(spawns);
    // Every spawn lives under the director, beside the player.
    root.ReserveChildren(spawns.size() * kCopiesAtOnce + 1);
    SceneObject& playerObj = scene.CreateObject("Player", &root);
    auto& player = playerObj.AddComponent<PlayerControl>();
    player.trailRenderPrefab = TrailTemplate();
    director.player = player;
    return director;
}

// The bridge to the app's host (ads, native toasts). Its settings are those of this build: the
// market (domestic: Chinese toasts, the more-games page) and the host's entry class.
void BuildAdBridge(Scene& scene, bool domestic) {
    SceneObject& ad = scene.CreateObject("ADManager");
    ad.SetActive(false);
    ADManager& bridge = ad.AddComponent<ADManager>();
    bridge.Locale_area = domestic ? ADManager::gnhw::CN : ADManager::gnhw::EN;
    bridge.hasMore = domestic;
    // The pause screen asks for interstitials from the third pause of a run on.
    bridge.startAdtime = 3;
    ad.SetActive(true);
}

// Settles the language before any screen is built, so every label starts in it.
void BuildLocalization(Scene& scene, const GameSceneDesc& desc) {
    SceneObject& holder = scene.CreateObject("Localization");
    holder.SetActive(false);
    Localization& localization = holder.AddComponent<Localization>();
    localization.chosen = desc.language;
    localization.domestic = desc.domestic;
    localization.desktop = desc.desktopLanguage;
    holder.SetActive(true);
}

// Domestic builds open on the app's logo, which the bridge takes away half a second into the
// game (ADManager::logo). Above every screen, under the desktop host's overlays.
void BuildLogoCover(Scene& scene) {
    SceneObject& cover = scene.CreateObject("LogoCover");
    Canvas& canvas = cover.AddComponent<Canvas>();
    canvas.sortingOrder = 900;
    canvas.matchWidthOrHeight = 0;
    SceneObject& back = panels::Root(scene, &cover, "Background");
    back.AddComponent<Image>().color = Color(0.16f, 0.1f, 0.22f, 1);
    SceneObject& plate = panels::Node(scene, back, "Plate", {0, 120}, {800, 360});
    panels::AddImage(plate, "UI/home/title_plate").raycastTarget = false;
    panels::AddText(scene, back, "Title", "home.title", {0, -180}, {900, 160}, 110,
                    Color(1, 0.97f, 0.86f, 1))
        .bold = true;
    if (ADManager* bridge = ADManager::_instance()) bridge->logoimg = cover;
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
    manager.pools = {Pool{.tag = EffectControl::effectName,
                          .prefab = EffectTemplate(),
                          .initialSize = kEffectsAtOnce},
                     StarEffectPool()};
    pools.SetActive(true);
}

// The arena's ground, behind everything: at scale 1 it covers the widest view of the ladder
// (level 12, half-height 2.5 x 3.84).
void BuildArenaBackground(Scene& scene) {
    SceneObject& bg = scene.CreateObject("ArenaBackground");
    bg.transform().SetPosition({0, 0, 50});
    bg.AddComponent<SpriteRenderer>("BG/arena").sortingOrder = -1000;
}

// A skeletal model pinned to the middle of the view, inactive until the HUD shows it.
SceneObject& PinnedModel(Scene& scene, const char* name, std::string_view skeleton, float scale) {
    SceneObject& holder = scene.CreateObject(name);
    holder.SetActive(false);
    holder.AddComponent<ScreenPinned>().baseScale = scale;
    SceneObject& anim = scene.CreateObject("Anim", &holder);
    anim.AddComponent<SkeletonAnimation>(std::string(skeleton));
    return holder;
}

// The HUD panel plus its two skeletal presentations, which draw in the world: the meteor of
// the clear button and the boss banner (the screen-edge glow stays on the canvas).
Template HudWithWorldModels() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& hud = HudTemplate()(scene, parent);
        auto* panel = hud.GetComponent<GamePanel>();
        if (!panel) return hud;
        SceneObject& meteor = PinnedModel(scene, "clearEffect", assets::kMeteorSkeleton, 0.8f);
        meteor.AddComponent<MeteorStrike>();
        if (panel->clearEffect) panel->clearEffect->Destroy();
        panel->clearEffect = meteor;
        // The banner is 5.4 units wide: 0.8 of it spans the start view's 4.32.
        SceneObject& boss = PinnedModel(scene, "bossCome", assets::kBossWarningSkeleton, 0.8f);
        // It steps aside from the player: about a sixth of the view high, with a margin.
        boss.GetComponent<ScreenPinned>()->avoidHalfHeight = 0.12f;
        auto& warning = boss.AddComponent<BossWarning>();
        warning.bossComeEffect = panel->bossComeEffect;
        warning.warningAnimation = std::string(assets::kBossWarningAnimation);
        if (panel->bossCome) panel->bossCome->Destroy();
        panel->bossCome = boss;
        return hud;
    };
}

}  // namespace

bool BuildGameScene(Engine& engine, const GameSceneDesc& desc) {
    const std::string_view start = desc.start ? desc.start : "";
    if (!start.empty() && start != "arena" && start != "match" && start != "home") {
        engine.log().Error("unknown start screen \"" + std::string(start) +
                           "\": use home, match or arena");
        return false;
    }
    // Every skeleton a match can show is read now, so no spawn or event parses a file.
    auto& skeletons = engine.Use<SkeletonLibrary>();
    for (std::string_view name : assets::kMonsterSkeletons) skeletons.Get(name);
    for (std::string_view name :
         {assets::kEffectSkeleton, assets::kBossWarningSkeleton, assets::kMeteorSkeleton})
        skeletons.Get(name);
    // Pose arrays for as many models as a crowded match shows at once, and one each for the
    // few larger effect models.
    size_t bones = 0, slots = 0;
    for (std::string_view name : assets::kMonsterSkeletons) {
        const std::shared_ptr<const SkeletonData> data = skeletons.Get(name);
        bones = std::max(bones, data->bones.size());
        slots = std::max(slots, data->slots.size());
    }
    auto& poses = engine.Use<PosePool>();
    poses.Reserve(bones, slots, kModelsAtOnce);
    const std::pair<std::string_view, size_t> larger[] = {
        {assets::kEffectSkeleton, kEffectsAtOnce},
        {assets::kBossWarningSkeleton, kLargeModelsAtOnce},
        {assets::kMeteorSkeleton, kLargeModelsAtOnce}};
    for (const auto& [name, count] : larger) {
        const std::shared_ptr<const SkeletonData> data = skeletons.Get(name);
        if (data->bones.size() > bones || data->slots.size() > slots)
            poses.Reserve(data->bones.size(), data->slots.size(), count);
    }
    // Coroutine frames: a few of each size, so a routine first started in play (the surge's
    // second spawn chain, the troublemaker's countdown) finds one.
    engine.routines().frameMemory().Keep(kRoutineFrameRoom, kRoutineFramesKept);
    Scene& scene = engine.scene();
    SceneObject& cam = BuildCameraRig(scene);
    SceneObject& game = scene.CreateObject("GameManager");
    auto& gm = game.AddComponent<GameManager>();
    gm.mainCamera = cam.parent();
    BuildDirector(scene);
    BuildServices(scene);
    BuildAdBridge(scene, desc.domestic);
    BuildLocalization(scene, desc);

    BuildArenaBackground(scene);
    SceneObject& cover = scene.Instantiate(CoverTemplate());
    // The screens a match brings up are built with its HUD, so that showing one only wakes it.
    constexpr bool kInMatch = true;
    UIManager& ui = BuildUIRoot(scene,
                                {{UIPanelType::StartPanel, StartTemplate()},
                                 {UIPanelType::SettingPanel, SettingTemplate()},
                                 {UIPanelType::GamePanel, HudWithWorldModels()},
                                 {UIPanelType::ResultPanel, ResultTemplate(), kInMatch},
                                 {UIPanelType::PausePanel, PauseTemplate(), kInMatch},
                                 {UIPanelType::MessageToast, ToastTemplate(), kInMatch},
                                 {UIPanelType::LuckyDrawPanel, LuckyDrawTemplate()},
                                 {UIPanelType::ScorePanel, ScoreTemplate(), kInMatch},
                                 {UIPanelType::QuitPanel, QuitTemplate()}},
                                ObjectRef(cover));
    GameResultPanel::ServeMatchResults(ui);
    if (desc.domestic) BuildLogoCover(scene);
    // Focus, background and the Back key: pause, close the top screen, ask before quitting.
    scene.CreateObject("LeaveHandler").AddComponent<LeaveHandler>();

    // The game opens on the home screen; "match" opens the HUD at once and "arena" also skips
    // the guide, so a match can be played or simulated without the screens before it.
    if (start == "match" || start == "arena")
        game.AddComponent<ArenaStart>().dismissGuide = start == "arena";
    return true;
}

}  // namespace devour
