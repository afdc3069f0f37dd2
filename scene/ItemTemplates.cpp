/*
 * Supplies builders for the small things a match spawns. Each function returns a callable, and an
 * object tree is made only when that callable runs with a scene and a parent. The callables
 * capture nothing, so every run builds a separate tree from the same constants.
 */
#include "scene/ItemTemplates.h"

#include <string>

#include "content/AssetNames.h"
#include "effects/EffectControl.h"
#include "runtime/SceneObject.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/SortingGroup.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TrailRenderer.h"
#include "runtime/skeleton/SkeletonAnimation.h"

namespace devour {

namespace {

SceneObject& Sprite(Scene& scene, SceneObject& parent, const char* name, std::string_view sprite,
                    int order) {
    SceneObject& o = scene.CreateObject(name, &parent);
    auto& r = o.AddComponent<SpriteRenderer>(sprite);
    r.sortingOrder = order;
    r.fallbackSize = {0.4f, 0.4f};
    return o;
}

}  // namespace

Template AppleTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = scene.CreateObject("Apple", parent);
        // The children shrink with the root: the shadow's offset of 0.2 below comes out as 0.16 in
        // the parent's units.
        root.transform().SetLocalScale({0.8f, 0.8f, 1});
        root.AddComponent<BoxCollider2D>(Vector2{0.45f, 0.45f});
        root.AddComponent<SortingGroup>();
        // The order of these calls sets the child order that the header fixes (apple 2, sparkle
        // 3), so a further sprite belongs after them. The last argument separately sets which one
        // draws in front.
        Sprite(scene, root, "shadow", "Item/apple_shadow", 0)
            .transform()
            .SetLocalPosition({0, -0.2f, 0});
        Sprite(scene, root, "glow", "Item/apple_glow", 1);
        Sprite(scene, root, "apple", "Item/apple", 2);
        Sprite(scene, root, "sparkle", "Item/apple_sparkle", 3).SetActive(false);
        return root;
    };
}

Template EffectTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = scene.CreateObject("EffectControl", parent);
        root.AddComponent<SortingGroup>().sortingOrder = 10;
        SceneObject& anim = scene.CreateObject("Anim", &root);
        auto& fx = root.AddComponent<EffectControl>();
        // Links the control on the root to the animation on its child; the link is set only after
        // AddComponent has returned.
        fx.effect = anim.AddComponent<SkeletonAnimation>(std::string(assets::kEffectSkeleton));
        return root;
    };
}

Template TrailTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = scene.CreateObject("TrailRender", parent);
        auto& trail = root.AddComponent<TrailRenderer>();
        trail.SetSprite("FX/trail");
        trail.time = 0.35f;
        trail.startWidth = 0.12f;
        trail.SetColor({1, 1, 1, 0.6f});
        trail.sortingOrder = -3;
        return root;
    };
}

}  // namespace devour
