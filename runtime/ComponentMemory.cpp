#include "runtime/ComponentMemory.h"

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

void ComponentRelease::operator()(Component* component) const noexcept {
    if (!component) return;
    // The block starts at the most derived object, which need not be where its Component is.
    void* block = dynamic_cast<void*>(component);
    const std::size_t size = component->blockSize_;
    component->~Component();
    memory->Give(block, size);
}

}  // namespace devour
