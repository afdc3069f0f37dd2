/*
 * Runs coroutines as a list of entries, one per started routine, and supplies the memory for their
 * frames. Start runs a routine to its first wait; after that Step resumes it when its innermost
 * wait has ended. Stop, an uncaught exception or a normal end marks the entry stopped, and Compact
 * erases it once depth_ is back at 0, so no entry moves down while a routine is being resumed.
 */
#include "runtime/RoutineRunner.h"

#include <algorithm>
#include <cstddef>
#include <exception>

#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace devour {

namespace detail {

namespace {
// In front of each frame: the memory it came from (null: the heap), padded to keep the
// frame aligned as operator new aligns.
struct FrameHeader {
    alignas(std::max_align_t) ComponentMemory* memory;
};
}  // namespace

void* TakeRoutineFrame(std::size_t size) {
    Engine* engine = Engine::Current();
    ComponentMemory* memory = engine ? &engine->routines().frameMemory() : nullptr;
    const std::size_t whole = size + sizeof(FrameHeader);
    void* block = memory ? memory->Take(whole) : ::operator new(whole);
    auto* header = static_cast<FrameHeader*>(block);
    // The frame may be freed while another engine, or none, is current, so it remembers its own
    // source.
    header->memory = memory;
    return header + 1;
}

void GiveRoutineFrame(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    FrameHeader* header = static_cast<FrameHeader*>(frame) - 1;
    if (header->memory)
        header->memory->Give(header, size + sizeof(FrameHeader));
    else
        ::operator delete(header);
}

}  // namespace detail

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e.top) e.top.destroy();
}

RoutineHandle RoutineRunner::Start(ComponentRef owner, Routine routine) {
    Handle h = routine.Release();
    if (!h) return {};
    h.promise().clock = &clock_;
    Entry e;
    e.id = nextId_++;
    e.owner = owner;
    // Stays comparable after the component is gone, when owner.get() reads null, so StopAll and
    // CountFor still match.
    e.ownerKey = owner.get();
    e.top = h;
    entries_.push_back(e);
    const RoutineHandle handle{e.id};
    ++depth_;
    Resume(entries_.size() - 1, h);
    --depth_;
    if (depth_ == 0) Compact();
    return handle;
}

void RoutineRunner::Resume(size_t index, Handle h) {
    const uint32_t id = entries_[index].id;
    entries_[index].running = true;
    // h may be a nested routine: when it ends, its final suspension passes control to the waiting
    // parent inside this same call.
    h.resume();
    // The routine may have started others: the vector can have moved. Find ours again.
    for (size_t i = index; i < entries_.size(); ++i) {
        if (entries_[i].id != id) continue;
        Entry& e = entries_[i];
        e.running = false;
        // A nested routine's exception is rethrown in its parent, so only one that no level caught
        // gets here.
        if (e.top.promise().error) {
            try {
                std::rethrow_exception(e.top.promise().error);
            } catch (const std::exception& ex) {
                log_->Error(std::string("routine ended by an exception: ") + ex.what());
            } catch (...) {
                log_->Error("routine ended by an unknown exception");
            }
            e.stopped = true;
        }
        if (e.top.done()) e.stopped = true;
        // A routine that stopped itself was only marked, as running was still true; its frame is
        // destroyed here.
        if (e.stopped) Finish(e);
        return;
    }
}

void RoutineRunner::Finish(Entry& e) {
    e.stopped = true;
    // A frame still executing must not be destroyed. Destroying top also frees the routines it
    // waits on, through the promise destructor.
    if (!e.running && e.top) {
        e.top.destroy();
        e.top = {};
    }
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : entries_)
        if (e.id == handle.id && !e.stopped) Finish(e);
    if (depth_ == 0) Compact();
}

void RoutineRunner::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e.ownerKey == owner && !e.stopped) Finish(e);
    if (depth_ == 0) Compact();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

int RoutineRunner::CountFor(const Component* owner) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.ownerKey == owner && !e.stopped;
    }));
}

int RoutineRunner::count() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineRunner::Ready(const Routine::promise_type& p) const {
    // A wait begun in frame 7 can end in frame 8 at the earliest, whatever its time.
    if (clock_.frame <= p.waitFrame) return false;
    switch (p.wait) {
        case Routine::WaitKind::Frame:
            return true;
        case Routine::WaitKind::GameTime:
            return clock_.gameTime >= p.until;
        case Routine::WaitKind::RealTime:
            return clock_.realTime >= p.until;
        default:
            return false;
    }
}

void RoutineRunner::Step() {
    ++depth_;
    const size_t n = entries_.size();  // routines started during the step wait for next frame
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.stopped || !e.top) continue;
        if (!e.owner) {  // the owner was destroyed without stopping us
            Finish(e);
            continue;
        }
        // If A waits on B and B on C, only C's wait is tested and C resumed; A and B have the kind
        // Child, which Ready refuses.
        Handle inner = e.top;
        while (inner.promise().child) inner = inner.promise().child;
        if (!Ready(inner.promise())) continue;
        Resume(i, inner);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineRunner::Compact() {
    for (auto& e : entries_)
        if (e.stopped && e.top && !e.running) {
            e.top.destroy();
            e.top = {};
        }
    // Handles hold an id, not an index, so they still match when entries shift; an erased id reads
    // as not running.
    std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running; });
}

}  // namespace devour
