#pragma once
// Which component classes are which: answers "is this component a T, and where is its T?" by the
// exact class's type id, learning each (exact class, asked class) pair once with one
// dynamic_cast and reading a table after that. One per scene; lookups go through
// SceneObject::GetComponent and ComponentCast (SceneObject.h). T may be a component class or
// an interface a component class also derives from.
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "runtime/Component.h"

namespace devour {

class ComponentKinds {
  public:
    template <class T>
    T* As(Component& c) {
        if constexpr (std::is_same_v<T, Component>) {
            return &c;
        } else {
            const ComponentTypeId exact = c.typeId();
            const ComponentTypeId asked = ComponentTypeOf<T>();
            if constexpr (std::is_base_of_v<Component, T>)
                if (exact == asked) return static_cast<T*>(&c);
            if (exact < known_.size()) {
                const std::vector<int32_t>& row = known_[exact];
                if (asked < row.size() && row[asked] != kUnknown) return At<T>(c, row[asked]);
            }
            T* t = dynamic_cast<T*>(&c);
            if (exact != 0) Learn(exact, asked, t ? OffsetOf(c, t) : kNo);  // 0: no class id
            return t;
        }
    }

    // Makes the row of a class that has components in the scene, so asking about one first
    // in play allocates nothing.
    void Prepare(ComponentTypeId exact);

  private:
    // Table values: where the T starts, in bytes from the component, or one of these.
    static constexpr int32_t kUnknown = std::numeric_limits<int32_t>::min();
    static constexpr int32_t kNo = std::numeric_limits<int32_t>::max();
    static constexpr size_t kRoom = 256;  // classes a row holds when first made

    template <class T>
    static T* At(Component& c, int32_t offset) {
        if (offset == kNo) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(&c);
        else
            return reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + offset);
    }
    template <class T>
    static int32_t OffsetOf(Component& c, T* t) {
        return static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(&c));
    }
    void Learn(ComponentTypeId exact, ComponentTypeId asked, int32_t value);

    std::vector<std::vector<int32_t>> known_;  // [exact][asked]
};

}  // namespace devour
