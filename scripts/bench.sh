#!/usr/bin/env bash
# Sets up, builds the benchmarks optimised and runs them all (or those matching $1).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${GAME_BUILD_ROOT:-$root/build}/bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=ON >/dev/null
cmake --build "$build"
for b in "$build"/bench/*; do
  [ -x "$b" ] || continue
  case "$(basename "$b")" in *${1:-}*) "$b" ;; esac
done
