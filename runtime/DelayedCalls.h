#pragma once
// Named delayed calls of components, in game time (frozen while the time scale is 0).
// The name is how a call is cancelled and recognised; names are up to 47 bytes.
// Calls due in the same frame run in due-time order, ties in scheduling order. A call scheduled
// while the calls run waits at least until the next frame. Calls of a destroyed owner are dropped.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/Ref.h"

namespace devour {

class Log;

class DelayedCalls {
  public:
    explicit DelayedCalls(Log& log) : log_(&log) { calls_.reserve(128); }

    void Schedule(ComponentRef owner, std::string_view name, double dueTime, float interval,
                  std::function<void()> call);
    void Cancel(const Component* owner, std::string_view name);
    void CancelAll(const Component* owner);
    bool IsPending(const Component* owner, std::string_view name) const;
    bool IsPending(const Component* owner) const;
    int count() const;
    // Runs every call due at or before `now`.
    void Run(double now, uint64_t frame);

  private:
    struct Name {
        std::array<char, 48> text{};
        uint8_t size = 0;
        std::string_view view() const { return {text.data(), size}; }
    };
    struct Call {
        ComponentRef owner;
        const Component* ownerKey = nullptr;  // identity only
        Name name;
        double due = 0;
        float interval = 0;
        uint64_t order = 0;
        uint64_t frameScheduled = 0;
        bool cancelled = false;
        std::function<void()> fn;
    };
    static Name MakeName(std::string_view s);

    Log* log_;
    std::vector<Call> calls_;
    std::vector<size_t> dueScratch_;
    uint64_t nextOrder_ = 0;
    uint64_t currentFrame_ = 0;
    bool running_ = false;
};

}  // namespace devour
