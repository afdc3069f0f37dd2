#include "runtime/ui/Canvas.h"

#include <cmath>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIEventSystem.h"

namespace devour {

namespace {
// Parents first; each rectangle is worked out once and handed to the children. Unless `all`,
// only marked objects are visited: a changed one with its whole subtree, and the path down to
// it (laying out an unchanged rectangle again gives the same place and size). Hidden subtrees
// keep their marks for when they show. The marks go after the subtree is done, so the places
// the layout writes itself leave no work behind.
void LayoutTree(SceneObject& o, const Rect* parentRect, bool all) {
    if (!o.activeInHierarchy()) return;
    all = all || o.layoutChanged();
    if (!all && !o.layoutChangedBelow()) return;
    Rect mine;
    const Rect* childrenParent = nullptr;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) {
        mine = rt->LayoutWithin(parentRect);
        childrenParent = &mine;
    }
    for (int i = 0; i < o.childCount(); ++i) LayoutTree(*o.GetChild(i), childrenParent, all);
    o.ClearLayoutMarks();
}
}  // namespace

RectTransform& Canvas::rectTransform() {
    if (RectTransform* rt = rect_.get(); rt && !rt->destroyPending()) return *rt;
    RectTransform* rt = object().GetComponent<RectTransform>();
    if (!rt) rt = &object().AddComponent<RectTransform>();
    rect_ = rt;
    return *rt;
}

void Canvas::OnCreated() {
    rectTransform();
}

void Canvas::OnEnabled() {
    engine().Use<UIEventSystem>().AddCanvas(*this);
    object().MarkLayoutChanged();  // a new tree to lay out
}

void Canvas::OnDisabled() {
    if (auto* ui = engine().FindSystem<UIEventSystem>()) ui->RemoveCanvas(*this);
}

void Canvas::PlaceOnScreen() {
    RectTransform& rt = rectTransform();
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay && !rt.parentRect()) {
        const Screen& screen = engine().Use<Screen>();
        const float w = static_cast<float>(screen.width());
        const float h = static_cast<float>(screen.height());
        const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1080.0f;
        const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1920.0f;
        const float m = matchWidthOrHeight < 0   ? 0
                        : matchWidthOrHeight > 1 ? 1
                                                 : matchWidthOrHeight;
        scaleFactor_ = std::exp2(std::log2(w / rw) * (1 - m) + std::log2(h / rh) * m);
        Transform& t = object().transform();
        const SceneObject* parent = object().parent();
        const Vector3 ps = parent ? parent->transform().lossyScale() : Vector3::One();
        t.SetLocalRotation(0);
        t.SetLocalScale({ps.x != 0 ? scaleFactor_ / ps.x : scaleFactor_,
                         ps.y != 0 ? scaleFactor_ / ps.y : scaleFactor_, 1});
        // The canvas's own rectangle is the screen in reference pixels, centred on it.
        if (rt.anchorMin() != Vector2{0.5f, 0.5f} || rt.anchorMax() != Vector2{0.5f, 0.5f})
            rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        if (rt.pivot() != Vector2{0.5f, 0.5f}) rt.SetPivot({0.5f, 0.5f});
        // Set only when it differs: a setter tells the UI pass the layout has work.
        const Vector2 size{w / scaleFactor_, h / scaleFactor_};
        if (!(rt.sizeDelta() == size)) rt.SetSizeDelta(size);
        t.SetPosition({w * 0.5f, h * 0.5f, 0});
        rt.UpdateLayout();
    } else {
        scaleFactor_ = 1.0f;
    }
}

void Canvas::LayoutChildren() {
    LayoutMarked(true);
}

void Canvas::LayoutMarked(bool all) {
    SceneObject& o = object();
    all = all || o.layoutChanged();
    if (!all && !o.layoutChangedBelow()) return;
    const Rect mine = rectTransform().rect();
    for (int i = 0; i < o.childCount(); ++i) LayoutTree(*o.GetChild(i), &mine, all);
    o.ClearLayoutMarks();
}

void Canvas::Draw(Painter& painter) {
    if (auto* ui = engine().FindSystem<UIEventSystem>()) ui->DrawWorldCanvas(painter, *this);
}

}  // namespace devour
