#include "scene/MonsterTemplate.h"

#include <string>

#include "content/AssetNames.h"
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

// Per-level fit of the generated models (docs/asset-names.md): size, head height, glow-ring
// scale and the contact box (centre and size), all in world units at scale 1.
struct ModelFit {
    float width, height, headY, ringScale;
    Vector2 boxCentre, boxSize;
};
constexpr ModelFit kFits[13] = {
    {0.73f, 0.71f, 0.60f, 0.49f, {0.01f, 0.30f}, {0.51f, 0.57f}},
    {0.74f, 0.92f, 0.78f, 0.49f, {-0.01f, 0.39f}, {0.52f, 0.74f}},
    {0.84f, 1.13f, 0.96f, 0.56f, {-0.02f, 0.47f}, {0.59f, 0.90f}},
    {1.69f, 1.34f, 1.14f, 1.13f, {-0.01f, 0.56f}, {1.18f, 1.07f}},
    {1.90f, 1.55f, 1.32f, 1.27f, {-0.01f, 0.65f}, {1.33f, 1.24f}},
    {2.11f, 1.76f, 1.50f, 1.41f, {0.01f, 0.74f}, {1.48f, 1.41f}},
    {1.61f, 1.96f, 1.67f, 1.07f, {-0.07f, 0.82f}, {1.13f, 1.57f}},
    {2.48f, 2.17f, 1.84f, 1.65f, {-0.04f, 0.91f}, {1.74f, 1.74f}},
    {3.61f, 2.38f, 2.02f, 2.41f, {0.16f, 1.00f}, {2.53f, 1.90f}},
    {4.19f, 1.88f, 1.60f, 2.79f, {0.15f, 0.79f}, {2.93f, 1.50f}},
    {2.67f, 2.80f, 2.38f, 1.78f, {-0.01f, 1.18f}, {1.87f, 2.24f}},
    {3.38f, 3.01f, 2.56f, 2.25f, {0.06f, 1.26f}, {2.37f, 2.41f}},
    {4.23f, 3.21f, 2.73f, 2.82f, {-0.34f, 1.35f}, {2.96f, 2.57f}},
};

const ModelFit& FitOf(int level) {
    return kFits[level < 1 ? 0 : (level > 13 ? 12 : level - 1)];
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
    const ModelFit& fit = FitOf(level);
    const float top = fit.height;
    SceneObject& root = scene.CreateObject(Format("Monster_{0}", level), parent);
    root.AddComponent<BoxCollider2D>(fit.boxSize, fit.boxCentre);
    root.AddComponent<SortingGroup>();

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
    bar.transform().SetLocalPosition({0, top + 0.15f, 0});
    SceneObject& barCanvas = scene.CreateObject("Canvas", &bar);
    SceneObject& bg = Sprite(scene, barCanvas, "BG", "Model/hp_bar_bg", {0, 0, 0}, {1, 1}, 5);
    for (int i = 0; i < kHitPoints; ++i)
        Sprite(scene, bg, "HP", "Model/hp_pip", {(static_cast<float>(i) - 1) * 0.22f, 0, 0}, {1, 1},
               6)
            .SetName(Format("HP_{0}", i + 1));

    SceneObject& levelText = scene.CreateObject("LevelText", &root);
    levelText.transform().SetLocalPosition({0, top + 0.42f, 0});
    SceneObject& textCanvas = scene.CreateObject("Canvas", &levelText);
    Sprite(scene, textCanvas, "Tag", "Model/level_tag", {0, 0, 0}, {1, 1}, 6);
    SceneObject& text = scene.CreateObject("Text", &textCanvas);
    auto& label = text.AddComponent<TextMesh>();
    label.text = Format("LV {0}", level);
    label.fontSize = 18;
    label.bold = true;
    label.sortingOrder = 7;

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
    return [level](Scene& scene, SceneObject* parent) -> SceneObject& {
        return BuildMonster(scene, parent, level);
    };
}

std::vector<Template> MonsterTemplates() {
    std::vector<Template> all;
    for (int level = 1; level <= assets::kMonsterKinds; ++level)
        all.push_back(MonsterTemplate(level));
    return all;
}

}  // namespace devour
