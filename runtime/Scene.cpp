#include "runtime/Scene.h"

#include <algorithm>

#include "runtime/Engine.h"

namespace devour {

namespace detail {
void ThrowMissing(const char* what) {
    throw MissingObjectError(std::string("the ") + what +
                             " behind this reference was destroyed; test the reference first");
}
}  // namespace detail

ObjectRef::ObjectRef(SceneObject* object) {
    if (!object) return;
    slots_ = &object->scene().objects_;
    index_ = object->slot_;
    generation_ = object->scene().objects_[index_].generation;
}

ComponentRef::ComponentRef(Component* component) {
    if (!component || !component->object_) return;
    slots_ = &component->object_->scene().components_;
    index_ = component->slot_;
    generation_ = component->generation_;
}

Scene::Scene(Engine& engine) : engine_(&engine) {
    objects_.reserve(1024);
    components_.reserve(2048);
    spareObjects_.reserve(1024);
    holders_.reserve(16);
    freeObjects_.reserve(1024);
    freeComponents_.reserve(2048);
    findStack_.reserve(256);
    for (auto& list : stepLists_) list.reserve(2048);
    // A busy frame's destructions (a surge's meals, their effects) fit without growing.
    for (auto* queue : {&destroyQueue_, &objectScratch_}) queue->reserve(256);
    for (auto* queue : {&componentDestroyQueue_, &componentScratch_}) queue->reserve(256);
}

Scene::~Scene() {
    Clear();
}

SceneObject* Scene::ObjectAt(uint32_t index, uint32_t generation) const {
    if (index >= objects_.size()) return nullptr;
    const ObjectSlot& s = objects_[index];
    return s.generation == generation ? s.object.get() : nullptr;
}

Component* Scene::ComponentAt(uint32_t index, uint32_t generation) const {
    if (index >= components_.size()) return nullptr;
    const ComponentSlot& s = components_[index];
    return s.generation == generation ? s.component : nullptr;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    // A template's own kept objects first: the same place in the same tree needs the same
    // buffers (child and component lists, name) as last time.
    return CreateObjectFrom(
        std::move(name), parent,
        building_ && !building_->objects.empty() ? building_->objects : spareObjects_);
}

SceneObject& Scene::CreateObjectFrom(std::string name, SceneObject* parent,
                                     std::vector<std::unique_ptr<SceneObject>>& spares) {
    MarkStructureChanged();
    uint32_t slot;
    if (!freeObjects_.empty()) {
        slot = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        slot = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    if (!spares.empty()) {
        objects_[slot].object = std::move(spares.back());
        spares.pop_back();
        objects_[slot].object->Reuse(std::move(name));
    } else {
        objects_[slot].object = std::make_unique<SceneObject>(*this, std::move(name));
    }
    SceneObject& o = *objects_[slot].object;
    o.slot_ = slot;
    ++liveObjects_;
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&o);
        o.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&o);
    }
    return o;
}

SceneObject& Scene::Instantiate(const Template& t, SceneObject* parent, bool active) {
    // Build under a detached, inactive holder so no component wakes before the tree is whole.
    SceneObject& holder = CreateObjectFrom("(building)", nullptr, holders_);
    holder.activeSelf_ = false;
    holder.activeInHierarchy_ = false;
    KeptTrees* outer = building_;
    building_ = KeptFor(&t, false);
    if (building_ && building_->copies > 0) --building_->copies;
    SceneObject* built = nullptr;
    try {
        built = &t(*this, &holder);
    } catch (...) {
        building_ = outer;
        throw;
    }
    building_ = outer;
    SceneObject& root = *built;
    root.builtFrom_ = &t;
    if (!active) root.activeSelf_ = false;
    root.SetParent(parent, false);
    // The holder has no children left; free it at once so lookups never see it.
    FreeTree(holder, holders_);
    return root;
}

void Scene::Reserve(std::span<const Reservation> reservations) {
    // All copies alive at once, so the components' memory covers all of them together.
    std::vector<SceneObject*> copies;
    for (const Reservation& r : reservations) {
        if (!r.of || !*r.of) continue;
        // Copies already kept are taken by the first ones built, and all come back.
        if (KeptFor(r.of, true)->copies >= r.count) continue;
        for (int i = 0; i < r.count; ++i) {
            copies.push_back(&Instantiate(*r.of, nullptr, false));
            if (r.dress) r.dress(*copies.back());
        }
    }
    for (SceneObject* copy : copies) DestroyNow(*copy);
    // Room to take back twice as much (objects laid under a copy in play come back with it).
    for (const Reservation& r : reservations)
        if (KeptTrees* kept = r.of ? KeptFor(r.of, false) : nullptr)
            kept->objects.reserve(kept->objects.size() * 2);
}

Scene::KeptTrees* Scene::KeptFor(const void* key, bool add) {
    for (KeptTrees& k : keptTrees_)
        if (k.key == key) return &k;
    if (!add) return nullptr;
    keptTrees_.push_back(KeptTrees{.key = key, .copies = 0, .objects = {}});
    return &keptTrees_.back();
}

SceneObject* Scene::FindObject(std::string_view name) const {
    std::vector<const SceneObject*>& stack = findStack_;
    stack.assign(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (o->name_ == name) return const_cast<SceneObject*>(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

void Scene::RegisterComponent(Component& c) {
    kinds_.Prepare(c.typeId());
    uint32_t slot;
    if (!freeComponents_.empty()) {
        slot = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        slot = static_cast<uint32_t>(components_.size());
        components_.emplace_back();
    }
    components_[slot].component = &c;
    c.slot_ = slot;
    c.generation_ = components_[slot].generation;
    c.order_ = nextOrder_++;
    ++liveComponents_;
    ++layoutVersion_;  // it may be a rectangle others hang from
}

namespace {
std::vector<ListedComponent>::iterator Place(std::vector<ListedComponent>& list, uint64_t order) {
    return std::lower_bound(list.begin(), list.end(), order,
                            [](const ListedComponent& e, uint64_t o) { return e.order < o; });
}
}  // namespace

size_t Scene::After(StepList which, uint64_t order) const {
    const auto& list = stepLists_[static_cast<size_t>(which)];
    return static_cast<size_t>(
        std::upper_bound(list.begin(), list.end(), order,
                         [](uint64_t o, const ListedComponent& e) { return o < e.order; }) -
        list.begin());
}

void Scene::ListEnabled(Component& c) {
    MarkStructureChanged();
    const bool wanted[kStepListCount] = {
        true,
        !c.started_,
        !(c.idleSteps_ & Component::kNoPhysicsStep),
        !(c.idleSteps_ & Component::kNoFrameStep),
        !(c.idleSteps_ & Component::kNoAfterFrameStep),
    };
    for (size_t i = 0; i < kStepListCount; ++i) {
        if (!wanted[i]) continue;
        auto& list = stepLists_[i];
        const auto at = Place(list, c.order_);
        if (at != list.end() && at->order == c.order_) {
            at->component = &c;  // back in the place it left
        } else {
            list.insert(at, {&c, c.order_});
            ++listInsertions_;
        }
    }
}

void Scene::UnlistDisabled(const Component& c) {
    MarkStructureChanged();
    DropFromAllLists(c);
}

void Scene::DropFromAllLists(const Component& c) {
    for (size_t i = 0; i < kStepListCount; ++i) DropFromList(static_cast<StepList>(i), c);
}

void Scene::DropFromList(StepList which, const Component& c) {
    auto& list = stepLists_[static_cast<size_t>(which)];
    const auto at = Place(list, c.order_);
    if (at == list.end() || at->order != c.order_ || !at->component) return;
    at->component = nullptr;
    listDirty_ = true;
}

void Scene::RequestDestroy(SceneObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    MarkStructureChanged();
    destroyQueue_.push_back(ObjectRef(object));
}

void Scene::RequestDestroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    MarkStructureChanged();
    componentDestroyQueue_.push_back(ComponentRef(&component));
    component.object().MarkLayoutChanged();  // lookups stop finding it now: a rectangle may go
}

void Scene::FlushDestroyed() {
    // Destruction callbacks may queue more; loop until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        componentScratch_.swap(componentDestroyQueue_);
        for (const ComponentRef& r : componentScratch_) {
            Component* c = r.get();
            if (!c) continue;
            SceneObject& owner = c->object();
            for (size_t i = 0; i < owner.components_.size(); ++i)
                if (owner.components_[i].get() == c) {
                    DestroyComponentNow(owner, i);
                    break;
                }
        }
        componentScratch_.clear();
        objectScratch_.swap(destroyQueue_);
        for (const ObjectRef& r : objectScratch_)
            if (SceneObject* o = r.get()) DestroyNow(*o);
        objectScratch_.clear();
    }
    if (listDirty_) {
        for (auto& list : stepLists_)
            std::erase_if(list, [](ListedComponent e) { return e.component == nullptr; });
        listDirty_ = false;
    }
}

void Scene::DestroyComponentNow(SceneObject& owner, size_t index) {
    Component& c = *owner.components_[index];
    MarkStructureChanged();
    Engine::CurrentScope scope(*engine_);  // its last steps and destructor run in its engine
    c.Deactivate();
    if (c.created_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroyed();
    }
    c.destroyed_ = true;
    // Its disabled step may have enabled it again: no list may keep it once it is freed.
    DropFromAllLists(c);
    engine_->ForgetComponent(c);
    ComponentSlot& slot = components_[c.slot_];
    slot.component = nullptr;
    ++slot.generation;
    freeComponents_.push_back(c.slot_);
    --liveComponents_;
    // Find it again: OnDestroyed may have added components to the owner.
    for (size_t i = 0; i < owner.components_.size(); ++i)
        if (owner.components_[i].get() == &c) {
            owner.components_.erase(owner.components_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

void Scene::DestroyNow(SceneObject& object) {
    // Leave the tree first: disabled steps run while everything is still in place.
    if (object.activeInHierarchy_) object.PropagateActivity(false);
    FreeTree(object, SparesFor(object));
}

std::vector<std::unique_ptr<SceneObject>>& Scene::SparesFor(const SceneObject& root) {
    KeptTrees* kept = root.builtFrom_ ? KeptFor(root.builtFrom_, false) : nullptr;
    if (!kept) return spareObjects_;
    ++kept->copies;
    return kept->objects;
}

void Scene::FreeTree(SceneObject& object, std::vector<std::unique_ptr<SceneObject>>& spares) {
    MarkStructureChanged();
    // Children last to first, then the object: taken back from the end, the objects come in
    // the order a template creates them.
    // A copy of another template laid under this one (a model's trail) goes back to its own.
    while (!object.children_.empty()) {
        SceneObject& child = *object.children_.back();
        FreeTree(child, child.builtFrom_ ? SparesFor(child) : spares);
    }
    while (!object.components_.empty()) DestroyComponentNow(object, object.components_.size() - 1);
    if (object.parent_)
        object.parent_->RemoveChild(&object);
    else
        std::erase(roots_, &object);
    object.parent_ = nullptr;
    const uint32_t slot = object.slot_;
    ++objects_[slot].generation;
    freeObjects_.push_back(slot);
    --liveObjects_;
    // `object` is no longer in the scene after this line; its memory waits for CreateObject.
    spares.push_back(std::move(objects_[slot].object));
}

void Scene::Clear() {
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    while (!roots_.empty()) DestroyNow(*roots_.back());
    FlushDestroyed();
}

}  // namespace devour
