#include "scene/MonsterTemplate.h"

#include <string>

#include "runtime/SceneObject.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/SortingGroup.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "tools/AssetNames.h"

namespace devour {

namespace {

constexpr int kHitPoints = 3;

SceneObject& Sprite(Scene& scene, SceneObject& parent, const char* name, std::string_view sprite,
                    Vector3 localPos, float scale, int order) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.transform().SetLocalPosition(localPos);
    o.transform().SetLocalScale({scale, scale, 1});
    auto& r = o.AddComponent<SpriteRenderer>(sprite);
    r.sortingOrder = order;
    r.fallbackSize = {0.5f, 0.5f};
    return o;
}

SceneObject& BuildMonster(Scene& scene, SceneObject* parent, int level) {
    const float h = MonsterModelHeight(level);
    SceneObject& root = scene.CreateObject("Monster_" + std::to_string(level), parent);
    root.AddComponent<BoxCollider2D>(Vector2{0.7f * h, h}, Vector2{0, 0.5f * h});
    root.AddComponent<SortingGroup>();

    Sprite(scene, root, "shadow", "Model/shadow", {0, 0, 0}, 0.9f * h, -2);
    Sprite(scene, root, "Guangquan", "Model/glow_ring", {0, 0, 0}, 0.9f * h, -1);

    SceneObject& anim = scene.CreateObject("Anim", &root);
    anim.AddComponent<SkeletonAnimation>(std::string(assets::MonsterSkeletonName(level)));

    SceneObject& heightRef = scene.CreateObject("HeightRef", &root);
    heightRef.transform().SetLocalPosition({0, h, 0});

    SceneObject& bar = scene.CreateObject("HP_Bar", &root);
    bar.transform().SetLocalPosition({0, h + 0.12f, 0});
    SceneObject& barCanvas = scene.CreateObject("Canvas", &bar);
    SceneObject& bg = Sprite(scene, barCanvas, "BG", "Model/hp_bar_bg", {0, 0, 0}, 1, 5);
    for (int i = 0; i < kHitPoints; ++i)
        Sprite(scene, bg, "HP", "Model/hp_pip", {(static_cast<float>(i) - 1) * 0.14f, 0, 0}, 1, 6)
            .SetName("HP_" + std::to_string(i + 1));

    SceneObject& levelText = scene.CreateObject("LevelText", &root);
    levelText.transform().SetLocalPosition({0, h + 0.3f, 0});
    SceneObject& textCanvas = scene.CreateObject("Canvas", &levelText);
    Sprite(scene, textCanvas, "Tag", "Model/level_tag", {0, 0, 0}, 1, 6);
    SceneObject& text = scene.CreateObject("Text", &textCanvas);
    auto& label = text.AddComponent<TextMesh>();
    label.text = "LV " + std::to_string(level);
    label.fontSize = 32;
    label.sortingOrder = 7;

    SceneObject& pumpkin =
        Sprite(scene, root, "icon-Pumpkin-1", "Item/pumpkin", {0, 0.8f * h, 0}, 0.6f * h, 4);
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
