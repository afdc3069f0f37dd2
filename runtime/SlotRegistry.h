#pragma once
// Per-engine values keyed by type: the home of state that game code reaches through a static
// name (a manager's single instance, a static facility's table or binding), so that every
// engine has its own and a new engine starts clean.
//
//   struct Counter { int count = 0; };
//   ++engine.slots().Get<Counter>().count;           // made (value-initialised) on first use
//   engine.slots().Get<GameManager*>() = this;       // a single instance is a pointer slot
//   if (auto* c = engine.slots().Find<Counter>()) ...  // null until something made it
//
// Values live until the registry is destroyed, newest first; references stay valid until then
// (each value has its own allocation, so adding values never moves the old ones). Lookups walk a
// short list and allocate nothing. Not thread-safe: a registry belongs to its engine's thread.
// It knows nothing of the game: the types are the game's own.
#include <memory>
#include <vector>

#include "runtime/TypeKey.h"

namespace devour {

class SlotRegistry {
  public:
    SlotRegistry() = default;
    ~SlotRegistry() {
        while (!entries_.empty()) entries_.pop_back();  // newest first
    }
    SlotRegistry(const SlotRegistry&) = delete;
    SlotRegistry& operator=(const SlotRegistry&) = delete;

    // The value of type T, value-initialised on first use.
    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        T* made = new T();  // a type with a private constructor befriends SlotRegistry
        entries_.push_back(
            {TypeKeyOf<T>(), Owned(made, [](void* p) { delete static_cast<T*>(p); })});
        return *made;
    }
    // Empties the pointer slot T* if it still holds `instance` (a single instance leaving).
    template <class T>
    void Release(const T* instance) {
        if (T** slot = Find<T*>(); slot && *slot == instance) *slot = nullptr;
    }
    // The value of type T, or null when nothing has made it yet.
    template <class T>
    T* Find() const {
        for (const Entry& e : entries_)
            if (e.type == TypeKeyOf<T>()) return static_cast<T*>(e.value.get());
        return nullptr;
    }

  private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        TypeKey type;
        Owned value;
    };
    std::vector<Entry> entries_;
};

}  // namespace devour
