#include "runtime/SceneObject.h"

#include <algorithm>

#include "runtime/Scene.h"

namespace devour {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene),
      engine_(&scene.engine()),
      kinds_(&scene.componentKinds()),
      memory_(&scene.componentMemory()),
      name_(std::move(name)) {
    // Room for a few children and components, so a reused object rarely has to grow its lists.
    children_.reserve(kListRoom);
    components_.reserve(kListRoom);
}

void SceneObject::Reuse(std::string name) {
    name_ = std::move(name);
    builtFrom_ = nullptr;
    tag_ = "Untagged";
    activeSelf_ = true;
    activeInHierarchy_ = true;
    destroyPending_ = false;
    layoutMarks_ = kLayoutSelf;
    parent_ = nullptr;
    children_.clear();  // kept capacity: the point of reusing
    components_.clear();
    transform_ = Transform(*this);
}

// A name is part of what a search of the tree finds.
void SceneObject::SetName(std::string name) {
    name_ = std::move(name);
    scene_->MarkStructureChanged();
}

// Every ancestor is marked, not only up to the first marked one: the UI pass leaves the marks
// of hidden subtrees standing while it clears their parents'.
void SceneObject::MarkLayoutChanged(bool sizesToo) {
    layoutMarks_ |= kLayoutSelf;
    for (SceneObject* p = parent_; p; p = p->parent_) p->layoutMarks_ |= kLayoutBelow;
    if (sizesToo) scene_->MarkLayoutChanged();
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->MarkStructureChanged();
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool effective = parentActive && active;
    if (effective != activeInHierarchy_) PropagateActivity(effective);
}

void SceneObject::CreateComponents() {
    // Walked by index: a created step may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->Create();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->CreateComponents();
}

void SceneObject::PropagateActivity(bool active) {
    activeInHierarchy_ = active;
    scene_->MarkStructureChanged();
    // Components and children may be added or deactivated by the callbacks: walk by index and
    // re-check the state at every step.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy_ != active) return;  // a callback flipped us back
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (active)
            c.Activate();
        else
            c.Deactivate();
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (activeInHierarchy_ != active) return;
        SceneObject* child = children_[i];
        if (child->activeSelf_ && child->activeInHierarchy_ != active)
            child->PropagateActivity(active);
    }
}

void SceneObject::Attach(OwnedComponent component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    scene_->MarkStructureChanged();
    scene_->RegisterComponent(c);
    if (activeInHierarchy_) c.Activate();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    const Vector3 worldPos = transform_.position();
    const float worldRot = transform_.rotation();
    const Vector3 worldScale = transform_.lossyScale();
    if (parent_)
        parent_->RemoveChild(this);
    else
        std::erase(scene_->roots_, this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->roots_.push_back(this);
    transform_.Invalidate();
    scene_->MarkStructureChanged();
    MarkLayoutChanged();  // a UI subtree may have come under another rectangle
    if (keepWorldPosition) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->transform_.lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.SetLocalScale(
            {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    const bool effective = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    if (effective != activeInHierarchy_) PropagateActivity(effective);
}

void SceneObject::RemoveChild(SceneObject* child) {
    std::erase(children_, child);
    scene_->MarkStructureChanged();
}

int SceneObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    std::erase(list, this);
    scene_->MarkStructureChanged();
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : node->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node == this ? nullptr : const_cast<SceneObject*>(node);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void SceneObject::Destroy() {
    scene_->RequestDestroy(*this);
}

}  // namespace devour
