/*
 * Builds the cover as a tree of world sprites, each made by one helper as a child with its own
 * renderer. The controller sits on the parent of two side holders, while the backdrop hangs beside
 * that parent and so does not move with it. Figures and burst ring are built up front but switched
 * off, so only the backdrop shows until something activates them.
 */
#include "scene/panels/CoverTemplate.h"

#include <string>

#include "effects/CoverAnimController.h"
#include "runtime/SceneObject.h"
#include "runtime/render/SpriteRenderer.h"

namespace devour {

namespace {

// Where the home camera looks, and the band between the title plate and the start button.
constexpr Vector3 kCoverCentre{6, 0, 5};
constexpr float kFiguresY = 0.15f;
constexpr float kFigureScale = 1.0f;
// The backdrop at -100 lies under the figures at -90, and the burst ring, one step higher at -89,
// draws over both.
constexpr int kBackdropOrder = -100;
constexpr int kFigureOrder = -90;

SceneObject& Sprite(Scene& scene, SceneObject& parent, std::string name, std::string_view sprite,
                    Vector3 position, int order, float scale = 1) {
    SceneObject& o = scene.CreateObject(std::move(name), &parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(Vector3(scale, scale, 1));
    o.AddComponent<SpriteRenderer>(sprite).sortingOrder = order;
    return o;
}

}  // namespace

Template CoverTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& cover = scene.CreateObject("CoverBG", parent);
        cover.transform().SetLocalPosition(kCoverCentre);
        Sprite(scene, cover, "Background", "BG/home", {0, 0, 0}, kBackdropOrder);

        SceneObject& figures = scene.CreateObject("Figures", &cover);
        figures.transform().SetLocalPosition({0, kFiguresY, 0});
        // Left, Right and VFX do not exist yet when the controller is added, so it can only find
        // them later.
        figures.AddComponent<CoverAnimController>();
        // The holders sit just off the view's sides; the figures slide 3 units inwards.
        SceneObject& left = scene.CreateObject("Left", &figures);
        left.transform().SetLocalPosition({-3.6f, 0, 0});
        // The figures of a side share the holder's origin, so two shown at once would cover each
        // other.
        for (int level : {2, 5, 9})
            Sprite(scene, left, "Figure" + std::to_string(level),
                   "Monster/" + std::to_string(level), {0, 0, 0}, kFigureOrder, kFigureScale)
                .SetActive(false);
        SceneObject& right = scene.CreateObject("Right", &figures);
        right.transform().SetLocalPosition({3.6f, -0.2f, 0});
        for (int level : {4, 7, 12}) {
            SceneObject& figure =
                Sprite(scene, right, "Figure" + std::to_string(level),
                       "Monster/" + std::to_string(level), {0, 0, 0}, kFigureOrder, kFigureScale);
            // Facing the way it walks.
            figure.GetComponent<SpriteRenderer>()->flipX = true;
            figure.SetActive(false);
        }
        Sprite(scene, figures, "VFX", "FX/burst_ring", {0, 0, 0}, kFigureOrder + 1, 1.0f)
            .SetActive(false);
        return cover;
    };
}

}  // namespace devour
