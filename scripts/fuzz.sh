#!/usr/bin/env bash
# Builds the fuzz targets with clang-14 (libFuzzer, AddressSanitizer, UBSan) into build/fuzz and
# runs one of them on inputs of up to 1 MB (deep nesting needs long inputs): the level pack
# fuzzer, or with "events" first the event JSON fuzzer. Further arguments go to libFuzzer
# (default: -runs=1000000).
#   bash scripts/fuzz.sh -runs=20000          # a short run of the level pack fuzzer
#   bash scripts/fuzz.sh events -runs=20000   # the event JSON readers
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
target=level_pack
if [ "${1:-}" = "events" ]; then
  target=event_json
  shift
fi
bash "$root/scripts/setup.sh"
build=${GAME_BUILD_ROOT:-$root/build}/fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DGAME_SANITIZE=ON -DGAME_FUZZ=ON -DGAME_BUILD_TESTS=ON \
  -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "model_${target}_fuzzer"
corpus="$build/corpus/$target"
mkdir -p "$corpus"
# Nesting just past the bound of 512.
open=$(printf '%*s' 520 '' | tr ' ' '['); close=$(printf '%*s' 520 '' | tr ' ' ']')
if [ "$target" = level_pack ]; then
  printf '%s' '{"cs":[{"tr":4,"j":{"poly":[]},"d":1},7,{"tr":"5","j":{}},{"j":"x"}]}' >"$corpus/seed1.json"
  printf '%s' '{"cs":[{"tr":2147483647,"j":{}},{"tr":2147483647,"j":{}}]}' >"$corpus/seed2.json"
  printf '%s' '{"cs":[{"tr":1,"j":{"a":[[[[{"b":[[]]}]]]]}},{"j":{},"d":[[["x]["]]]}]}' >"$corpus/seed3.json"
  printf '%s' "{\"cs\":[{\"tr\":3,\"j\":{\"a\":$open$close}}]}" >"$corpus/seed4.json"
else
  # The seeds the suite runs as a plain test (one of them nested past the bound).
  cp "$root"/tests/model/events/seeds/*.json "$corpus/"
fi
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ $# -eq 0 ]; then set -- -runs=1000000; fi
cd "$build"
exec "$build/fuzz/model_${target}_fuzzer" -max_len=1048576 "$@" "$corpus"
