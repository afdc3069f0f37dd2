#pragma once
// Counts the program's heap allocations: linking this in replaces the global operator new with
// one that counts (malloc underneath). The app reports the count after its warm-up; the steady
// match test fails on any. Only programs that link devour_app_allocations count.
#include <cstdint>

namespace devour {

// operator new calls so far, in this process.
int64_t HeapAllocations();

}  // namespace devour
