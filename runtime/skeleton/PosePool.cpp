/*
 * Recycles buffer sets for the capacity of their vectors: Give empties a set but keeps its
 * storage, and Take hands out the tightest fit. Reserve adds ready-made sets to the same list.
 */
#include "runtime/skeleton/PosePool.h"

#include <cstdint>

namespace devour {

namespace {

bool Holds(const PosePool::Buffers& b, size_t bones, size_t slots) {
    return b.boneLocal.capacity() >= bones && b.boneWorld.capacity() >= bones &&
           b.slotDisplay.capacity() >= slots && b.slotColor.capacity() >= slots &&
           b.slotTint.capacity() >= slots;
}

}  // namespace

PosePool::Buffers PosePool::Take(size_t bones, size_t slots) {
    if (kept_.empty()) return {};
    // The smallest that holds, so the few large sets stay for the large models.
    size_t pick = kept_.size() - 1;
    // While no set holds the request, pick stays on the last one, whose vectors then have to grow
    // in use.
    size_t best = SIZE_MAX;
    for (size_t i = kept_.size(); i-- > 0;) {
        const Buffers& b = kept_[i];
        const size_t room = b.boneLocal.capacity() + b.slotColor.capacity();
        if (room < best && Holds(b, bones, slots)) {
            pick = i;
            best = room;
            // No set that holds the request can have less room than an exact match, so the search
            // ends.
            if (b.boneLocal.capacity() == bones && b.slotColor.capacity() == slots) break;
        }
    }
    Buffers taken = std::move(kept_[pick]);
    // The last set fills the gap, which avoids shifting the others; the list keeps no particular
    // order.
    kept_[pick] = std::move(kept_.back());
    kept_.pop_back();
    return taken;
}

void PosePool::Give(Buffers&& buffers) {
    if (kept_.size() >= kKeep) return;
    buffers.boneLocal.clear();
    buffers.boneWorld.clear();
    buffers.slotDisplay.clear();
    buffers.slotColor.clear();
    buffers.slotTint.clear();
    buffers.drawn.clear();
    buffers.listeners.clear();
    kept_.push_back(std::move(buffers));
}

void PosePool::Reserve(size_t bones, size_t slots, size_t count) {
    size_t ready = 0;
    for (const Buffers& b : kept_) ready += Holds(b, bones, slots) ? 1 : 0;
    // Sets already large enough count towards the total: with 3 of them and a count of 8, five are
    // made, unless kKeep is reached first.
    for (; ready < count && kept_.size() < kKeep; ++ready) {
        Buffers b;
        b.boneLocal.reserve(bones);
        b.boneWorld.reserve(bones);
        b.slotDisplay.reserve(slots);
        b.slotColor.reserve(slots);
        b.slotTint.reserve(slots);
        b.drawn.reserve(SkeletonAnimation::kKeptDraws);
        b.listeners.reserve(SkeletonAnimation::kKeptListeners);
        kept_.push_back(std::move(b));
    }
}

}  // namespace devour
