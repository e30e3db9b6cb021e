#!/usr/bin/env bash
# Every screen and component at the five screen sizes, as pictures for a person to look at:
#   bash scripts/screens.sh [gtest filter, e.g. '*gallery_shop*']
# builds the sanitizer test build (build/test), runs the layout check's table of screens at
# 320 x 568, 540 x 960, 1080 x 1920, 1080 x 2340 and 1536 x 2048 (as the test command does), writes each case as build/screens/<size>/<group>_<case>.png with the check's findings in
# <group>_<case>.txt beside it, and one contact sheet per size (build/screens/<size>/contact-sheet.png,
# its reading order in contact-sheet.txt). A case the check fails on is listed at the end; the
# pictures are written all the same.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
builds=${GAME_BUILD_ROOT:-$root/build}
build=$builds/test
out=$builds/screens
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=ON \
  -DGAME_BUILD_TESTS=ON -DGAME_BUILD_BENCH=OFF >/dev/null
if ! cmake --build "$build" --target screens_table_tests screens_contact_sheet >"$build/screens-build.log" 2>&1; then
  cat "$build/screens-build.log"
  echo "screens: the build failed (log: $build/screens-build.log)"
  exit 1
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export GAME_SCREENS_OUT=$out
rm -rf "$out"
mkdir -p "$out"
# One process a case, as the test command runs them, so that no case's pictures depend on the
# cases before it. `jobs` cases side by side.
jobs=${SCREENS_JOBS:-4}
export GAME_TEST_OUTPUT=$build/test-output GAME_SOURCE_DIR=$root
logs=$out/logs
mkdir -p "$logs"
status=0
(cd "$build" && "$build/tests/screens_table_tests" --gtest_list_tests --gtest_filter="${1:-*}") |
  awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }' |
  (cd "$build" && xargs -P "$jobs" -I{} sh -c \
    'log="$2/$(echo "$1" | tr "/" "_").log"; "$0" --gtest_filter="$1" >"$log" 2>&1 || true' \
    "$build/tests/screens_table_tests" {} "$logs")
if grep -qh '^\[  FAILED  \].*ms)$' "$logs"/*.log; then status=1; fi
for size in "$out"/*x*/; do
  "$build/tests/screens_contact_sheet" "$size"
done
if [ "$status" -ne 0 ]; then
  echo "screens: cases with findings (details in $logs/ and each case's .txt):"
  grep -h '^\[  FAILED  \].*ms)$' "$logs"/*.log | sed 's/^/  /' || true
fi
echo "screens: pictures and contact sheets in $out"
