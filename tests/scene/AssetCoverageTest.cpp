// Every asset name the scene set-up and the game code use exists in the generated assets:
// sprites of every template, skeleton files with the animations the game plays, icons of the
// ladder and every sound clip name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/MonsterData.h"
#include "core/MusicNames.h"
#include "effects/EnemyController.h"
#include "host/Native_Selfad.h"
#include "runtime/Engine.h"
#include "runtime/render/ParticleEmitter.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TrailRenderer.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "runtime/ui/Image.h"
#include "scene/GameScene.h"
#include "scene/HudTemplate.h"
#include "scene/ItemTemplates.h"
#include "scene/MonsterTemplate.h"
#include "scene/panels/CoverTemplate.h"
#include "scene/panels/LuckyDrawTemplate.h"
#include "scene/panels/PauseTemplate.h"
#include "scene/panels/ResultTemplate.h"
#include "scene/panels/RewardFlightTemplates.h"
#include "scene/panels/ScoreTemplate.h"
#include "scene/panels/SettingTemplate.h"
#include "scene/panels/StartTemplate.h"
#include "scene/panels/ToastTemplate.h"

using namespace devour;
namespace fs = std::filesystem;

namespace {

// Checks that asset names used by templates, the built scene and the sound table lead to real
// files or atlas entries in the generated asset folder. SetUp finds that folder through an
// environment variable, loads the atlas and points the skeleton library at it, and the tests then
// look names up. Collect walks an object tree and sorts the names it finds into three sets by
// where they must exist: the atlas, the skeleton folder or loose pictures. The sets add up over
// several walks, so templates and the running scene are checked together in one go.
class AssetCoverageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A missing variable or atlas folder skips the test instead of failing it, so a build
        // without generated assets can still run the suite. GTEST_SKIP in SetUp also keeps the
        // test body from running.
        const char* dir = std::getenv("DEVOUR_TEST_ASSETS");
        if (!dir || !fs::exists(fs::path(dir) / "atlas"))
            GTEST_SKIP() << "generated assets not built (configure with DEVOUR_BUILD_ASSETS=ON)";
        assets = dir;
        engine.log().SetEcho(false);
        // An atlas folder that yields nothing is a failure, not a skip: every sprite lookup would
        // miss, and this one message tells why.
        ASSERT_GT(engine.Use<SpriteAtlas>().LoadFolder(assets, engine.log()), 0);
        engine.Use<SkeletonLibrary>().SetAssetFolder(assets);
    }

    // Collects every asset name below `root`, active or not.
    void Collect(const SceneObject& root) {
        // Drops empty names, since a component may have no picture set. The name is copied into a
        // std::string because the objects it was read from can be destroyed before the sets are
        // checked.
        auto add = [](std::set<std::string>& to, std::string_view name) {
            if (!name.empty()) to.insert(std::string(name));
        };
        std::vector<SpriteRenderer*> sprites;
        // The second argument takes in inactive objects as well; without it the sleeping templates
        // would contribute nothing.
        root.GetComponentsInChildren(sprites, true);
        for (auto* s : sprites) add(spriteNames, s->sprite());
        std::vector<Image*> images;
        root.GetComponentsInChildren(images, true);
        for (auto* i : images) add(spriteNames, i->sprite());
        std::vector<ParticleEmitter*> particles;
        root.GetComponentsInChildren(particles, true);
        for (auto* p : particles) add(spriteNames, p->sprite());
        std::vector<TrailRenderer*> trails;
        root.GetComponentsInChildren(trails, true);
        for (auto* t : trails) add(spriteNames, t->sprite());
        std::vector<SkeletonAnimation*> skeletons;
        root.GetComponentsInChildren(skeletons, true);
        for (auto* k : skeletons) add(skeletonNames, k->skeletonName());
        std::vector<Native_Selfad*> cards;
        root.GetComponentsInChildren(cards, true);
        // These names go into a set of their own because they are looked up as PNG files directly
        // in the asset folder, not as atlas sprites.
        for (auto* c : cards) add(looseImages, c->btnbgname);
    }

    std::string assets;
    Engine engine;
    std::set<std::string> spriteNames, skeletonNames, looseImages;
};

TEST_F(AssetCoverageTest, EveryTemplateNamesSpritesAndSkeletonsThatExist) {
    std::vector<Template> templates = {HudTemplate(),       AppleTemplate(),  EffectTemplate(),
                                       TrailTemplate(),     CoverTemplate(),  LuckyDrawTemplate(),
                                       PauseTemplate(),     ResultTemplate(), StarEffectTemplate(),
                                       TrailStarTemplate(), ScoreTemplate(),  SettingTemplate(),
                                       StartTemplate(),     ToastTemplate()};
    for (int level = 1; level <= 13; ++level) templates.push_back(MonsterTemplate(level));

    // Built asleep: only their names are read, no component wakes.
    SceneObject& holder = engine.scene().CreateObject("Holder");
    // Must come before the Instantiate calls: the copies are made under an inactive parent and
    // therefore stay asleep.
    holder.SetActive(false);
    for (const Template& t : templates) engine.scene().Instantiate(t, &holder, false);
    Collect(holder);
    // The names are already copied into the sets, so the template copies can go before the real
    // scene is built.
    holder.Destroy();
    engine.Frame(0.016f);

    // The whole scene as the app builds it.
    ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "match"}));
    // Runs a few frames first, so that objects and pictures set up while the scene starts are part
    // of the walk.
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    for (SceneObject* root : engine.scene().roots()) Collect(*root);

    // Icons the HUD and the wheel look up by level.
    for (int i = 0; i < MonsterData::Count(); ++i)
        spriteNames.insert(MonsterData::GetMonsterIconPath(i));

    // The loop below passes trivially on an empty set, so a broken walk would look like full
    // coverage without this lower bound.
    EXPECT_GT(spriteNames.size(), 40u) << "the walk found too few sprites to mean anything";
    const SpriteAtlas& atlas = engine.Use<SpriteAtlas>();
    for (const std::string& name : spriteNames)
        EXPECT_NE(atlas.Find(name), nullptr) << "sprite " << name;

    ASSERT_FALSE(looseImages.empty());
    for (const std::string& name : looseImages)
        EXPECT_TRUE(fs::exists(fs::path(assets) / (name + ".png"))) << "picture " << name;

    ASSERT_FALSE(skeletonNames.empty());
    // The file check names a missing skeleton, and the ASSERT on the loaded data then ends the
    // test before a null result is dereferenced.
    for (const std::string& name : skeletonNames) {
        EXPECT_TRUE(fs::exists(fs::path(assets) / "skeleton" / (name + ".json")))
            << "skeleton " << name;
        auto data = engine.Use<SkeletonLibrary>().Get(name);
        ASSERT_TRUE(data);
        for (const auto& slot : data->slots) {
            // A slot may start without a picture, and only slots that name one are looked up in
            // the atlas.
            if (!slot.display.empty()) {
                EXPECT_NE(atlas.Find(slot.display), nullptr) << name << " slot";
            }
        }
    }
}

TEST_F(AssetCoverageTest, SkeletonsCarryTheAnimationsTheGamePlays) {
    auto& library = engine.Use<SkeletonLibrary>();
    // Builds the names monster_1 to monster_13, the same range of levels as the monster templates
    // above. Each skeleton must have the two animations named here as well as the two that
    // EnemyController names by constant.
    for (int level = 1; level <= 13; ++level) {
        auto data = library.Get("monster_" + std::to_string(level));
        ASSERT_TRUE(data);
        EXPECT_NE(data->FindAnimation("BOSS_走路"), nullptr) << level;
        EXPECT_NE(data->FindAnimation("BOSS_待机"), nullptr) << level;
        EXPECT_NE(data->FindAnimation(EnemyController::ANIM_WALK), nullptr) << level;
        EXPECT_NE(data->FindAnimation(EnemyController::ANIM_IDLE), nullptr) << level;
    }
    auto effect = library.Get("effect");
    ASSERT_TRUE(effect);
    EXPECT_NE(effect->FindAnimation("up"), nullptr);
    EXPECT_NE(effect->FindAnimation("die"), nullptr);
}

TEST_F(AssetCoverageTest, EverySoundNameHasAClip) {
    std::vector<std::string> names = {
        MusicNames::BGM_START,      MusicNames::BGM_DEVOUR,      MusicNames::SOUND_BUTTON_CLICK,
        MusicNames::SOUND_HURT,     MusicNames::SOUND_YUNSHI,    MusicNames::SOUND_TUNSHI,
        MusicNames::SOUND_LEVEL_UP, MusicNames::SOUND_GAME_WIN,  MusicNames::SOUND_GAME_LOSE,
        MusicNames::SOUND_EXP,      MusicNames::SOUND_BOSS_COME, MusicNames::SOUND_TROUBLEMAKER,
        MusicNames::BGM_MONSTERS};
    // Adds two names for each of 12 levels, 24 on top of the 13 fixed ones, so 37 names are
    // checked.
    for (int level = 1; level <= 12; ++level) {
        names.push_back(MusicNames::GetMonsterSound(level));
        names.push_back(MusicNames::GetMonsterAttackSound(level));
    }
    // Only the presence of a .wav file under AudioClip is tested, not its content. EXPECT lets the
    // loop go on, so one run lists all the missing clips.
    for (const std::string& n : names)
        EXPECT_TRUE(fs::exists(fs::path(assets) / "AudioClip" / (n + ".wav"))) << n;
}

}  // namespace
