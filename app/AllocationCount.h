#pragma once
// Counts the program's heap allocations: linking this in replaces the global operator new with
// one that counts (malloc underneath). The app reports the count after its warm-up; the steady
// match tests fail on any. Only programs that link devour_app_allocations count.
#include <cstdint>

namespace devour {

// operator new calls so far, in this process (those made while counting was off left out).
int64_t HeapAllocations();

// Whether allocations count (they do until switched off): the automatic player and the
// window's driver calls are not the game, and run with counting off. For one loop thread.
void SetAllocationsCounted(bool counted);
bool AllocationsCounted();

}  // namespace devour
