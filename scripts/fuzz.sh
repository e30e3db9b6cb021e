#!/usr/bin/env bash
# Builds the fuzz targets with clang-14 (libFuzzer, AddressSanitizer, UBSan) into build/fuzz and
# runs the level pack fuzzer on inputs of up to 1 MB (deep nesting needs long inputs). Arguments go
# to libFuzzer (default: -runs=1000000).
#   bash scripts/fuzz.sh -runs=20000      # a short run
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${GAME_BUILD_ROOT:-$root/build}/fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DGAME_SANITIZE=ON -DGAME_FUZZ=ON -DGAME_BUILD_TESTS=ON \
  -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target model_level_pack_fuzzer
corpus="$build/corpus/level_pack"
mkdir -p "$corpus"
printf '%s' '{"cs":[{"tr":4,"j":{"poly":[]},"d":1},7,{"tr":"5","j":{}},{"j":"x"}]}' >"$corpus/seed1.json"
printf '%s' '{"cs":[{"tr":2147483647,"j":{}},{"tr":2147483647,"j":{}}]}' >"$corpus/seed2.json"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
printf '%s' '{"cs":[{"tr":1,"j":{"a":[[[[{"b":[[]]}]]]]}},{"j":{},"d":[[["x]["]]]}]}' >"$corpus/seed3.json"
# Nesting just past the bound of 512.
open=$(printf '%*s' 520 '' | tr ' ' '['); close=$(printf '%*s' 520 '' | tr ' ' ']')
printf '%s' "{\"cs\":[{\"tr\":3,\"j\":{\"a\":$open$close}}]}" >"$corpus/seed4.json"
if [ $# -eq 0 ]; then set -- -runs=1000000; fi
cd "$build"
exec "$build/fuzz/model_level_pack_fuzzer" -max_len=1048576 "$@" "$corpus"
