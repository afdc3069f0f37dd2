#include "app/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// The one counter of the process: allocations are a property of the process, not of an engine.
std::atomic<int64_t> allocations{0};
// Off while the automatic player or the window's driver runs (one loop thread counts).
std::atomic<bool> counted{true};

void* Allocate(std::size_t n) {
    if (counted.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace devour {
int64_t HeapAllocations() {
    return allocations.load(std::memory_order_relaxed);
}

void SetAllocationsCounted(bool on) {
    counted.store(on, std::memory_order_relaxed);
}

bool AllocationsCounted() {
    return counted.load(std::memory_order_relaxed);
}
}  // namespace devour

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
