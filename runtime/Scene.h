#pragma once
// Storage of every scene object and component, and the one place where they end.
//
// Objects and components live in slots (index + generation, see Ref.h). Destroy requests are
// queued and carried out by FlushDestroyed at a fixed point of the frame, so no loop over
// objects or components ever sees a freed element. Components are also listed in creation
// order for the engine's per-frame passes; the list is walked by index and only compacted in
// FlushDestroyed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/SceneObject.h"

namespace devour {

class Engine;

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

    // Per-frame passes of the engine walk this list by index; entries may be null (removed).
    const std::vector<Component*>& componentList() const { return componentList_; }

    SceneObject* ObjectAt(uint32_t index, uint32_t generation) const;
    Component* ComponentAt(uint32_t index, uint32_t generation) const;

private:
    friend class SceneObject;
    friend class ObjectRef;
    friend class ComponentRef;
    struct ObjectSlot {
        std::unique_ptr<SceneObject> object;
        uint32_t generation = 1;
    };
    struct ComponentSlot {
        Component* component = nullptr;  // owned by its SceneObject
        uint32_t generation = 1;
    };
    void RegisterComponent(Component& c);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(SceneObject& owner, size_t index);
    void FreeTree(SceneObject& object);

    Engine* engine_;
    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> freeComponents_;
    std::vector<Component*> componentList_;
    std::vector<SceneObject*> roots_;
    std::vector<ObjectRef> destroyQueue_;
    std::vector<ComponentRef> componentDestroyQueue_;
    std::vector<ObjectRef> objectScratch_;
    std::vector<ComponentRef> componentScratch_;
    bool listDirty_ = false;
    int liveObjects_ = 0;
    int liveComponents_ = 0;
};

}  // namespace devour
