/*
 * Checks that several engines can work from one loaded set of assets without affecting each other.
 * The fixture loads the set anew for each test and hands it to engines through their description,
 * as a shared pointer to const. One test compares simulated matches played on shared assets with
 * the same seeds played on separately loaded ones; the other changes one engine's sprites and
 * skeletons and looks for traces in its neighbours and in the shared set.
 */
#include "app/SharedAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/GameEngine.h"
#include "app/Simulation.h"
#include "content/AssetNames.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/skeleton/SkeletonLibrary.h"

namespace devour {
namespace {

std::string AssetDir() {
    // Without the variable, the folder is looked for relative to the working directory.
    const char* assets = std::getenv("DEVOUR_TEST_ASSETS");
    return assets ? assets : "assets";
}

class SharedAssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::is_directory(AssetDir())) << AssetDir();
        shared = SharedAssets::Load(AssetDir());
        // An empty set would leave nothing to compare. A failed assertion in SetUp also keeps the
        // test's body from running.
        ASSERT_GT(shared->sprites->sprites.size(), 0u);
        ASSERT_FALSE(shared->skeletons.empty());
    }
    GameEngineDesc Desc() const {
        GameEngineDesc desc;
        desc.assetDir = AssetDir();
        desc.echoLog = false;
        desc.shared = shared;
        return desc;
    }
    std::shared_ptr<const SharedAssets> shared;
};

// Matches on two threads at once read the same loaded assets, and play as matches whose engines
// loaded everything themselves.
TEST_F(SharedAssetsTest, EnginesThatShareWhatTheyLoadPlayAsEnginesWithTheirOwn) {
    const AppOptions options;
    const uint64_t seeds[] = {3, 8};
    SimMatch sharing[2], own[2];
    std::vector<std::thread> threads;
    // Each thread writes only its own element of sharing and takes i by value, since the loop goes
    // on changing it. The results are read after both joins.
    for (int i = 0; i < 2; ++i)
        threads.emplace_back(
            [&, i] { sharing[i] = PlaySimMatch(AssetDir(), shared, options, "", seeds[i]); });
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < 2; ++i) {
        // A null set makes the match load its own assets.
        own[i] = PlaySimMatch(AssetDir(), nullptr, options, "", seeds[i]);
        ASSERT_TRUE(sharing[i].record && own[i].record) << seeds[i];
        EXPECT_NE(sharing[i].record->outcome, "none") << "the match ended";
        EXPECT_EQ(sharing[i].record->ToJson(), own[i].record->ToJson()) << seeds[i];
        // Two empty digests would be equal and prove nothing.
        EXPECT_FALSE(sharing[i].digest.empty());
        EXPECT_EQ(sharing[i].digest, own[i].digest) << seeds[i];
    }
    // Guards the comparison itself: a digest that ignored the match would pass every check above.
    EXPECT_NE(own[0].digest, own[1].digest) << "two seeds, two matches";
}

TEST_F(SharedAssetsTest, WhatAnEngineAddsOrClearsStaysItsOwn) {
    const std::string monster(assets::kMonsterSkeletons[0]);
    // Copied by value, because the engine is a temporary and its atlas is gone after this
    // statement.
    const SpriteInfo before = *GameEngine(Desc()).engine().Use<SpriteAtlas>().Find("BG/arena");
    const size_t sprites = shared->sprites->sprites.size();
    // A name that is not found gives 0, which the assertion below turns into a failure.
    const size_t bones = [&] {
        for (const auto& [name, data] : shared->skeletons)
            if (name == monster) return data->bones.size();
        return size_t{0};
    }();
    ASSERT_GT(bones, 0u);
    {
        GameEngine changer(Desc()), reader(Desc());
        SpriteAtlas& atlas = changer.engine().Use<SpriteAtlas>();
        SpriteInfo wider = before;
        wider.w += 100;
        // Adding under a name already in use replaces that sprite for this engine, as the width
        // check below shows.
        atlas.AddSprite(wider);
        atlas.AddSprite(SpriteInfo{.name = "Added/one", .w = 4, .h = 4});
        EXPECT_EQ(atlas.Find("BG/arena")->w, before.w + 100);
        EXPECT_TRUE(atlas.Find("Added/one"));
        SkeletonLibrary& skeletons = changer.engine().Use<SkeletonLibrary>();
        skeletons.Add(monster, SkeletonData{});
        EXPECT_TRUE(skeletons.Get(monster)->bones.empty());

        // The other engine, made before the changes, and one made after, see what was loaded.
        GameEngine later(Desc());
        for (GameEngine* game : {&reader, &later}) {
            const SpriteAtlas& other = game->engine().Use<SpriteAtlas>();
            EXPECT_EQ(other.Find("BG/arena")->w, before.w);
            EXPECT_FALSE(other.Find("Added/one"));
            EXPECT_EQ(other.spriteCount(), static_cast<int>(sprites));
            EXPECT_EQ(game->engine().Use<SkeletonLibrary>().Get(monster)->bones.size(), bones);
        }
        // Clearing drops more than a single replaced entry, so the reader is checked once more.
        skeletons.Clear();
        EXPECT_EQ(reader.engine().Use<SkeletonLibrary>().Get(monster)->bones.size(), bones);
    }
    // The engines are destroyed by now, so this also covers what their teardown might have changed
    // in the shared set.
    EXPECT_EQ(shared->sprites->sprites.size(), sprites);
    EXPECT_EQ(shared->sprites->sprites.at("BG/arena").w, before.w);
}

}  // namespace
}  // namespace devour
