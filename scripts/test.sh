#!/usr/bin/env bash
# Sets up, builds the test suite with AddressSanitizer and UBSan and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${GAME_BUILD_ROOT:-$root/build}/test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=ON \
  -DGAME_BUILD_TESTS=ON -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
# intercept_tls_get_addr=0: LeakSanitizer can take a dlopen'd library's thread-local block (Mesa's)
# for glibc 2.19's layout and crash scanning it at exit, depending only on where memory lands.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
exec ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@"
