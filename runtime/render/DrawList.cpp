/*
 * Walks the scene tree from its roots and gives the active world drawables the keys that decide
 * their drawing order. Collect empties the list, gathers depth first, then sorts. A SortingGroup's
 * key is handed down the recursion, so its subtree shares one set of group keys.
 */
#include "runtime/render/DrawList.h"

#include <algorithm>

#include "runtime/Scene.h"
#include "runtime/SceneObject.h"
#include "runtime/render/Drawable.h"
#include "runtime/render/SortingGroup.h"

namespace devour {

namespace {

// Group keys are compared first, which keeps a group's members together; the inner keys only
// matter between members of one group. With equal orders, an item at z 5 is drawn before one at z
// 2.
bool DrawsBefore(const DrawList::Item& a, const DrawList::Item& b) {
    if (a.groupOrder != b.groupOrder) return a.groupOrder < b.groupOrder;
    if (a.groupZ != b.groupZ) return a.groupZ > b.groupZ;  // farther first
    if (a.groupSeq != b.groupSeq) return a.groupSeq < b.groupSeq;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.seq < b.seq;
}

}  // namespace

void DrawList::Collect(Scene& scene) {
    items_.clear();
    seq_ = 0;
    for (SceneObject* root : scene.roots()) CollectObject(*root, nullptr);
    // std::sort is not stable, but no two items tie: seq_ gives out each number once per walk.
    std::sort(items_.begin(), items_.end(), DrawsBefore);
}

void DrawList::Add(Drawable& d, const GroupKey* group) {
    Item item;
    item.drawable = &d;
    const float z = d.transform().position().z;
    const uint32_t seq = seq_++;
    if (group) {
        item.groupOrder = group->order;
        item.groupZ = group->z;
        item.groupSeq = group->seq;
        item.order = d.sortingOrder;
        item.z = z;
        item.seq = seq;
    } else {
        item.groupOrder = d.sortingOrder;
        item.groupZ = z;
        item.groupSeq = seq;
    }
    items_.push_back(item);
}

void DrawList::CollectObject(SceneObject& o, const GroupKey* group) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    GroupKey own;
    // Only the outermost enabled group counts; inside it, a nested one is not looked up.
    if (!group) {
        if (auto* g = o.GetComponent<SortingGroup>(); g && g->isActiveAndEnabled()) {
            own = {g->sortingOrder, o.transform().position().z, seq_++};
            group = &own;
        }
    }
    for (int i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (!c->drawable() || !c->isActiveAndEnabled() || c->destroyPending()) continue;
        auto& d = static_cast<Drawable&>(*c);
        if (d.drawsSubtree()) {
            // A canvas draws its tree itself: above the world, or as one world entry.
            if (d.drawsInWorld()) Add(d, group);
            return;
        }
        Add(d, group);
    }
    for (int i = 0; i < o.childCount(); ++i) CollectObject(*o.GetChild(i), group);
}

}  // namespace devour
