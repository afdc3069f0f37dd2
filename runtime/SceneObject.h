#pragma once
// A node of the scene tree: name, tag, activity, children, transform and components.
//
// Objects are created by the Scene (Scene::CreateObject) and owned by it; code keeps ObjectRef
// handles, never raw pointers across frames. Destroy() takes effect at the end of the frame:
// until then the object still answers lookups.
//
// Activity: SetActive sets the object's own flag; it is effectively active when it and all its
// ancestors are. Every change of effective activity runs the enabled / disabled steps of the
// components below it, parents before children.
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Component.h"
#include "runtime/ComponentKinds.h"
#include "runtime/ComponentMemory.h"
#include "runtime/Ref.h"
#include "runtime/Transform.h"

namespace devour {

class Scene;
class Engine;

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Runs the created step of every component in this tree that has not had it, active or
    // not: a tree built ahead (a screen a match shows later) then only wakes when shown.
    void CreateComponents();
    bool destroyPending() const { return destroyPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const { return *engine_; }

    // Hierarchy. Child 0 is the first (drawn first among siblings).
    SceneObject* parent() const { return parent_; }
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for this many children, so a parent that gathers spawns takes none from the heap.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    SceneObject* GetChild(int index) const {
        if (index < 0 || index >= childCount()) return nullptr;
        return children_[static_cast<size_t>(index)];
    }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A direct child by name, or a path of names such as "Canvas/BG". Null when absent.
    SceneObject* Find(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        void* block = memory_->Take(sizeof(T));
        T* made;
        try {
            made = new (block) T(std::forward<Args>(args)...);
        } catch (...) {
            memory_->Give(block, sizeof(T));
            throw;
        }
        Component& c = *made;
        c.typeId_ = ComponentTypeOf<T>();
        c.blockSize_ = sizeof(T);
        Attach(OwnedComponent(made, ComponentRelease{memory_}));
        return *made;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (T* t = kinds_->As<T>(*c)) return t;
        return nullptr;
    }
    // The T held in `kept`, looked up again (and kept) once it is gone or on its way out: a
    // component read every physics step keeps its handle instead of searching each time.
    template <class T>
    T* KeptComponent(Ref<T>& kept) const {
        T* c = kept.get();
        if (!c || c->destroyPending()) kept = c = GetComponent<T>();
        return c;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>(); t && (includeInactive || activeInHierarchy_)) return t;
        for (SceneObject* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        ForEachComponentInChildren<T>([&out](T* t) { out.push_back(t); }, includeInactive);
    }
    // Calls fn(T*) for each, in the order GetComponentsInChildren lists them (no list built).
    template <class T, class Fn>
    void ForEachComponentInChildren(Fn&& fn, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (T* t = kinds_->As<T>(*c)) fn(t);
        for (SceneObject* child : children_)
            child->ForEachComponentInChildren<T>(fn, includeInactive);
    }
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int i) const { return components_[static_cast<size_t>(i)].get(); }
    // The scene's table of component classes (ComponentCast reads it).
    ComponentKinds& componentKinds() const { return *kinds_; }

    // Ends this object and its descendants at the end of the frame.
    void Destroy();

    // Layout marks, for the UI pass to lay out only what changed: this object's rectangle or
    // place changed (its subtree is laid out again), or something below it did. Marking also
    // moves the scene's layout version, unless only the object's transform moved (sizes do not
    // depend on it).
    void MarkLayoutChanged(bool sizesToo = true);
    bool layoutChanged() const { return layoutMarks_ & kLayoutSelf; }
    bool layoutChangedBelow() const { return layoutMarks_ & kLayoutBelow; }
    void ClearLayoutMarks() { layoutMarks_ = 0; }

  private:
    friend class Scene;
    friend class ObjectRef;
    void Attach(OwnedComponent component);
    // Makes a freed object new again for Scene::CreateObject (its memory is recycled).
    void Reuse(std::string name);
    void PropagateActivity(bool active);
    void RemoveChild(SceneObject* child);

    static constexpr size_t kListRoom = 4;
    Scene* scene_;
    Engine* engine_;           // the scene's
    ComponentKinds* kinds_;    // likewise
    ComponentMemory* memory_;  // likewise
    uint32_t slot_ = 0;
    // The template this object is the root of a copy of (null: none); its tree is kept whole
    // for the next copy of the same template when it ends.
    const void* builtFrom_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    static constexpr uint8_t kLayoutSelf = 1, kLayoutBelow = 2;
    uint8_t layoutMarks_ = kLayoutSelf;   // a new object has never been laid out
    SceneObject* parent_ = nullptr;       // owned by the scene, outlives this link
    std::vector<SceneObject*> children_;  // likewise; detached before a child is freed
    std::vector<OwnedComponent> components_;
    Transform transform_{*this};
};

// `c` as a T when it is one (a dynamic_cast that reads the scene's table), else null.
template <class T>
T* ComponentCast(Component* c) {
    return c ? c->object().componentKinds().As<T>(*c) : nullptr;
}

}  // namespace devour
