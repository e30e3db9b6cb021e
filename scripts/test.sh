#!/usr/bin/env bash
# Sets up, builds the test suite with AddressSanitizer and UBSan and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${GAME_BUILD_ROOT:-$root/build}/test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=ON \
  -DGAME_BUILD_TESTS=ON -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

# Right after a build nothing may run again: a step that always reruns would cost every build.
# The dry run reads a copy of the build file, because CMake's re-check of globbed folders runs at
# every build by design and would stop a dry run of the real one at its regeneration step.
dry_run=$(cd "$build" && cp build.ninja .dry-run.ninja && ninja -f .dry-run.ninja -n; rm -f .dry-run.ninja)
if ! grep -q '^ninja: no work to do' <<<"$dry_run"; then
  echo "test: these build steps run again with no source changed:"
  grep -E '^(\[|ninja)' <<<"$dry_run" | sed 's/^\[[0-9]*\/[0-9]*\] /  /' || true
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
exec ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@"
