#pragma once
// Storage of every scene object and component, and the one place where they end.
//
// Objects and components live in slots (index + generation, see Ref.h). Destroy requests are
// queued and carried out by FlushDestroyed at a fixed point of the frame, so no loop over
// objects or components ever sees a freed element. Components are also listed in creation
// order for the engine's passes, one list per kind of step (StepList): a list holds only
// enabled components (in creation order), names them by slot and generation, and is only
// compacted in FlushDestroyed.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ComponentKinds.h"
#include "runtime/ComponentMemory.h"
#include "runtime/SceneObject.h"

namespace devour {

class Engine;

// The engine's passes over components. A component is listed in every pass while it is enabled
// (with its object active) and leaves a pass's list once it has nothing more to do there
// (started, or its class has no such step), so idle and hidden components cost the passes
// nothing.
enum class StepList : uint8_t { All, FirstFrame, Physics, Frame, AfterFrame };
inline constexpr size_t kStepListCount = 5;

// An entry of a step list: the component and its place in creation order (lists are sorted by
// it). A component leaves every list before it is freed, so a walk reads it without a slot
// look-up.
class Component;
struct ListedComponent {
    Component* component = nullptr;  // null: dropped from the list
    uint64_t order = 0;
};

// A template builds a fresh object tree under `parent` (null: at the root) and returns its root.
// Templates are plain functions living in scene/; "copying a template" is calling one.
using Template = std::function<SceneObject&(Scene& scene, SceneObject* parent)>;

class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Builds `t` under `parent`. Its components see OnCreated/OnEnabled only once the whole tree
    // is built, and only if `active` (the root is left inactive otherwise).
    SceneObject& Instantiate(const Template& t, SceneObject* parent = nullptr, bool active = true);
    // Makes sure `count` copies of each template can be built from kept memory: builds them all
    // (asleep: no component wakes), then ends them. From then on the objects of an ended copy
    // of a reserved Template object are kept together and serve its next copy, each in its old
    // place with its buffers; the components' memory serves any. For a scene's set-up, so that
    // play with up to `count` copies of each alive takes nothing from the heap. `dress` adds
    // to each copy what its users add to every copy they make. The Template objects must
    // outlive the scene's use of them.
    struct Reservation {
        const Template* of = nullptr;
        int count = 0;
        std::function<void(SceneObject&)> dress;
    };
    void Reserve(std::span<const Reservation> reservations);

    // Root objects in creation order.
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // First object anywhere with this name (depth-first from the roots), or null.
    SceneObject* FindObject(std::string_view name) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (SceneObject* r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    // Carries out every queued destruction; run once per frame after the after-frame steps.
    void FlushDestroyed();
    // Destroys everything now (scene teardown).
    void Clear();

    int objectCount() const { return liveObjects_; }
    int componentCount() const { return liveComponents_; }

    // The engine's passes walk these; an entry's component is null once it was dropped. A component
    // enabled during a walk is put in its place by creation order, so a walk that sees
    // listInsertions() move finds its place again with After().
    const std::vector<ListedComponent>& stepList(StepList which) const {
        return stepLists_[static_cast<size_t>(which)];
    }
    uint64_t listInsertions() const { return listInsertions_; }
    // Index of the first entry of `which` created after `order`.
    size_t After(StepList which, uint64_t order) const;
    // The creation order the next component gets (a walk leaves later ones to the next frame).
    uint64_t nextOrder() const { return nextOrder_; }
    // Takes `c` out of a list (it keeps every other list).
    void DropFromList(StepList which, const Component& c);
    // Counts changes that can resize a UI rectangle (a rectangle's settings, a UI object shown or
    // reparented, a component added or destroyed), so rectangles work out their sizes again only
    // when this moved.
    uint64_t layoutVersion() const { return layoutVersion_; }
    void MarkLayoutChanged() { ++layoutVersion_; }
    // Counts changes of the tree's shape and state: objects made, moved, reordered, shown,
    // hidden or destroyed, components added, enabled, disabled or destroyed. What a walk of the
    // tree gathered stays true while this does not move (the UI's pointer targets).
    uint64_t structureVersion() const { return structureVersion_; }
    void MarkStructureChanged() { ++structureVersion_; }
    ComponentKinds& componentKinds() { return kinds_; }
    ComponentMemory& componentMemory() { return memory_; }

    SceneObject* ObjectAt(uint32_t index, uint32_t generation) const;
    Component* ComponentAt(uint32_t index, uint32_t generation) const;

  private:
    friend class SceneObject;
    friend class Component;
    friend class ObjectRef;
    friend class ComponentRef;
    using ObjectSlot = detail::ObjectSlot;
    using ComponentSlot = detail::ComponentSlot;
    // The freed objects of one reserved template's copies, the last freed first taken.
    struct KeptTrees {
        const void* key = nullptr;
        int copies = 0;  // whole copies kept
        std::vector<std::unique_ptr<SceneObject>> objects;
    };
    void RegisterComponent(Component& c);
    // Lists an enabled component in every pass it still has work in; unlists a disabled one.
    void ListEnabled(Component& c);
    void UnlistDisabled(const Component& c);
    void DropFromAllLists(const Component& c);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(SceneObject& owner, size_t index);
    void FreeTree(SceneObject& object, std::vector<std::unique_ptr<SceneObject>>& spares);
    // CreateObject taking a freed object from `spares` when there is one.
    SceneObject& CreateObjectFrom(std::string name, SceneObject* parent,
                                  std::vector<std::unique_ptr<SceneObject>>& spares);
    KeptTrees* KeptFor(const void* key, bool add);
    // Where a freed copy's objects wait: its reserved template's list, else the general one.
    std::vector<std::unique_ptr<SceneObject>>& SparesFor(const SceneObject& root);

    Engine* engine_;
    // Before the objects: components give their blocks back here while the objects go.
    ComponentMemory memory_;
    detail::ObjectSlots objects_;
    std::vector<uint32_t> freeObjects_;
    detail::ComponentSlots components_;
    std::vector<uint32_t> freeComponents_;
    std::array<std::vector<ListedComponent>, kStepListCount> stepLists_;
    ComponentKinds kinds_;
    // Freed objects, kept for CreateObject with their buffers (names, child and component
    // lists), so spawning in steady play takes nothing from the heap.
    std::vector<std::unique_ptr<SceneObject>> spareObjects_;
    // The holders Instantiate builds under, kept apart: a copy built beyond its template's
    // kept objects takes general ones, which then go back to that template, so the general
    // spares can run dry while a holder never does.
    std::vector<std::unique_ptr<SceneObject>> holders_;
    // Freed copies of templates, by template; CreateObject takes from `building_`'s first.
    std::deque<KeptTrees> keptTrees_;  // a deque: `building_` stays valid as it grows
    KeptTrees* building_ = nullptr;
    std::vector<SceneObject*> roots_;
    std::vector<ObjectRef> destroyQueue_;
    std::vector<ComponentRef> componentDestroyQueue_;
    std::vector<ObjectRef> objectScratch_;
    std::vector<ComponentRef> componentScratch_;
    mutable std::vector<const SceneObject*> findStack_;  // FindObject's, kept
    bool listDirty_ = false;
    uint64_t nextOrder_ = 1;
    uint64_t listInsertions_ = 0;
    uint64_t layoutVersion_ = 0;
    uint64_t structureVersion_ = 0;
    int liveObjects_ = 0;
    int liveComponents_ = 0;
};

}  // namespace devour
