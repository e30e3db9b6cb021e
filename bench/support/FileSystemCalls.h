#pragma once

// File-system look-ups made by the running benchmark binary: linking this counter puts counting
// wrappers in front of the C library's access, faccessat, stat, lstat and fstatat.

#include <cstdint>

namespace benchkit {

uint64_t fileSystemCalls();

}  // namespace benchkit
