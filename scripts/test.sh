#!/usr/bin/env bash
# Sets up, builds the test suite with AddressSanitizer and UBSan and runs every test. Arguments go
# to ctest (e.g. -R Name). On success it prints ctest's summary; on failure the build's errors, or
# every failed test's output in full. The whole logs stay in build/test/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${GAME_BUILD_ROOT:-$root/build}/test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=ON \
  -DGAME_BUILD_TESTS=ON -DGAME_BUILD_BENCH=OFF >/dev/null
if ! cmake --build "$build" >"$build/build.log" 2>&1; then
  cat "$build/build.log"
  echo "test: the build failed (log: $build/build.log)"
  exit 1
fi
# The resource folder's size by kind, as the build reported it when the folder last changed.
echo "resource folder $build/resources:"
sed 's/^/  /' "$build/resources.sizes"

# Right after a build nothing may run again: a step that always reruns would cost every build.
# The dry run reads a copy of the build file, because CMake's re-check of globbed folders runs at
# every build by design and would stop a dry run of the real one at its regeneration step.
dry_run=$(cd "$build" && cp build.ninja .dry-run.ninja && ninja -f .dry-run.ninja -n; rm -f .dry-run.ninja)
if ! grep -q '^ninja: no work to do' <<<"$dry_run"; then
  echo "test: these build steps run again with no source changed:"
  grep -E '^(\[|ninja)' <<<"$dry_run" | sed 's/^\[[0-9]*\/[0-9]*\] /  /' || true
  exit 1
fi

# intercept_tls_get_addr=0: LeakSanitizer can take a dlopen'd library's thread-local block (Mesa's)
# for glibc 2.19's layout and crash scanning it at exit, depending only on where memory lands.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The software renderer's own threads only contend with the tests running beside them: it draws on
# each test's own thread (the pictures are the same).
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
cd "$build"
log="$build/ctest.log"
status=0
ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@" >"$log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  # The summary: the pass count, the total time and any test that did not run.
  if grep -q 'tests passed, ' "$log"; then sed -n '/tests passed, /,$p' "$log"; else tail -n 5 "$log"; fi
else
  # Everything but the lines of tests that started and passed.
  grep -vE '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$log"
  echo "test: the full log is $log"
fi
exit "$status"
