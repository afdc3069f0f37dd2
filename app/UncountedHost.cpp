/*
 * Wraps each overridden host call in a guard that stops allocation counting, then forwards the
 * arguments unchanged to SimulatedHost.
 */
#include "app/UncountedHost.h"

#include "app/AllocationCount.h"

namespace devour {

namespace {
// Counting is off for the call's length, and as before again however it returns (the bot's
// step, itself not counted, calls the host too).
struct NotCounted {
    // Initialised before the constructor's body runs, so it holds the caller's setting. With
    // nested guards the inner one restores false and the outer one the first value.
    bool was = AllocationsCounted();
    NotCounted() { SetAllocationsCounted(false); }
    ~NotCounted() { SetAllocationsCounted(was); }
    // A copy would restore the setting a second time, at the wrong moment.
    NotCounted(const NotCounted&) = delete;
    NotCounted& operator=(const NotCounted&) = delete;
};
}  // namespace

HostResult UncountedHost::CurrentActivity() {
    // The guard must be a named local: it then lasts until the base call has returned, while a
    // temporary would end on this line.
    const NotCounted host;
    return SimulatedHost::CurrentActivity();
}

HostResult UncountedHost::FindClass(std::string_view className) {
    const NotCounted host;
    return SimulatedHost::FindClass(className);
}

HostResult UncountedHost::StaticIntField(std::string_view className, std::string_view field) {
    const NotCounted host;
    return SimulatedHost::StaticIntField(className, field);
}

HostResult UncountedHost::CallStatic(std::string_view className, std::string_view method,
                                     std::span<const HostValue> args) {
    const NotCounted host;
    return SimulatedHost::CallStatic(className, method, args);
}

HostResult UncountedHost::CallObject(HostObject target, std::string_view method,
                                     std::span<const HostValue> args) {
    const NotCounted host;
    return SimulatedHost::CallObject(target, method, args);
}

void UncountedHost::Update(Engine& engine) {
    const NotCounted host;
    SimulatedHost::Update(engine);
}

}  // namespace devour
