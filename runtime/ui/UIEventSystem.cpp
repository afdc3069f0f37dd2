#include "runtime/ui/UIEventSystem.h"

#include <algorithm>
#include <cmath>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/Camera.h"
#include "runtime/render/OverlaySlot.h"
#include "runtime/render/Painter.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

namespace {

bool HasHandler(const SceneObject& o, uint32_t flag) {
    for (int i = 0; i < o.componentCount(); ++i) {
        auto* h = ComponentCast<PointerHandler>(o.GetComponentAt(i));
        if (h && h->isActiveAndEnabled() && !h->destroyPending() && h->Takes(flag)) return true;
    }
    return false;
}

// The object at or above `o` that takes `flag`, or null.
SceneObject* HandlerOf(SceneObject* o, uint32_t flag) {
    for (; o; o = o->parent())
        if (HasHandler(*o, flag)) return o;
    return nullptr;
}

// Sends the event to every handler on `target` that takes it. Handlers may destroy objects or
// change the tree, so the target is re-checked through its handle after each call.
void Execute(const ObjectRef& target, uint32_t flag, const PointerEventData& e) {
    for (int i = 0;; ++i) {
        SceneObject* o = target.get();
        if (!o || o->destroyPending() || i >= o->componentCount()) return;
        auto* h = ComponentCast<PointerHandler>(o->GetComponentAt(i));
        if (!h || !h->isActiveAndEnabled() || h->destroyPending() || !h->Takes(flag)) continue;
        switch (flag) {
            case kPointerDown:
                h->OnPointerDown(e);
                break;
            case kPointerUp:
                h->OnPointerUp(e);
                break;
            case kPointerClick:
                h->OnPointerClick(e);
                break;
            case kPointerEnter:
                h->OnPointerEnter(e);
                break;
            case kPointerExit:
                h->OnPointerExit(e);
                break;
            case kBeginDrag:
                h->OnBeginDrag(e);
                break;
            case kDrag:
                h->OnDrag(e);
                break;
            case kEndDrag:
                h->OnEndDrag(e);
                break;
            default:
                break;
        }
    }
}

bool IsAncestorOrSelf(const SceneObject* ancestor, const SceneObject* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool HasCanvasAbove(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

void Walk(SceneObject& o, Canvas& canvas, float alpha, bool blocks,
          std::vector<UIGraphicEntry>& out) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    for (int i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (auto* g = ComponentCast<CanvasGroup>(c); g && g->isActiveAndEnabled()) {
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
        }
    }
    for (int i = 0; i < o.componentCount(); ++i) {
        auto* g = ComponentCast<Graphic>(o.GetComponentAt(i));
        if (g && g->isActiveAndEnabled() && !g->destroyPending())
            out.push_back({g, &canvas, alpha, blocks});
    }
    for (int i = 0; i < o.childCount(); ++i) Walk(*o.GetChild(i), canvas, alpha, blocks, out);
}

void RefreshButtons(SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* b = o.GetComponent<Button>()) b->UpdateTint();
    for (int i = 0; i < o.childCount(); ++i) RefreshButtons(*o.GetChild(i));
}

}  // namespace

UIEventSystem::UIEventSystem(Engine& engine) : engine_(engine) {
    canvases_.reserve(16);
    sorted_.reserve(16);
    members_.reserve(16);
    laidOutCanvases_.reserve(16);
    drawn_.reserve(512);
    targets_.reserve(512);
    targetGroups_.reserve(512);
    groupStack_.reserve(16);
    targetCanvases_.reserve(16);
    engine.Use<OverlaySlot>().overlay = this;
}

void UIEventSystem::AddCanvas(Canvas& canvas) {
    RemoveCanvas(canvas);
    canvases_.emplace_back(&canvas);
    canvasesDirty_ = true;
}

void UIEventSystem::RemoveCanvas(const Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &canvas; });
    canvasesDirty_ = true;
}

void UIEventSystem::ForgetComponent(const Component& component) {
    const size_t before = canvases_.size();
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) {
        return !r || static_cast<const Component*>(r.get()) == &component;
    });
    if (canvases_.size() != before) canvasesDirty_ = true;
}

const std::vector<Canvas*>& UIEventSystem::SortedCanvases() {
    const uint64_t version = engine_.scene().structureVersion();
    if (canvasesDirty_ || version != membersVersion_) {
        members_.clear();
        for (const Ref<Canvas>& r : canvases_)
            if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && !HasCanvasAbove(c->object()))
                members_.push_back(c);
        membersVersion_ = version;
    }
    // Sorting orders can change at any time; re-sorting a handful of canvases is cheap.
    sorted_.assign(members_.begin(), members_.end());
    // Insertion sort: stable, and no temporary buffer for a handful of canvases.
    auto before = [](const Canvas* a, const Canvas* b) {
        const bool aw = a->renderMode == CanvasRenderMode::WorldSpace;
        const bool bw = b->renderMode == CanvasRenderMode::WorldSpace;
        if (aw != bw) return aw;  // world canvases sit under the screen ones
        return a->sortingOrder < b->sortingOrder;
    };
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && before(sorted_[j], sorted_[j - 1]); --j)
            std::swap(sorted_[j], sorted_[j - 1]);
    canvasesDirty_ = false;
    return sorted_;
}

// Every canvas is placed on the screen each time (a change there marks the canvas); below them
// only the marked subtrees are laid out, all of them the first time and when the set of canvases
// changed (a canvas that was inside another is laid out on its own now, or the reverse).
void UIEventSystem::UpdateLayout() {
    const std::vector<Canvas*>& canvases = SortedCanvases();
    for (Canvas* c : canvases) c->PlaceOnScreen();
    const bool all = !laidOut_ || canvases != laidOutCanvases_;
    for (Canvas* c : canvases) c->LayoutMarked(all);
    laidOutCanvases_ = canvases;
    laidOut_ = true;
}

void UIEventSystem::CollectGraphics(std::vector<UIGraphicEntry>& out) {
    out.clear();
    for (Canvas* c : SortedCanvases()) Walk(c->object(), *c, 1.0f, true, out);
}

void UIEventSystem::PrepareDraw() {
    UpdateLayout();
    // Tints are only ever drawn, so buttons work theirs out just before a frame is drawn (never
    // headless).
    for (Canvas* c : sorted_) RefreshButtons(c->object());
    CollectGraphics(drawn_);
}

void UIEventSystem::WantSprites(Painter& painter) {
    for (const UIGraphicEntry& e : drawn_) e.graphic->WantSprites(painter, e.alpha);
}

void UIEventSystem::DrawScreen(Painter& painter, float screenHeight) {
    // Screen canvases: canvas coordinates are screen pixels, y up.
    const Affine screenToOut{1, 0, 0, -1, 0, screenHeight};
    for (const UIGraphicEntry& e : drawn_)
        if (e.canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay)
            e.graphic->Draw(painter, screenToOut * e.graphic->transform().LocalToWorld(), e.alpha,
                            e.canvas->scaleFactor());
}

void UIEventSystem::DrawWorldCanvas(Painter& painter, const Canvas& canvas) {
    const float scale = std::fabs(canvas.transform().lossyScale().y);
    for (const UIGraphicEntry& e : drawn_)
        if (e.canvas == &canvas)
            e.graphic->Draw(painter, painter.worldToOut() * e.graphic->transform().LocalToWorld(),
                            e.alpha, painter.pixelsPerWorldUnit() * scale);
}

// Gathers the pointer targets below `o` in the order a raycast tries them: what draws last
// first (children after their parent, later siblings and components after earlier ones).
void UIEventSystem::GatherTargets(SceneObject& o, uint32_t canvas) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    const size_t groupsAbove = groupStack_.size();
    for (int i = 0; i < o.componentCount(); ++i)
        if (auto* g = ComponentCast<CanvasGroup>(o.GetComponentAt(i)); g && g->isActiveAndEnabled())
            groupStack_.push_back(g);
    for (int i = o.childCount() - 1; i >= 0; --i) GatherTargets(*o.GetChild(i), canvas);
    for (int i = o.componentCount() - 1; i >= 0; --i) {
        auto* g = ComponentCast<Graphic>(o.GetComponentAt(i));
        if (!g || !g->isActiveAndEnabled() || g->destroyPending()) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const auto begin = static_cast<uint32_t>(targetGroups_.size());
        targetGroups_.insert(targetGroups_.end(), groupStack_.rbegin(), groupStack_.rend());
        PointerTarget& t = targets_.emplace_back();
        t.graphic = g;
        t.rect = rt;
        t.transform = &rt->object().transform();
        t.canvas = canvas;
        t.groupsBegin = begin;
        t.groupsEnd = static_cast<uint32_t>(targetGroups_.size());
    }
    groupStack_.resize(groupsAbove);
}

// Whether the groups above a target let it catch the pointer: nearest first, up to the first
// that ignores its parents (the same as folding them from the top).
bool UIEventSystem::Blocks(const PointerTarget& t) const {
    for (uint32_t i = t.groupsBegin; i < t.groupsEnd; ++i) {
        const CanvasGroup& g = *targetGroups_[i];
        if (!g.blocksRaycasts) return false;
        if (g.ignoreParentGroups) return true;
    }
    return true;
}

SceneObject* UIEventSystem::RaycastTop(Vector2 screen) {
    const std::vector<Canvas*>& canvases = SortedCanvases();
    const uint64_t version = engine_.scene().structureVersion();
    // The tree's shape and states are gathered again only when they changed; the targets'
    // flags, groups' flags, places and sizes are read live below.
    if (!targetsKnown_ || version != targetsVersion_ || canvases != targetCanvases_) {
        targets_.clear();
        targetGroups_.clear();
        groupStack_.clear();
        targetCanvases_ = canvases;
        for (size_t k = canvases.size(); k-- > 0;)
            GatherTargets(canvases[k]->object(), static_cast<uint32_t>(k));
        targetsVersion_ = version;
        targetsKnown_ = true;
    }
    const uint64_t layout = engine_.scene().layoutVersion();
    Camera* cam = nullptr;
    bool camLooked = false;
    uint32_t canvasAt = ~0u;
    bool canvasSkipped = false;
    Vector2 p = screen;
    for (PointerTarget& t : targets_) {
        if (t.canvas != canvasAt) {
            canvasAt = t.canvas;
            canvasSkipped = false;
            p = screen;
            if (targetCanvases_[t.canvas]->renderMode == CanvasRenderMode::WorldSpace) {
                if (!camLooked) {
                    cam = Camera::Main(engine_);
                    camLooked = true;
                }
                if (cam)
                    p = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
                else
                    canvasSkipped = true;
            }
        }
        if (canvasSkipped || !t.graphic->raycastTarget || !Blocks(t)) continue;
        if (Contains(t, p, layout)) return &t.graphic->object();
    }
    return nullptr;
}

void UIEventSystem::Place(PointerTarget& t, uint64_t layoutVersion) {
    // Reading the world values leaves them fresh: any move from now on moves the version.
    t.toLocal = t.transform->WorldToLocal();
    t.local = t.rect->rect();
    t.placedWorld = t.transform->worldVersion();
    t.placedLayout = layoutVersion;
    t.placed = true;
}

bool UIEventSystem::IsPointOverUI(Vector2 screen) {
    return RaycastTop(screen) != nullptr;
}

bool UIEventSystem::IsPointerOverUI(int fingerId) const {
    for (const PointerState& s : pointers_)
        if (s.active && s.data.pointerId == fingerId) return s.overUI;
    return false;
}

UIEventSystem::PointerState* UIEventSystem::StateFor(int fingerId, bool create) {
    for (PointerState& s : pointers_)
        if (s.active && s.data.pointerId == fingerId) return &s;
    if (!create) return nullptr;
    for (PointerState& s : pointers_)
        if (!s.active) {
            s = PointerState{};
            s.active = true;
            s.data.pointerId = fingerId;
            return &s;
        }
    return nullptr;
}

void UIEventSystem::Step(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Input) return;
    UpdateLayout();
    const Input& input = engine.input();
    for (int i = 0; i < input.touchCount(); ++i) ProcessTouch(input.GetTouch(i));
    // Pointers whose touch vanished without an end (should not happen): let them go quietly.
    for (PointerState& s : pointers_) {
        if (!s.active) continue;
        if (!input.FindTouch(s.data.pointerId)) s.active = false;
    }
}

void UIEventSystem::ProcessTouch(const Touch& touch) {
    const bool ending = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
    PointerState* s = StateFor(touch.fingerId, touch.phase == TouchPhase::Began);
    if (!s) return;
    SceneObject* hit = RaycastTop(touch.position);
    s->overUI = hit != nullptr;
    PointerEventData& d = s->data;
    d.delta = touch.position - d.position;
    d.position = touch.position;
    d.pointerCurrentRaycast = ObjectRef(hit);
    if (touch.phase == TouchPhase::Began) {
        d.delta = {};
        Press(*s, hit);
    } else if (ending) {
        Release(*s, hit, touch.phase == TouchPhase::Cancelled);
        s->active = false;
    } else {
        Move(*s, hit);
    }
}

void UIEventSystem::UpdateHover(PointerState& s, SceneObject* hit) {
    PointerEventData& d = s.data;
    SceneObject* old = d.pointerEnter.get();
    if (old == hit) return;
    // Exit every object the pointer leaves (up to the first one it is still inside), then enter
    // the new ones below that common ancestor.
    const SceneObject* common = nullptr;
    for (SceneObject* t = old; t; t = t->parent()) {
        if (hit && IsAncestorOrSelf(t, hit)) {
            common = t;
            break;
        }
        Execute(ObjectRef(t), kPointerExit, d);
    }
    d.pointerEnter = ObjectRef(hit);
    for (SceneObject* t = hit; t && t != common; t = t->parent())
        Execute(ObjectRef(t), kPointerEnter, d);
}

void UIEventSystem::Press(PointerState& s, SceneObject* hit) {
    PointerEventData& d = s.data;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    UpdateHover(s, hit);
    SceneObject* pressed = HandlerOf(hit, kPointerDown);
    if (pressed)
        Execute(ObjectRef(pressed), kPointerDown, d);
    else
        pressed = HandlerOf(hit, kPointerClick);
    d.pointerPress = ObjectRef(pressed);
    d.pointerDrag = ObjectRef(HandlerOf(hit, kDrag));
    d.clickCount = 0;
}

void UIEventSystem::Move(PointerState& s, SceneObject* hit) {
    PointerEventData& d = s.data;
    UpdateHover(s, hit);
    if (!d.pointerDrag) return;
    if (!d.dragging) {
        if ((d.position - d.pressPosition).Length() < dragThreshold) return;
        d.dragging = true;
        Execute(d.pointerDrag, kBeginDrag, d);
    }
    if (d.delta == Vector2{}) return;
    // A drag handled elsewhere than the press releases the press without a click.
    if (d.pointerPress && !(d.pointerPress == d.pointerDrag)) {
        Execute(d.pointerPress, kPointerUp, d);
        d.eligibleForClick = false;
        d.pointerPress.Reset();
    }
    Execute(d.pointerDrag, kDrag, d);
}

void UIEventSystem::Release(PointerState& s, SceneObject* hit, bool cancelled) {
    PointerEventData& d = s.data;
    const ObjectRef pressed = d.pointerPress;
    if (pressed) Execute(pressed, kPointerUp, d);
    if (pressed && !cancelled && d.eligibleForClick &&
        pressed.get() == HandlerOf(hit, kPointerClick)) {
        d.clickCount = 1;
        Execute(pressed, kPointerClick, d);
    }
    if (d.pointerDrag && d.dragging) Execute(d.pointerDrag, kEndDrag, d);
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
    d.dragging = false;
    d.eligibleForClick = false;
    // A finger that lifts leaves whatever it was over.
    UpdateHover(s, nullptr);
}

}  // namespace devour
