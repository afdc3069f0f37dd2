/*
 * Places a UI rectangle from its anchors, pivot, size and anchored offset by writing the
 * transform's local position. Data also flows back: written_ remembers the last position the
 * layout wrote, and a transform that differs from it was moved by other code, so PullFromTransform
 * turns that move into a new offset. The single-property setters pull first, then change their
 * field, mark the layout and place the rectangle again. LayoutWithin does this work for a canvas
 * pass that already knows the parent's rectangle.
 */
#include "runtime/ui/RectTransform.h"

#include "runtime/Scene.h"
#include "runtime/SceneObject.h"
#include "runtime/Transform.h"

namespace devour {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

void RectTransform::OnCreated() {
    UpdateLayout();
    MarkChanged();
}

void RectTransform::OnEnabled() {
    UpdateLayout();
    MarkChanged();
}

void RectTransform::OnDisabled() {
    MarkChanged();
}

void RectTransform::MarkChanged() {
    object().MarkLayoutChanged();
}

const RectTransform* RectTransform::parentRect() const {
    SceneObject* p = object().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::size() const {
    const uint64_t version = object().scene().layoutVersion() + 1;
    // The size is worked out again, up through the parents, only when the scene's layout version
    // has changed since it was stored.
    if (sizeVersion_ == version) return size_;
    const RectTransform* p = parentRect();
    const Vector2 ps = p ? p->size() : Vector2{};
    // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give 180; equal anchors give
    // sizeDelta alone.
    size_ = {(anchorMax_.x - anchorMin_.x) * ps.x + sizeDelta_.x,
             (anchorMax_.y - anchorMin_.y) * ps.y + sizeDelta_.y};
    sizeVersion_ = version;
    return size_;
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    // The local origin is the pivot: a 100x40 rectangle with pivot (0.5, 0) spans x -50..50 and y
    // 0..40.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {};
    const Rect pr = p->rect();
    const Vector2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    const Vector2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
    // The offset counts from the point between the anchors at the pivot's fraction. In a parent
    // spanning -100..100, anchors 0 and 0.5 lie at -100 and 0, so pivot 0.5 gives -50.
    return Lerp2(amin, amax, pivot_);
}

void RectTransform::PullFromTransform() const {
    // Until the layout has written once there is nothing to compare with, so the current position
    // does not count as a move.
    if (!hasWritten_) return;
    const Vector3 lp = object().transform().localPosition();
    if (lp.x == written_.x && lp.y == written_.y) return;
    anchored_ = lp.xy() - AnchorReference();
    written_ = lp.xy();
}

Vector2 RectTransform::anchoredPosition() const {
    PullFromTransform();
    return anchored_;
}

void RectTransform::UpdateLayout() {
    PullFromTransform();
    const Vector2 lp = AnchorReference() + anchored_;
    Transform& t = object().transform();
    t.FollowLayout();
    // Layout decides x and y only; z keeps its depth.
    t.SetLocalPosition({lp.x, lp.y, t.localPosition().z});
    written_ = lp;
    hasWritten_ = true;
}

// Takes the parent's rectangle from the caller (null: none) instead of looking it up, and returns
// its own for the children. A change to the layout arithmetic has to be made both here and in the
// separate methods.
Rect RectTransform::LayoutWithin(const Rect* pr) {
    // The same arithmetic as AnchorReference, PullFromTransform, UpdateLayout and rect().
    Vector2 reference{};
    Vector2 ps{};
    if (pr) {
        const Vector2 amin{pr->x + anchorMin_.x * pr->width, pr->y + anchorMin_.y * pr->height};
        const Vector2 amax{pr->x + anchorMax_.x * pr->width, pr->y + anchorMax_.y * pr->height};
        reference = Lerp2(amin, amax, pivot_);
        ps = {pr->width, pr->height};
    }
    Transform& t = object().transform();
    t.FollowLayout();
    const Vector3 current = t.localPosition();
    // A move made since the last layout becomes the new offset; otherwise the write below would
    // undo it.
    if (hasWritten_ && (current.x != written_.x || current.y != written_.y)) {
        anchored_ = current.xy() - reference;
        written_ = current.xy();
    }
    const Vector2 lp = reference + anchored_;
    t.SetLocalPosition({lp.x, lp.y, current.z});
    written_ = lp;
    hasWritten_ = true;
    const Vector2 s{(anchorMax_.x - anchorMin_.x) * ps.x + sizeDelta_.x,
                    (anchorMax_.y - anchorMin_.y) * ps.y + sizeDelta_.y};
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Pulls before the anchors change, as an outside move must be measured against the reference
    // it was made under.
    PullFromTransform();
    anchorMin_ = v;
    MarkChanged();
    UpdateLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    PullFromTransform();
    anchorMax_ = v;
    MarkChanged();
    UpdateLayout();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    PullFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    MarkChanged();
    UpdateLayout();
}
void RectTransform::SetPivot(Vector2 v) {
    PullFromTransform();
    pivot_ = v;
    MarkChanged();
    UpdateLayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Brings written_ up to date first; otherwise the pull inside UpdateLayout would take an
    // earlier outside move for the offset and overwrite v.
    PullFromTransform();
    anchored_ = v;
    MarkChanged();
    UpdateLayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    PullFromTransform();
    sizeDelta_ = v;
    MarkChanged();
    UpdateLayout();
}

void RectTransform::Place(Vector2 anchor, Vector2 anchoredPos, Vector2 sizeValue, Vector2 pivotAt) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivotAt;
    sizeDelta_ = sizeValue;
    anchored_ = anchoredPos;
    // Makes UpdateLayout skip its pull, so the transform's old position cannot replace the offset
    // just given.
    hasWritten_ = false;
    MarkChanged();
    UpdateLayout();
}

void RectTransform::Stretch(float inset) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    // The size is the parent's plus sizeDelta: an inset of 10 in a parent 200 wide leaves 180,
    // centred, so 10 on each side.
    sizeDelta_ = {-2 * inset, -2 * inset};
    anchored_ = {0, 0};
    hasWritten_ = false;
    MarkChanged();
    UpdateLayout();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Affine& m = object().transform().LocalToWorld();
    // Corner order: bottom left, top left, top right, bottom right.
    return {m.Apply({r.x, r.y, 0}), m.Apply({r.x, r.y + r.height, 0}),
            m.Apply({r.x + r.width, r.y + r.height, 0}), m.Apply({r.x + r.width, r.y, 0})};
}

// The corners as they would be at another offset, without moving anything: the local matrix is
// rebuilt with that position and the current rotation and scale. The size does not depend on the
// offset, so rect() serves as it is.
std::array<Vector3, 4> RectTransform::GetWorldCornersAt(Vector2 anchored) const {
    const Rect r = rect();
    const Vector2 lp = AnchorReference() + anchored;
    const Transform& t = object().transform();
    const SceneObject* parent = object().parent();
    const Affine local =
        Affine::Trs({lp.x, lp.y, t.localPosition().z}, t.localRotation(), t.localScale());
    const Affine m = parent ? parent->transform().LocalToWorld() * local : Affine{} * local;
    return {m.Apply({r.x, r.y, 0}), m.Apply({r.x, r.y + r.height, 0}),
            m.Apply({r.x + r.width, r.y + r.height, 0}), m.Apply({r.x + r.width, r.y, 0})};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    // Testing in local space keeps the check a plain rectangle test even when the transform is
    // rotated or scaled.
    const Vector3 local = object().transform().WorldToLocal().Apply({world.x, world.y, 0});
    return rect().Contains(local.xy());
}

}  // namespace devour
