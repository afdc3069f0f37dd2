/*
 * Moves a component through creation, activation and deactivation, and passes its delayed calls
 * and routines to the engine's services under its own identity. enabledSelf_ holds what was asked
 * for, while enabledEffective_ also takes the object's state into account and decides whether
 * routines may start. Each step checks its flags on entry, so repeated calls do nothing more.
 */
#include "runtime/Component.h"

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

#include <atomic>

namespace devour {

// Counting before returning makes the first id 1, which leaves 0 to mean no class. The atomic
// gives threads distinct ids.
ComponentTypeId detail::NewComponentTypeId() {
    static std::atomic<ComponentTypeId> last{0};
    return ++last;
}

Transform& Component::transform() const {
    return object_->transform();
}

Engine& Component::engine() const {
    return object_->engine();
}

// Lifecycle steps run in their own engine, also when called from outside its frame.
void Component::Create() {
    if (destroyed_ || created_) return;
    Engine::CurrentScope scope(engine());
    // Set before the hook, so a nested call made from OnCreated stops at the check above.
    created_ = true;
    OnCreated();
}

void Component::Activate() {
    if (destroyed_) return;
    Engine::CurrentScope scope(engine());
    // OnCreated must come before OnEnabled. The conditions are read afterwards because that hook
    // may itself disable, deactivate or destroy the component.
    Create();
    if (enabledSelf_ && !enabledEffective_ && object_->activeInHierarchy() && !destroyed_) {
        enabledEffective_ = true;
        object_->scene().ListEnabled(*this);
        OnEnabled();
    }
}

void Component::Deactivate() {
    if (!enabledEffective_) return;
    // Cleared before the hooks, so OnDisabled cannot start a new routine and a nested Deactivate
    // returns at once.
    enabledEffective_ = false;
    object_->scene().UnlistDisabled(*this);
    Engine::CurrentScope scope(engine());
    StopAllRoutines();  // routines do not outlive their owner's activity
    OnDisabled();
}

void Component::SetEnabled(bool enabled) {
    if (enabledSelf_ == enabled) return;
    enabledSelf_ = enabled;
    // Under an inactive object only the wish is recorded; Activate reads it later.
    if (!object_->activeInHierarchy()) return;
    if (enabled)
        Activate();
    else
        Deactivate();
}

void Component::Destroy() {
    object_->scene().RequestDestroy(*this);
}

void Component::Invoke(std::string_view name, float delaySeconds, std::function<void()> call) {
    Engine& e = engine();
    // The due time is absolute: at time 10 a delay of 2.5 gives 12.5. The interval of 0 makes it
    // run once.
    e.delayedCalls().Schedule(ComponentRef(this), name, e.time().time + delaySeconds, 0,
                              std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float intervalSeconds,
                                std::function<void()> call) {
    Engine& e = engine();
    e.delayedCalls().Schedule(ComponentRef(this), name, e.time().time + delaySeconds,
                              intervalSeconds, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    engine().delayedCalls().Cancel(this, name);
}

void Component::CancelInvoke() {
    engine().delayedCalls().CancelAll(this);
}

bool Component::IsInvoking(std::string_view name) const {
    return engine().delayedCalls().IsPending(this, name);
}

bool Component::IsInvoking() const {
    return engine().delayedCalls().IsPending(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!enabledEffective_) {  // an inactive component cannot run routines
        engine().log().Warning("routine not started: component on \"" + object_->name() +
                               "\" is inactive");
        return {};
    }
    return engine().routines().Start(ComponentRef(this), std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    engine().routines().StopAll(this);
}

}  // namespace devour
