#!/usr/bin/env bash
# Sets up, builds the benchmarks optimised and runs every one, or each whose name contains $1
# (e.g. "render", "physics"); further arguments go to each benchmark (e.g. --benchmark_min_time=2).
# Exits non-zero when no benchmark's name contains $1.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${GAME_BUILD_ROOT:-$root/build}/bench
filter=${1:-}
[ $# -gt 0 ] && shift
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=ON >/dev/null
if ! cmake --build "$build" >"$build/build.log" 2>&1; then
  cat "$build/build.log"
  exit 1
fi
ran=0
names=()
for b in "$build"/benchmarks/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  name=$(basename "$b")
  names+=("$name")
  case "$name" in *"$filter"*) ;; *) continue ;; esac
  echo "== $name"
  "$b" "$@"
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "bench: no benchmark's name contains \"$filter\"; the benchmarks are: ${names[*]:-none}" >&2
  exit 1
fi
