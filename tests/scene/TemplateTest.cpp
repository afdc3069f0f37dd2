// The scene's templates carry every child the match looks up and name only art that the
// generators make.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/AssetNames.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"
#include "runtime/render/TrailRenderer.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "scene/HudTemplate.h"
#include "scene/ItemTemplates.h"
#include "scene/MonsterTemplate.h"
#include "ui/GamePanel.h"

namespace devour {
namespace {

// Checks freshly instantiated templates for the children, components and references that a match
// relies on, and for art names that exist. A name is known when it stands exactly in the general
// sprite list or the monster icon list. The art check walks a whole object tree with this lookup,
// and the tests run it on the monsters, the apple and the HUD. No frame is played, so what they
// see comes from the templates alone.
bool KnownSprite(std::string_view name) {
    return std::find(assets::kSprites.begin(), assets::kSprites.end(), name) !=
               assets::kSprites.end() ||
           std::find(assets::kMonsterIcons.begin(), assets::kMonsterIcons.end(), name) !=
               assets::kMonsterIcons.end();
}

void ExpectKnownArt(const SceneObject& root) {
    std::vector<SpriteRenderer*> sprites;
    // Passing true asks for inactive objects too, so art on a hidden child such as icon-Pumpkin-1
    // is checked as well.
    root.GetComponentsInChildren(sprites, true);
    for (auto* s : sprites) EXPECT_TRUE(KnownSprite(s->sprite())) << s->sprite();
    std::vector<Image*> images;
    root.GetComponentsInChildren(images, true);
    for (auto* i : images) {
        // An image may go without a sprite and is then skipped, whereas a sprite renderer above
        // must always name known art.
        if (!i->sprite().empty()) {
            EXPECT_TRUE(KnownSprite(i->sprite())) << i->sprite();
        }
    }
}

// The test framework builds a new fixture for each test, so each one starts with its own engine
// and an empty scene.
class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
    }
    Engine engine;
};

TEST_F(TemplateTest, MonsterModelsHaveTheirNamedPartsAndAColliderToScale) {
    const std::vector<Template> all = MonsterTemplates();
    ASSERT_EQ(13u, all.size());
    float lastHeight = 0;
    for (int level = 1; level <= 13; ++level) {
        SCOPED_TRACE(level);
        // Levels count from 1 and the list from 0: level 1 is all[0], level 13 is all[12].
        SceneObject& m = engine.scene().Instantiate(all[static_cast<size_t>(level - 1)]);
        for (const char* path : {"Anim", "HeightRef", "Guangquan", "shadow", "HP_Bar",
                                 "HP_Bar/Canvas/BG", "LevelText/Canvas/Text", "icon-Pumpkin-1"})
            EXPECT_NE(nullptr, m.Find(path)) << path;
        EXPECT_EQ(3, m.Find("HP_Bar/Canvas/BG")->childCount());
        EXPECT_FALSE(m.Find("icon-Pumpkin-1")->activeSelf());
        EXPECT_NE(nullptr, m.Find("LevelText/Canvas/Text")->GetComponent<TextMesh>());
        auto* anim = m.Find("Anim")->GetComponent<SkeletonAnimation>();
        ASSERT_NE(nullptr, anim);
        EXPECT_EQ(assets::MonsterSkeletonName(level), anim->skeletonName());
        auto* box = m.GetComponent<BoxCollider2D>();
        ASSERT_NE(nullptr, box);
        // The box covers the body up to about the head, and the head sits inside the model.
        const float head = m.Find("HeightRef")->transform().localPosition().y;
        // With a box 2.0 high and a model height of 2.2, the head must lie above 1.8 and below
        // 2.2.
        EXPECT_GT(head, box->size.y * 0.9f);
        EXPECT_LT(head, MonsterModelHeight(level));
        // Each level must be strictly taller than the one before. Level 10 only has to be above 0,
        // and since its height then becomes lastHeight, level 11 is measured against level 10 and
        // not level 9.
        EXPECT_GT(MonsterModelHeight(level),
                  level == 10 ? 0 : lastHeight);  // the crocodile is long, not tall
        lastHeight = MonsterModelHeight(level);
        ExpectKnownArt(m);
    }
}

TEST_F(TemplateTest, AppleEffectAndTrail) {
    SceneObject& apple = engine.scene().Instantiate(AppleTemplate());
    // An ASSERT, because the lines below reach children 2 and 3 by index and need at least four.
    // Their order in the template matters: the third starts shown, the fourth hidden.
    ASSERT_GE(apple.childCount(), 4);
    EXPECT_TRUE(apple.GetChild(2)->activeSelf());
    EXPECT_FALSE(apple.GetChild(3)->activeSelf());
    EXPECT_NE(nullptr, apple.GetComponent<BoxCollider2D>());
    ExpectKnownArt(apple);

    SceneObject& fx = engine.scene().Instantiate(EffectTemplate());
    EXPECT_EQ("EffectControl", fx.name());
    // The search covers the children, so the animation need not sit on the effect's root.
    auto* anim = fx.GetComponentInChildren<SkeletonAnimation>();
    ASSERT_NE(nullptr, anim);
    EXPECT_EQ(assets::kEffectSkeleton, anim->skeletonName());

    SceneObject& trail = engine.scene().Instantiate(TrailTemplate());
    auto* ribbon = trail.GetComponent<TrailRenderer>();
    ASSERT_NE(nullptr, ribbon);
    EXPECT_TRUE(KnownSprite(ribbon->sprite()));
}

// The panel's references must already be set once the template is instantiated, since nothing runs
// in between to fill them in.
TEST_F(TemplateTest, HudWiresEveryWidgetTheMatchTouches) {
    SceneObject& hud = engine.scene().Instantiate(HudTemplate());
    auto* panel = hud.GetComponent<GamePanel>();
    ASSERT_NE(nullptr, panel);
    // The references are tested as one group, so a failure says that one is unset but not which.
    EXPECT_TRUE(panel->comboCountLabel && panel->tryLabel && panel->tryCountdownLabel &&
                panel->appleLabel && panel->countdownLabel && panel->hurtBg && panel->apple &&
                panel->troublemakerWarming);
    EXPECT_TRUE(panel->combo && panel->bossCome && panel->clearEffect && panel->bossComeEffect &&
                panel->pumpkingImg && panel->ask && panel->trouble && panel->clearImage &&
                panel->TryImage);
    // The count label must hang directly under the combo object, not deeper, for its parent to be
    // the same object.
    EXPECT_EQ(panel->combo.get(), panel->comboCountLabel->object().parent());
    EXPECT_NE(nullptr, panel->AskLabel());
    EXPECT_NE(nullptr, panel->GiveButton());
    EXPECT_GE(panel->trouble->childCount(), 3);
    EXPECT_NE(nullptr, panel->clearImage->Find("BG"));
    ExpectKnownArt(hud);
}

}  // namespace
}  // namespace devour
