/*
 * Keeps each engine's map from event name to callback list and guards its typing, so that the
 * header's templates can cast a stored list back to its real type. On goes through TryAddListener
 * and Off through TryRemoveListener, and both then work on the slot they get back. Off ends with
 * OnListenerRemoved, which drops a name whose list is gone.
 */
#include "services/EventListener.h"

#include <cxxabi.h>

#include <cstdlib>

#include "runtime/Engine.h"

namespace devour {

namespace detail {
// The listed types get short names; std::string would otherwise demangle to its full template
// form. One of our own types demangles to, say, "devour::Vector3" and ends as "Vector3".
std::string ReadableTypeName(const std::type_info& type) {
    if (type == typeid(bool)) return "bool";
    if (type == typeid(int)) return "int";
    if (type == typeid(float)) return "float";
    if (type == typeid(double)) return "double";
    if (type == typeid(std::string)) return "string";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Copied before the free, as __cxa_demangle returns malloc'ed memory. If it fails, the raw
    // name serves and free gets null, which it accepts.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Our own types read best without their namespace.
    for (size_t at; (at = name.find("devour::")) != std::string::npos;) name.erase(at, 8);
    return name;
}
}  // namespace detail

// Each engine has its own map, made on first use and gone with the engine.
EventListener::EventMap& EventListener::eventMap() {
    return Engine::RequireCurrent("EventListener").slots().Get<EventMap>();
}

bool EventListener::HasEvent(std::string_view eventType) {
    return eventMap().contains(eventType);
}

EventListener::Slot& EventListener::TryAddListener(std::string_view eventType,
                                                   const ErasedCallBack& callBack) {
    EventMap& map = eventMap();
    auto it = map.find(eventType);
    if (it == map.end()) it = map.emplace(std::string(eventType), Slot{}).first;
    const Slot& slot = it->second;
    // Only a slot with a list has a fixed signature. An empty one, new or left by a null first
    // callback, accepts any, so a throw here leaves no fresh entry behind.
    if (slot.list && slot.signature != callBack.signature)
        throw EventListenerError("Try to add different delegate to " + std::string(eventType) +
                                 ", current delegate is " + slot.typeName() +
                                 ", and to add delegate is " + callBack.typeName());
    return it->second;
}

EventListener::Slot& EventListener::TryRemoveListener(std::string_view eventType,
                                                      const ErasedCallBack& callBack) {
    EventMap& map = eventMap();
    auto it = map.find(eventType);
    if (it == map.end())
        throw EventListenerError("Try to remove listener from " + std::string(eventType) +
                                 ", but no such event exists");
    const Slot& slot = it->second;
    if (!slot.list)
        throw EventListenerError("Try to remove listener from " + std::string(eventType) +
                                 ", but no listener exists");
    if (slot.signature != callBack.signature)
        throw EventListenerError("Try to remove listener from " + std::string(eventType) +
                                 ", current delegate " + slot.typeName() + ", remove delegate " +
                                 callBack.typeName());
    return it->second;
}

// Erases the entry only if Off has reset its list. A slot reference from TryRemoveListener must
// not be used after this call.
void EventListener::OnListenerRemoved(std::string_view eventType) {
    EventMap& map = eventMap();
    auto it = map.find(eventType);
    if (it != map.end() && !it->second.list) map.erase(it);
}

void EventListener::ThrowDifferentDelegate(std::string_view eventType) {
    throw EventListenerError("Error: " + std::string(eventType) + " has different delegate");
}

}  // namespace devour
