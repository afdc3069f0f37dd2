/*
 * Recycles memory blocks through one free list per size class, going to the heap only when a list
 * is empty or the size is too large. Blocks in use are not tracked, so a caller must give back the
 * same size it took.
 */
#include "runtime/ComponentMemory.h"

#include <algorithm>
#include <new>

#include "runtime/Component.h"

namespace devour {

ComponentMemory::~ComponentMemory() {
    for (auto& blocks : spare_)
        for (void* b : blocks) ::operator delete(b);
}

void* ComponentMemory::Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    std::vector<void*>& blocks = spare_[c];
    // Allocates the full class size, so the block later fits any request of its class: 100 bytes
    // falls in class 6 and gets 112.
    if (blocks.empty()) return ::operator new(BlockSize(c));
    void* b = blocks.back();
    blocks.pop_back();
    return b;
}

void ComponentMemory::Give(void* block, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    spare_[c].push_back(block);
}

void ComponentMemory::Keep(std::size_t upTo, int count) {
    const std::size_t last = std::min(ClassOf(upTo), kClasses - 1);
    for (std::size_t c = 0; c <= last; ++c)
        for (int i = static_cast<int>(spare_[c].size()); i < count; ++i)
            spare_[c].push_back(::operator new(BlockSize(c)));
}

void ComponentRelease::operator()(Component* component) const noexcept {
    if (!component) return;
    // The block starts at the most derived object, which need not be where its Component is.
    void* block = dynamic_cast<void*>(component);
    // Read before the destructor runs, since the component's fields end with it.
    const std::size_t size = component->blockSize_;
    component->~Component();
    memory->Give(block, size);
}

}  // namespace devour
