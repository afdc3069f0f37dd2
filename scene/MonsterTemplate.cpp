/*
 * Builds the body of a monster for a given level: collider, ground sprites, skeletal model,
 * hit-point bar, level tag and a hidden pumpkin. Sizes and heights come from that level's fit in
 * the ladder, so one routine serves every kind. The templates hold only the level and do the
 * building when the scene calls them; the behaviour components are added to the copies elsewhere,
 * as the reservations in GameScene.cpp show.
 */
#include "scene/MonsterTemplate.h"

#include <string>

#include "content/AssetNames.h"
#include "content/Ladder.h"
#include "core/LevelTag.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/SortingGroup.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"
#include "runtime/skeleton/SkeletonAnimation.h"

namespace devour {

namespace {

constexpr int kHitPoints = 3;

// Per-level fit of the generated models (docs/asset-names.md), from the ladder.
const content::ModelFit& FitOf(int level) {
    return content::RungOf(level).fit;
}

SceneObject& Sprite(Scene& scene, SceneObject& parent, const char* name, std::string_view sprite,
                    Vector3 localPos, Vector2 scale, int order) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.transform().SetLocalPosition(localPos);
    o.transform().SetLocalScale({scale.x, scale.y, 1});
    auto& r = o.AddComponent<SpriteRenderer>(sprite);
    r.sortingOrder = order;
    r.fallbackSize = {0.5f, 0.5f};
    return o;
}

SceneObject& BuildMonster(Scene& scene, SceneObject* parent, int level) {
    const content::ModelFit& fit = FitOf(level);
    const float top = fit.height;
    SceneObject& root = scene.CreateObject(Format("Monster_{0}", level), parent);
    root.AddComponent<BoxCollider2D>(Vector2{fit.boxWidth, fit.boxHeight},
                                     Vector2{fit.boxX, fit.boxY});
    root.AddComponent<SortingGroup>();

    // Shadow and ring scale x and y alike from the fit, and their negative orders put the ring
    // over the shadow and both under the bar and tag sprites.
    Sprite(scene, root, "shadow", "Model/shadow", {0, 0, 0}, {fit.width * 0.8f, fit.width * 0.8f},
           -2);
    Sprite(scene, root, "Guangquan", "Model/glow_ring", {0, 0, 0}, {fit.ringScale, fit.ringScale},
           -1);

    SceneObject& anim = scene.CreateObject("Anim", &root);
    anim.AddComponent<SkeletonAnimation>(std::string(assets::MonsterSkeletonName(level)));

    SceneObject& heightRef = scene.CreateObject("HeightRef", &root);
    heightRef.transform().SetLocalPosition({0, fit.headY, 0});

    // Hit points just above the head, the level tag above them.
    SceneObject& bar = scene.CreateObject("HP_Bar", &root);
    // Measured from the model's top, not from headY: the bar sits 0.15 above it and the tag 0.42,
    // which leaves 0.27 between them.
    bar.transform().SetLocalPosition({0, top + 0.15f, 0});
    SceneObject& barCanvas = scene.CreateObject("Canvas", &bar);
    SceneObject& bg = Sprite(scene, barCanvas, "BG", "Model/hp_bar_bg", {0, 0, 0}, {1, 1}, 5);
    // Centres the pips on the bar: i = 0, 1, 2 gives x = -0.22, 0, 0.22, named HP_1 to HP_3. The
    // "- 1" centres three pips only, so another kHitPoints needs a new offset.
    for (int i = 0; i < kHitPoints; ++i)
        Sprite(scene, bg, "HP", "Model/hp_pip", {(static_cast<float>(i) - 1) * 0.22f, 0, 0}, {1, 1},
               6)
            .SetName(Format("HP_{0}", i + 1));

    SceneObject& levelText = scene.CreateObject("LevelText", &root);
    levelText.transform().SetLocalPosition({0, top + 0.42f, 0});
    SceneObject& textCanvas = scene.CreateObject("Canvas", &levelText);
    Sprite(scene, textCanvas, "Tag", assets::kOwnTagSprite, {0, 0, 0}, {1, 1}, 6);
    SceneObject& text = scene.CreateObject("Text", &textCanvas);
    auto& label = text.AddComponent<TextMesh>();
    label.text = Format("LV {0}", level);
    label.fontSize = 18;
    label.bold = true;
    label.sortingOrder = 7;
    // Receives the bare model height, without the 0.42 the tag is raised by.
    levelText.AddComponent<LevelTag>().headTop = top;

    // The pumpkin is sized from the body's width and lowered by 0.3 of its own scale: a width of 1
    // gives a scale of 0.6 and a centre 0.18 below headY.
    const float head = fit.width * 0.6f;
    SceneObject& pumpkin = Sprite(scene, root, "icon-Pumpkin-1", "Item/pumpkin",
                                  {0, fit.headY - 0.3f * head, 0}, {head, head}, 4);
    pumpkin.SetActive(false);
    return root;
}

}  // namespace

float MonsterModelHeight(int level) {
    return static_cast<float>(assets::MonsterHeight(level));
}

Template MonsterTemplate(int level) {
    // Level is captured by value because the template runs after this function has returned.
    return [level](Scene& scene, SceneObject* parent) -> SceneObject& {
        return BuildMonster(scene, parent, level);
    };
}

std::vector<Template> MonsterTemplates() {
    std::vector<Template> all;
    // Levels start at 1 but the vector at 0, so level n is at index n - 1.
    for (int level = 1; level <= assets::kMonsterKinds; ++level)
        all.push_back(MonsterTemplate(level));
    return all;
}

}  // namespace devour
