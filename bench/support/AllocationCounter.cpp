/*
 * Puts a count on each global operator new, then takes the memory from malloc or aligned_alloc, so
 * every form of delete can be a plain free. The count only grows; a caller reads it before and
 * after a stretch of code and subtracts. For call stacks, the order is clear, record on, run the
 * code, record off, print. Turning recording on does not empty the slots: without a clear, new
 * stacks go in after the old ones.
 */
#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> allocations{0};

constexpr int kTraces = 8, kDepth = 24;
struct Trace {
    void* frames[kDepth];
    int depth;
    std::size_t size;
};
Trace traces[kTraces];
// Goes on counting past the last slot: after 11 traced allocations it holds 11, and the printout
// gives 11 in its title with 8 stacks below.
std::atomic<int> traceCount{0};
std::atomic<bool> recording{false};
// Set while this thread takes a stack, so an allocation made inside backtrace() is counted but not
// traced, which would otherwise recurse.
thread_local bool inTrace = false;

void trace(std::size_t size) {
    if (!recording.load(std::memory_order_relaxed) || inTrace) return;
    const int slot = traceCount.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kTraces) return;
    inTrace = true;
    traces[slot].depth = backtrace(traces[slot].frames, kDepth);
    traces[slot].size = size;
    inTrace = false;
}

void* counted(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    trace(size);
    // malloc(0) may return null, which countedOrThrow would take for a failure; one byte avoids
    // that.
    return std::malloc(size ? size : 1);
}

void* countedOrThrow(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}

void* countedAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    trace(size);
    const auto a = static_cast<std::size_t>(alignment);
    // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
    // 128.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}

}  // namespace

namespace benchkit {

uint64_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

void recordAllocationTraces(bool on) {
    if (on && !recording.load()) {
        // backtrace() loads its unwinder on first use, which allocates: do it before recording.
        void* warm[2];
        inTrace = true;
        backtrace(warm, 2);
        inTrace = false;
    }
    recording.store(on);
}

size_t allocationTraceCount() {
    return static_cast<size_t>(traceCount.load());
}

void printAllocationTraces(const char* title) {
    // Recording pauses while the slots are read, and the state found here is put back at the end.
    const bool was = recording.exchange(false);
    const int n = std::min(traceCount.load(), kTraces);
    std::fprintf(stderr, "== allocations traced in %s: %d\n", title, traceCount.load());
    for (int i = 0; i < n; ++i) {
        std::fprintf(stderr, "-- allocation of %zu bytes\n", traces[i].size);
        // The stack goes straight to the descriptor, past stdio, so the heading is flushed first
        // to stay above it.
        std::fflush(stderr);
        backtrace_symbols_fd(traces[i].frames, traces[i].depth, STDERR_FILENO);
    }
    recording.store(was);
}

void clearAllocationTraces() {
    traceCount.store(0);
}

}  // namespace benchkit

void* operator new(std::size_t size) {
    return countedOrThrow(size);
}
void* operator new[](std::size_t size) {
    return countedOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = countedAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = countedAligned(size, alignment)) return p;
    throw std::bad_alloc();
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
