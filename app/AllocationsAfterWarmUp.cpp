/*
 * Measures a stretch of frames as the difference between two snapshots of the running count, one
 * at the first frame at or past the warm-up limit and one at Finish; -1 marks a snapshot not yet
 * taken.
 */
#include "app/AllocationsAfterWarmUp.h"

#include "app/AllocationCount.h"

namespace devour {

void AllocationsAfterWarmUp::BeforeFrame(double loopSeconds) {
    if (loopSeconds < kWarmUpSeconds) return;
    if (atWarmUp_ < 0) atWarmUp_ = HeapAllocations();
    ++frames_;
}

void AllocationsAfterWarmUp::Finish() {
    if (atFinish_ < 0) atFinish_ = HeapAllocations();
}

int64_t AllocationsAfterWarmUp::allocations() const {
    if (!warm()) return 0;
    return (atFinish_ >= 0 ? atFinish_ : HeapAllocations()) - atWarmUp_;
}

std::string AllocationsAfterWarmUp::Line() const {
    if (!warm()) return {};
    return "heap allocations after the first 10 s: " + std::to_string(allocations()) + " in " +
           std::to_string(frames_) + " frames";
}

}  // namespace devour
