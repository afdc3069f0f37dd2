#pragma once
// The world's drawables of one frame in drawing order.
//
// Ordered by sortingOrder, then depth (larger z farther, drawn first), then scene order; a
// SortingGroup makes its whole subtree one entry, ordered inside by the same rule.
#include <cstdint>
#include <vector>

namespace devour {

class Drawable;
class Scene;
class SceneObject;

class DrawList {
  public:
    struct Item {
        // The unit it sorts with: its own key, or that of the sorting group around it.
        int groupOrder = 0;
        float groupZ = 0;
        uint32_t groupSeq = 0;
        // Its place inside the group (zero outside any group).
        int order = 0;
        float z = 0;
        uint32_t seq = 0;
        Drawable* drawable = nullptr;
    };

    DrawList() { items_.reserve(2048); }

    // Gathers the active drawables of the scene and sorts them.
    void Collect(Scene& scene);
    void Clear() { items_.clear(); }
    const std::vector<Item>& items() const { return items_; }

  private:
    struct GroupKey {
        int order = 0;
        float z = 0;
        uint32_t seq = 0;
    };
    void CollectObject(SceneObject& o, const GroupKey* group);
    void Add(Drawable& d, const GroupKey* group);

    std::vector<Item> items_;
    uint32_t seq_ = 0;
};

}  // namespace devour
