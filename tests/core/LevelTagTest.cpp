// The monsters' level tags: how each enemy stands to the player, redrawn on every level change
// of the player (evolution, the wheel's jump, the trial and its end), and a size on screen that
// holds however far the camera zooms out.
#include "core/LevelTag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "content/AssetNames.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"
#include "tests/core/MatchFixture.h"

namespace devour {
namespace {

using Look = LevelTag::Look;

class LevelTagTest : public testing_support::MatchFixture {
  protected:
    static LevelTag& TagOf(SceneObject& monster) {
        return *monster.Find("LevelText")->GetComponent<LevelTag>();
    }
    static std::string_view PlateOf(SceneObject& monster) {
        return monster.Find("LevelText/Canvas/Tag")->GetComponent<SpriteRenderer>()->sprite();
    }
    // Enemies of levels 1 to 5 in a row above the player, out of its reach.
    std::vector<EnemyControl*> PlaceRow() {
        std::vector<EnemyControl*> row;
        for (int level = 1; level <= 5; ++level)
            row.push_back(
                &PlaceEnemy(level, {-4.0f + 2.0f * static_cast<float>(level - 1), 3.5f, 0}));
        return row;
    }
    // The tag's height on screen, as a share of the view's height.
    float ScreenShareOf(SceneObject& monster) {
        SceneObject* plate = monster.Find("LevelText/Canvas/Tag");
        const float world =
            plate->GetComponent<SpriteRenderer>()->size().y * plate->transform().lossyScale().y;
        return world / (2 * Camera::Main(engine)->orthographicSize);
    }
};

TEST_F(LevelTagTest, EachEnemyShowsWhetherItCanBeEatenAsThePlayerChanges) {
    std::vector<EnemyControl*> row = PlaceRow();
    auto looks = [&] {
        std::vector<Look> out;
        for (EnemyControl* e : row) out.push_back(TagOf(e->object()).look());
        return out;
    };
    const Look E = Look::Edible, D = Look::Danger;
    EXPECT_EQ(looks(), (std::vector<Look>{E, D, D, D, D})) << "level 1";

    SetLevel(3);  // an evolution, or the wheel's jump
    EXPECT_EQ(looks(), (std::vector<Look>{E, E, E, D, D})) << "level 3";

    player().TryMax();  // the trial: every enemy of the arena is prey
    EXPECT_EQ(looks(), (std::vector<Look>{E, E, E, E, E})) << "trial";
    player().TryOver();  // back to the level the experience holds
    EXPECT_EQ(looks(), (std::vector<Look>{E, E, E, D, D})) << "after the trial";

    // Plate and sign differ, not the colour alone; the number the bot reads stays "LV n".
    EXPECT_EQ(PlateOf(row[0]->object()), assets::kEdibleTagSprite);
    EXPECT_EQ(PlateOf(row[4]->object()), assets::kDangerTagSprite);
    EXPECT_NE(assets::kEdibleTagSprite, assets::kDangerTagSprite);
    EXPECT_EQ(row[4]->object().Find("LevelText/Canvas/Text")->GetComponent<TextMesh>()->text,
              "LV 5");
    // The player's own tag keeps its own plate.
    EXPECT_EQ(PlateOf(*player().model()), assets::kOwnTagSprite);
}

TEST_F(LevelTagTest, AnEnemyBornAfterALevelChangeComesWithTheRightLook) {
    SetLevel(4);
    EXPECT_EQ(TagOf(PlaceEnemy(4, {3, 3, 0}).object()).look(), Look::Edible);
    EXPECT_EQ(TagOf(PlaceEnemy(5, {-3, 3, 0}).object()).look(), Look::Danger);
}

TEST_F(LevelTagTest, APumpkinThatStillHurtsGlowsRed) {
    EnemyControl& big = PlaceEnemy(3, {3, 3, 0}, true);
    EnemyControl& small = PlaceEnemy(1, {-3, 3, 0}, true);
    auto tint = [](EnemyControl& e) {
        return e.object().Find("icon-Pumpkin-1")->GetComponent<SpriteRenderer>()->color;
    };
    EXPECT_LT(tint(big).g, 0.6f);
    EXPECT_FLOAT_EQ(tint(small).g, 1);
    SetLevel(3);
    EXPECT_FLOAT_EQ(tint(big).g, 1);
}

TEST_F(LevelTagTest, TagsKeepTheirSizeOnScreenAsTheCameraZoomsOut) {
    EnemyControl& enemy = PlaceEnemy(2, {3, 3, 0});
    const float enemyAtOne = ScreenShareOf(enemy.object());
    const float ownAtOne = ScreenShareOf(*player().model());
    for (int level : {4, 8, 12}) {
        SCOPED_TRACE(level);
        SetLevel(level);
        EXPECT_NEAR(ScreenShareOf(enemy.object()), enemyAtOne, enemyAtOne * 0.02f);
        EXPECT_NEAR(ScreenShareOf(*player().model()), ownAtOne, ownAtOne * 0.02f);
        // The tag grows upwards from the head: it stays above the hit points.
        SceneObject& model = *player().model();
        EXPECT_GT(model.Find("LevelText")->transform().position().y,
                  model.Find("HP_Bar")->transform().position().y);
    }
}

}  // namespace
}  // namespace devour
