#pragma once
// Handles to scene objects and components that read as absent once their target is destroyed.
//
//   ObjectRef obj = scene.CreateObject("Enemy");
//   Ref<EnemyControl> enemy = obj->AddComponent<EnemyControl>();
//   ... later, possibly after a Destroy:
//   if (enemy) enemy->Move();   // false once the destruction took effect
//
// A handle is a slot index plus the slot's generation; destroying bumps the generation, so a
// stale handle never resolves to a recycled slot. Dereferencing an absent handle throws
// MissingObjectError instead of touching freed memory.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace devour {

class Scene;
class SceneObject;
class Component;

class MissingObjectError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

namespace detail {
[[noreturn]] void ThrowMissing(const char* what);
// A scene's object and component slots (the scene keeps them; see Scene.h). Handles point at
// the tables themselves, so the hot lookups resolve without a call.
struct ObjectSlot {
    std::unique_ptr<SceneObject> object;
    uint32_t generation = 1;
};
using ObjectSlots = std::vector<ObjectSlot>;
struct ComponentSlot {
    Component* component = nullptr;  // owned by its SceneObject
    uint32_t generation = 1;
};
using ComponentSlots = std::vector<ComponentSlot>;
}  // namespace detail

class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(SceneObject* object);  // NOLINT: a live object converts to its handle
    ObjectRef(SceneObject& object) : ObjectRef(&object) {}  // NOLINT

    SceneObject* get() const {
        if (!slots_ || index_ >= slots_->size()) return nullptr;
        const detail::ObjectSlot& s = (*slots_)[index_];
        return s.generation == generation_ ? s.object.get() : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    SceneObject* operator->() const { return Checked(); }
    SceneObject& operator*() const { return *Checked(); }
    bool operator==(const ObjectRef& o) const {
        return slots_ == o.slots_ && index_ == o.index_ && generation_ == o.generation_;
    }
    void Reset() { *this = ObjectRef(); }

  private:
    SceneObject* Checked() const {
        SceneObject* o = get();
        if (!o) detail::ThrowMissing("scene object");
        return o;
    }
    const detail::ObjectSlots* slots_ = nullptr;  // the scene's table
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// Untyped component handle; Ref<T> adds the type.
class ComponentRef {
  public:
    ComponentRef() = default;
    ComponentRef(Component* component);  // NOLINT
    Component* get() const {
        if (!slots_ || index_ >= slots_->size()) return nullptr;
        const detail::ComponentSlot& s = (*slots_)[index_];
        return s.generation == generation_ ? s.component : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ComponentRef& o) const {
        return slots_ == o.slots_ && index_ == o.index_ && generation_ == o.generation_;
    }

  private:
    const detail::ComponentSlots* slots_ = nullptr;  // the scene's table
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* component) : ref_(component) {}   // NOLINT
    Ref(T& component) : ref_(&component) {}  // NOLINT
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other)
        : ref_(other.get()) {}  // NOLINT: upcast

    // The component was created as a T (the constructor takes a T*), so the cast is exact.
    T* get() const { return static_cast<T*>(ref_.get()); }
    explicit operator bool() const { return ref_.get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    bool operator==(const Ref& o) const { return ref_ == o.ref_; }
    void Reset() { ref_ = ComponentRef(); }

  private:
    T* Checked() const {
        T* c = get();
        if (!c) detail::ThrowMissing("component");
        return c;
    }
    ComponentRef ref_;
};

}  // namespace devour
