#pragma once
// The game's event bus: callbacks subscribed by event name, all called at once, in the
// publisher's call, when something is published under that name.
//
//   EventListener::On(EventType::OnUpdateExp, *this, &GamePanel::OnUpdateExp);
//   EventListener::Dispatch(EventType::OnUpdateExp, false, false, enemyPosition);
//
// Typing is strict per name: the first subscription fixes the signature (number and exact
// types of the arguments), and a later On, Off or Dispatch with another signature raises
// EventListenerError. The map is left as it was by a failing call.
// Reentrancy: a dispatch calls the list stored when it began; listeners added or removed by a
// listener take effect from the next dispatch. A listener that throws stops the dispatch and
// the error reaches the publisher.
// Each engine has its own map: the calls reach the map of the engine the calling code runs in
// (Engine::Current), so a new engine starts with no subscriptions. Engine thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "services/EventCallBack.h"
#include "services/EventListenerError.h"

namespace devour {

class EventListener {
  public:
    template <class... Args>
    using EventCallBack = devour::EventCallBack<Args...>;

    template <class... Args>
    static void On(std::string_view eventType, const EventCallBack<Args...>& callBack);
    template <class T, class... Args>
    static void On(std::string_view eventType, T& target, void (T::*method)(Args...)) {
        On(eventType, EventCallBack<Args...>(target, method));
    }

    template <class... Args>
    static void Off(std::string_view eventType, const EventCallBack<Args...>& callBack);
    template <class T, class... Args>
    static void Off(std::string_view eventType, T& target, void (T::*method)(Args...)) {
        Off(eventType, EventCallBack<Args...>(target, method));
    }

    // Arguments are taken by their plain types: Dispatch("E", 1) publishes an int; name the
    // types (Dispatch<float>("E", 1)) to publish others.
    template <class... Args>
    static void Dispatch(std::string_view eventType, const Args&... args);

    // Whether the name has an entry (a subscription not yet fully removed).
    static bool HasEvent(std::string_view eventType);

  private:
    // A callback seen through its signature only.
    struct ErasedCallBack {
        std::type_index signature;
        std::string (*typeName)();
    };
    // One combined callback: an immutable list shared with running dispatches; null = empty.
    struct Slot {
        std::type_index signature = typeid(void);
        std::string (*typeName)() = nullptr;
        std::shared_ptr<const void> list;
    };
    using EventMap = std::map<std::string, Slot, std::less<>>;
    static EventMap& eventMap();

    static Slot& TryAddListener(std::string_view eventType, const ErasedCallBack& callBack);
    static Slot& TryRemoveListener(std::string_view eventType, const ErasedCallBack& callBack);
    static void OnListenerRemoved(std::string_view eventType);
    [[noreturn]] static void ThrowDifferentDelegate(std::string_view eventType);

    template <class... Args>
    static ErasedCallBack Erase() {
        return {typeid(EventCallBack<Args...>), &EventCallBack<Args...>::TypeName};
    }
    template <class... Args>
    using List = std::vector<EventCallBack<Args...>>;
};

template <class... Args>
void EventListener::On(std::string_view eventType, const EventCallBack<Args...>& callBack) {
    Slot& slot = TryAddListener(eventType, Erase<Args...>());
    if (!callBack) return;  // adding nothing leaves the stored callback as it is
    auto next = slot.list ? std::make_shared<List<Args...>>(
                                *std::static_pointer_cast<const List<Args...>>(slot.list))
                          : std::make_shared<List<Args...>>();
    next->push_back(callBack);
    slot.signature = typeid(EventCallBack<Args...>);
    slot.typeName = &EventCallBack<Args...>::TypeName;
    slot.list = std::move(next);
}

template <class... Args>
void EventListener::Off(std::string_view eventType, const EventCallBack<Args...>& callBack) {
    Slot& slot = TryRemoveListener(eventType, Erase<Args...>());
    const auto& current = *std::static_pointer_cast<const List<Args...>>(slot.list);
    for (size_t i = current.size(); i-- > 0;) {
        if (!(current[i] == callBack)) continue;
        auto next = std::make_shared<List<Args...>>(current);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        if (next->empty())
            slot.list.reset();
        else
            slot.list = std::move(next);
        break;
    }
    OnListenerRemoved(eventType);
}

template <class... Args>
void EventListener::Dispatch(std::string_view eventType, const Args&... args) {
    EventMap& map = eventMap();
    auto it = map.find(eventType);
    if (it == map.end()) return;
    if (!it->second.list || it->second.signature != typeid(EventCallBack<Args...>))
        ThrowDifferentDelegate(eventType);
    // Hold the list: listeners may replace the entry (or erase it) while we walk this one.
    const auto held = std::static_pointer_cast<const List<Args...>>(it->second.list);
    for (const auto& callBack : *held) callBack(args...);
}

}  // namespace devour
