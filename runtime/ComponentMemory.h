#pragma once
// Memory for components, kept by size and handed out again: a component freed during a match
// leaves its block to the next component of about the same size, so spawning in steady play
// takes nothing from the heap. One per scene; SceneObject::AddComponent takes from it and
// ComponentRelease (the owner's deleter) gives back. The routine runner keeps its coroutine
// frames in one of its own.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace devour {

class Component;

class ComponentMemory {
  public:
    ComponentMemory() {
        // Room to keep blocks by the hundred before a list itself has to grow.
        for (auto& blocks : spare_) blocks.reserve(256);
    }
    // Blocks up to this size are kept, larger ones freed.
    static constexpr std::size_t kLargest = 4096;
    ~ComponentMemory();
    ComponentMemory(const ComponentMemory&) = delete;
    ComponentMemory& operator=(const ComponentMemory&) = delete;

    // A block of at least `size` bytes, aligned as operator new aligns.
    void* Take(std::size_t size);
    // Returns a block taken with the same `size`.
    void Give(void* block, std::size_t size);
    // Keeps `count` blocks ready in every size class up to `upTo` bytes, for memory whose
    // sizes are not known in advance (coroutine frames).
    void Keep(std::size_t upTo, int count);

  private:
    // Sizes in 16-byte steps up to 1 KiB, then 256-byte steps up to kLargest (trails and
    // coroutine frames run to a few KiB).
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kSmall = 1024;
    static constexpr std::size_t kLargeStep = 256;
    static constexpr std::size_t kClasses = kSmall / kStep + (kLargest - kSmall) / kLargeStep;
    static std::size_t ClassOf(std::size_t size) {
        if (size <= kSmall) return size == 0 ? 0 : (size - 1) / kStep;
        return kSmall / kStep + (size - kSmall - 1) / kLargeStep;
    }
    static std::size_t BlockSize(std::size_t c) {
        if (c < kSmall / kStep) return (c + 1) * kStep;
        return kSmall + (c - kSmall / kStep + 1) * kLargeStep;
    }

    std::array<std::vector<void*>, kClasses> spare_;
};

// Ends a component made in a ComponentMemory block and gives the block back.
struct ComponentRelease {
    ComponentMemory* memory = nullptr;
    void operator()(Component* component) const noexcept;
};
using OwnedComponent = std::unique_ptr<Component, ComponentRelease>;

}  // namespace devour
