/*
 * Counts file lookups by defining five C library functions under their own names: each adds one to
 * a shared atomic count, then hands its arguments to the real function and returns its result. The
 * count comes before the call, so lookups of absent files count too.
 */
#include "FileSystemCalls.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<uint64_t> calls{0};

template <typename Fn>
Fn next(const char* name) {
    // RTLD_NEXT searches after this object; a search from the start could find the wrapper itself,
    // which would then call itself without end.
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace benchkit {

uint64_t fileSystemCalls() {
    return calls.load(std::memory_order_relaxed);
}

}  // namespace benchkit

extern "C" {

int access(const char* path, int mode) noexcept {
    // Looked up on the first call and kept for later ones.
    static auto real = next<int (*)(const char*, int)>("access");
    calls.fetch_add(1, std::memory_order_relaxed);
    return real(path, mode);
}

int faccessat(int dir, const char* path, int mode, int flags) noexcept {
    static auto real = next<int (*)(int, const char*, int, int)>("faccessat");
    calls.fetch_add(1, std::memory_order_relaxed);
    return real(dir, path, mode, flags);
}

int stat(const char* path, struct stat* out) noexcept {
    static auto real = next<int (*)(const char*, struct stat*)>("stat");
    calls.fetch_add(1, std::memory_order_relaxed);
    return real(path, out);
}

int lstat(const char* path, struct stat* out) noexcept {
    static auto real = next<int (*)(const char*, struct stat*)>("lstat");
    calls.fetch_add(1, std::memory_order_relaxed);
    return real(path, out);
}

int fstatat(int dir, const char* path, struct stat* out, int flags) noexcept {
    static auto real = next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    calls.fetch_add(1, std::memory_order_relaxed);
    return real(dir, path, out, flags);
}

}  // extern "C"
