#pragma once
// Owns and steps every timed routine of the engine (see Routine.h).
#include <vector>

#include "runtime/ComponentMemory.h"
#include "runtime/Ref.h"
#include "runtime/Routine.h"

namespace devour {

class Log;

class RoutineRunner {
  public:
    explicit RoutineRunner(Log& log) : log_(&log) { entries_.reserve(64); }
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineClock& clock() { return clock_; }
    RoutineHandle Start(ComponentRef owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int CountFor(const Component* owner) const;
    int count() const;
    // Resumes every routine whose wait has ended; called once per frame.
    void Step();
    // Blocks for the routines' coroutine frames (Routine.h), kept by size once freed.
    ComponentMemory& frameMemory() { return frames_; }

  private:
    using Handle = std::coroutine_handle<Routine::promise_type>;
    struct Entry {
        uint32_t id = 0;
        ComponentRef owner;
        const Component* ownerKey = nullptr;  // identity only, never dereferenced
        Handle top;
        bool running = false;
        bool stopped = false;
    };
    bool Ready(const Routine::promise_type& p) const;
    void Resume(size_t index, Handle h);
    void Finish(Entry& e);
    void Compact();

    // First member: the frames it owns are destroyed before it.
    ComponentMemory frames_;
    Log* log_;
    RoutineClock clock_;
    std::vector<Entry> entries_;
    uint32_t nextId_ = 1;
    int depth_ = 0;  // > 0 while stepping: removal waits for Compact
};

}  // namespace devour
