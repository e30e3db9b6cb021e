#pragma once

// Heap allocations made by the running benchmark binary: linking this counter replaces the global
// operator new (every form) with one that counts, then allocates with malloc.

#include <cstddef>
#include <cstdint>

namespace benchkit {

uint64_t allocationCount();

// The tracer: while recording, each allocation keeps the return addresses of its call stack (the
// first few allocations of a recording only; memory for them is set aside beforehand, so tracing
// itself allocates nothing). `printAllocationTraces` writes the kept stacks to stderr, as
// "module(+offset)" lines for addr2line, and `clearAllocationTraces` forgets them.
void recordAllocationTraces(bool on);
size_t allocationTraceCount();
void printAllocationTraces(const char* title);
void clearAllocationTraces();

// Allocations made while `fn` runs.
template <typename Fn>
uint64_t allocationsDuring(Fn&& fn) {
    const uint64_t start = allocationCount();
    fn();
    return allocationCount() - start;
}

}  // namespace benchkit
