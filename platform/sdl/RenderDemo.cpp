/*
 * Fills an engine's scene with hand-placed objects in one pass: camera and background first, then
 * world sprites, models and effects, and last the canvas tree. World objects get a position and
 * their drawing components directly, while canvas objects go through two small helpers that place
 * them relative to a parent. After the build, the code here acts again in just two places: the
 * component that moves the comet each frame and the click listener that rewrites a label.
 */
#include "platform/sdl/RenderDemo.h"

#include <cmath>
#include <string>

#include "runtime/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/render/ParticleEmitter.h"
#include "runtime/render/SortingGroup.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"
#include "runtime/render/TrailRenderer.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

namespace {

// Circles its object around where it started, so the trail has something to follow.
class Orbit : public Component {
  public:
    // World units and radians per second: at 2.0 a full turn takes about 3.14 seconds.
    float radius = 1.2f, speed = 2.0f;

  protected:
    // The centre is read once, so the object must already stand at its place when this component
    // is added.
    void OnCreated() override { centre_ = transform().position(); }
    void OnFrame() override {
        // Scaled by the frame time, so the pace does not depend on the frame rate.
        angle_ += speed * engine().time().deltaTime;
        // Set from the fixed centre and not added to the last position, so rounding errors do not
        // pile up. The first frame jumps from the centre out to the circle, and z keeps its
        // starting value.
        transform().SetPosition({centre_.x + std::cos(angle_) * radius,
                                 centre_.y + std::sin(angle_) * radius, centre_.z});
    }

  private:
    Vector3 centre_;
    float angle_ = 0;
};

// `anchor` is a fraction of the parent, with y going up, and `at` is the offset from that point:
// {0.5, 1} with {0, -110} lies 110 below the middle of the top edge.
SceneObject& UiObject(Engine& engine, const char* name, SceneObject& parent, Vector2 anchor,
                      Vector2 at, Vector2 size) {
    SceneObject& o = engine.scene().CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Place(anchor, at, size);
    return o;
}

// Sets only the text and the font size. The label is returned so that callers can set the rest, as
// with `bold`, or keep hold of it.
Label& AddLabel(Engine& engine, const char* name, SceneObject& parent, Vector2 anchor, Vector2 at,
                Vector2 size, const std::string& text, int fontSize) {
    SceneObject& o = UiObject(engine, name, parent, anchor, at, size);
    auto& label = o.AddComponent<Label>(text);
    label.fontSize = fontSize;
    return label;
}

}  // namespace

// Clears nothing first: whatever the scene already holds stays beside the demo.
void BuildRenderDemo(Engine& engine) {
    Scene& scene = engine.scene();
    SceneObject& camObj = scene.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition({0, 0, -10});
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = 3.84f * 1.125f;

    SceneObject& bg = scene.CreateObject("Background");
    bg.transform().SetPosition({0, 0, 50});
    bg.AddComponent<SpriteRenderer>("BG/arena").sortingOrder = -100;

    // Icons in a diagonal, each lower one nearer (z = y / 100) and so in front.
    for (int i = 0; i < 6; ++i) {
        // From i = 0 to 5, y falls from 2.2 to 0.45 and z from 0.022 to 0.0045, closer to the
        // camera at z = -10.
        const float y = 2.2f - static_cast<float>(i) * 0.35f;
        SceneObject& m = scene.CreateObject("Icon" + std::to_string(i + 1));
        m.transform().SetPosition({-1.6f + static_cast<float>(i) * 0.35f, y, y * 0.01f});
        m.AddComponent<SpriteRenderer>("Monster/" + std::to_string(i + 1));
    }
    SceneObject& missing = scene.CreateObject("Missing");
    missing.transform().SetPosition({1.8f, 2.4f, 0});
    // No picture is expected under this path, so the size has to come from `fallbackSize`.
    missing.AddComponent<SpriteRenderer>("Monster/does-not-exist").fallbackSize = {0.8f, 0.8f};

    // Skeletal models, facing both ways.
    for (int i = 0; i < 3; ++i) {
        SceneObject& model = scene.CreateObject("Model" + std::to_string(i + 1));
        const float y = -0.6f - static_cast<float>(i) * 0.5f;
        model.transform().SetPosition({-1.4f + static_cast<float>(i) * 1.4f, y, y * 0.01f});
        // Only the middle model is mirrored, by a negative x scale.
        model.transform().SetLocalScale({i == 1 ? -1.0f : 1.0f, 1, 1});
        model.AddComponent<SortingGroup>();
        // Gives monster_2, monster_5 and monster_8; the level text below repeats the same formula,
        // so change both together.
        auto& anim = model.AddComponent<SkeletonAnimation>("monster_" + std::to_string(3 * i + 2));
        anim.Play("", 0);
        SceneObject& level = scene.CreateObject("Level", &model);
        level.transform().SetLocalPosition({0, 1.2f, 0});
        auto& text = level.AddComponent<TextMesh>();
        text.text = "Lv " + std::to_string(3 * i + 2);
        text.fontSize = 36;
        text.sortingOrder = 10;
    }

    SceneObject& sparks = scene.CreateObject("Sparks");
    sparks.transform().SetPosition({1.5f, 0.8f, 0});
    auto& fx = sparks.AddComponent<ParticleEmitter>(96);
    fx.SetSprite("FX/star_particle");
    // 40 a second living 1.2 seconds makes about 48 alive at once, half of the 96 given to the
    // constructor.
    fx.rate = 40;
    fx.lifetime = 1.2f;
    fx.startSpeed = 1.4f;
    fx.startSize = 0.25f;
    fx.endSize = 0.05f;
    fx.gravity = 1.0f;
    fx.startColor = {1, 0.9f, 0.3f, 1};
    // Alpha ends at 0, so particles fade out instead of vanishing abruptly.
    fx.endColor = {1, 0.3f, 0.1f, 0};

    SceneObject& comet = scene.CreateObject("Comet");
    // Placed before Orbit is added, since Orbit takes this position as its centre.
    comet.transform().SetPosition({0.3f, 1.0f, -1});
    comet.AddComponent<Orbit>();
    comet.AddComponent<SpriteRenderer>("Item/apple").sortingOrder = 5;
    auto& trail = comet.AddComponent<TrailRenderer>();
    trail.SetSprite("FX/trail");
    trail.time = 0.6f;
    trail.startWidth = 0.35f;
    trail.SetColor({0.6f, 0.9f, 1, 0.9f});
    // One below the apple's 5, so the trail is drawn behind it.
    trail.sortingOrder = 4;

    SceneObject& canvasObj = scene.CreateObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    SceneObject& top = UiObject(engine, "TopBar", canvasObj, {0.5f, 1}, {0, -110}, {1000, 160});
    top.AddComponent<Image>("UI/common/header").sliced = true;
    AddLabel(engine, "Score", top, {0.5f, 0.5f}, {-220, 0}, {500, 120}, "Score 12345", 64).bold =
        true;
    AddLabel(engine, "Chinese", top, {0.5f, 0.5f}, {260, 0}, {420, 120}, "第 3 关 · 吞噬", 56);

    SceneObject& barBack = UiObject(engine, "ExpBar", canvasObj, {0.5f, 1}, {0, -250}, {900, 56});
    barBack.AddComponent<Image>().color = {0, 0, 0, 0.5f};
    // 20 narrower and 16 lower than the bar, which leaves a dark rim around it.
    SceneObject& fill = UiObject(engine, "Fill", barBack, {0.5f, 0.5f}, {0, 0}, {880, 40});
    auto& fillImg = fill.AddComponent<Image>();
    fillImg.color = {0.3f, 0.9f, 0.3f, 1};
    fillImg.fillHorizontal = true;
    fillImg.fillAmount = 0.5f;

    SceneObject& start =
        UiObject(engine, "StartButton", canvasObj, {0.5f, 0}, {-230, 220}, {400, 150});
    start.AddComponent<Image>("UI/common/button_green");
    auto& startButton = start.AddComponent<Button>();
    AddLabel(engine, "Text", start, {0.5f, 0.5f}, {0, 8}, {380, 130}, "START", 60).bold = true;
    auto& clicks =
        AddLabel(engine, "Clicks", canvasObj, {0.5f, 0}, {0, 380}, {900, 80}, "Tap START", 44);
    // The listener outlives this function, so it holds a Ref it can test before use, not a plain
    // reference to the label.
    Ref<Label> clicksRef(clicks);
    // The count lives in the closure, hence `mutable`; it is raised before printing, so the first
    // click shows "Clicked 1x".
    startButton.AddClickListener([clicksRef, n = 0]() mutable {
        if (clicksRef) clicksRef->text = "Clicked " + std::to_string(++n) + "x";
    });

    SceneObject& off =
        UiObject(engine, "DisabledButton", canvasObj, {0.5f, 0}, {230, 220}, {400, 150});
    off.AddComponent<Image>("UI/common/button_orange");
    off.AddComponent<Button>().SetInteractable(false);
    AddLabel(engine, "Text", off, {0.5f, 0.5f}, {0, 8}, {380, 130}, "LOCKED", 60).bold = true;

    SceneObject& faded =
        UiObject(engine, "FadedGroup", canvasObj, {1, 0.5f}, {-170, 200}, {260, 260});
    // The group sits on the parent, so its alpha covers the icon and the label below it. The
    // label's "40%" is plain text and must be changed along with this value.
    faded.AddComponent<CanvasGroup>().alpha = 0.4f;
    faded.AddComponent<Image>("UI/common/icon_gift").preserveAspect = true;
    AddLabel(engine, "Text", faded, {0.5f, 0}, {0, -20}, {260, 60}, "40% alpha", 36);
}

}  // namespace devour
