#pragma once

// Heap allocations made by the running benchmark binary: linking this counter replaces the global
// operator new (every form) with one that counts, then allocates with malloc.

#include <cstdint>

namespace benchkit {

uint64_t allocationCount();

// Allocations made while `fn` runs.
template <typename Fn>
uint64_t allocationsDuring(Fn&& fn) {
    const uint64_t start = allocationCount();
    fn();
    return allocationCount() - start;
}

}  // namespace benchkit
