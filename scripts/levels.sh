#!/usr/bin/env bash
# The level tools: makes a page of levels, solves it, assembles its pack and replays it.
#   bash scripts/levels.sh generate PAGE [--seeds A-B]   candidates from the page's templates: a page
#                                                         without a record gets its intros, then one
#                                                         level a seed of the families its curve allows
#   bash scripts/levels.sh solve PAGE [--jobs N] [--budget FRAMES] [--naive-ceiling SHARE|none]
#                                                         each candidate solved in a process of its own;
#                                                         resumable: solved candidates are kept. The
#                                                         first page of a world (its tutorials, won by
#                                                         the plain stroke or throw) has no naive ceiling
#   bash scripts/levels.sh assemble PAGE                  the page's pack (resources/Levels/PAGE.json)
#                                                         and generation record, then its replay; the
#                                                         levels chosen and ordered by the page curve
#                                                         (assets/levels/page-curve.json) against the
#                                                         world's other packs; a page that cannot be
#                                                         filled names the rules that starved it
#   bash scripts/levels.sh replay [PAGE]                  the replay CI runs (the sanitizer build), of
#                                                         one page or of every committed pack
#   bash scripts/levels.sh sheet PAGE                     a contact sheet: each level's first and winning
#                                                         frame in its page's theme, for a person to look at
#   bash scripts/levels.sh tries [PAGE]                   records the player's tries (each plain move
#                                                         alone, cut-all) in the committed levels, of
#                                                         one page or of every pack, that were solved
#                                                         before the solver made them; pages in parallel
#   bash scripts/levels.sh table                          every committed page's figures as a Markdown table
#                                                         (par, plain-move and cut-all wins, families,
#                                                         chains, finale), read from the packs' records
# PAGE is a pack name: world0-0 … world0-20, world1-0 … world1-11. generate, solve, tries, sheet and table build
# and run the optimised build (build/game); the work (candidates, solved results, sheets) goes to
# build/levels/PAGE/ and is not committed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
builds=${GAME_BUILD_ROOT:-$root/build}
game=$builds/game
work_root=$builds/levels

usage() {
  sed -n '2,30p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
  exit 2
}

[ $# -ge 1 ] || usage
command=$1
shift

page_parts() {
  # world and page index of a pack name; levels on its page.
  if ! [[ $1 =~ ^world([01])-([0-9]+)$ ]]; then
    echo "levels: $1 is not a page (world0-0 … world0-20, world1-0 … world1-11)" >&2
    exit 2
  fi
  world=${BASH_REMATCH[1]}
  page_index=${BASH_REMATCH[2]}
  if [ "$world" = 0 ]; then per_page=20; pages=21; else per_page=16; pages=12; fi
  if [ "$page_index" -ge "$pages" ]; then
    echo "levels: world $world has pages 0 to $((pages - 1))" >&2
    exit 2
  fi
}

build_game() {
  bash "$root/scripts/setup.sh"
  cmake -S "$root" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
  if ! cmake --build "$game" --target "$@" >"$game/levels-build.log" 2>&1; then
    cat "$game/levels-build.log"
    echo "levels: the build failed (log: $game/levels-build.log)" >&2
    exit 1
  fi
}

case $command in
  generate)
    [ $# -ge 1 ] || usage
    page=$1
    shift
    page_parts "$page"
    if [ ! -f "$root/assets/levels/generator/CMakeLists.txt" ]; then
      echo "levels: the generator (assets/levels/generator/) is not in this tree" >&2
      exit 1
    fi
    build_game level_generator
    mkdir -p "$work_root/$page"
    "$game/assets/levels/generator/level_generator" --page "$page" --out "$work_root/$page/candidates.json" \
      --curve "$root/assets/levels/page-curve.json" "$@"
    ;;

  solve)
    [ $# -ge 1 ] || usage
    page=$1
    shift
    page_parts "$page"
    jobs=$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))
    budget=()
    ceiling=1
    [ "$page_index" = 0 ] && ceiling=none
    while [ $# -gt 0 ]; do
      case $1 in
        --jobs) jobs=$2; shift 2 ;;
        --budget) budget=(--budget "$2"); shift 2 ;;
        --naive-ceiling) ceiling=$2; shift 2 ;;
        *) usage ;;
      esac
    done
    work=$work_root/$page
    candidates=$work/candidates.json
    [ -f "$candidates" ] || { echo "levels: no candidates for $page yet: run generate first" >&2; exit 1; }
    build_game level_solver resources
    mkdir -p "$work/solved" "$work/times"
    count=$("$game/assets/levels/solver/level_solver" --candidates "$candidates" --count)
    export solver="$game/assets/levels/solver/level_solver" candidates work world page_index per_page
    export resources="$game/resources/" budget_args="${budget[*]} --naive-ceiling $ceiling"
    # The software renderer's own threads stall under load; one per solver is enough.
    export LP_NUM_THREADS=0
    seq 0 $((count - 1)) | xargs -P "$jobs" -I{} bash -c '
      out=$work/solved/{}.json
      [ -f "$out" ] && exit 0   # solved before: a resumed run keeps it
      start=$(date +%s.%N)
      # shellcheck disable=SC2086
      "$solver" --candidates "$candidates" --entry {} --out "$out" --resources "$resources" \
        --world "$world" --index $((page_index * per_page)) $budget_args &&
        echo "$(date +%s.%N) - $start" | bc > "$work/times/{}"' || true
    solved=$(find "$work/solved" -name '*.json' | wc -l)
    echo "levels: $page: $solved of $count candidates solved (results in $work/solved/)"
    # Seconds a candidate took (its process, on this machine as loaded as it was).
    if [ "$(ls "$work/times" | wc -l)" -gt 0 ]; then
      sort -n "$work/times"/* | awk '{ t[NR] = $1 } END {
        p50 = t[int((NR - 1) * 0.5) + 1]; p95 = t[int((NR - 1) * 0.95) + 1]
        printf "levels: seconds a candidate: p50 %.1f, p95 %.1f, most %.1f (%d timed)\n", p50, p95, t[NR], NR }'
    fi
    [ "$solved" -eq "$count" ]
    ;;

  assemble)
    [ $# -eq 1 ] || usage
    page=$1
    page_parts "$page"
    work=$work_root/$page
    [ -d "$work/solved" ] || { echo "levels: nothing solved for $page yet: run solve first" >&2; exit 1; }
    build_game level_assemble
    mkdir -p "$root/resources/Levels" "$root/assets/levels/records"
    mapfile -t solved < <(find "$work/solved" -name '*.json' | sort -V)
    "$game/assets/levels/solver/level_assemble" --page "$page" --levels "$per_page" \
      --pack "$root/resources/Levels/$page.json" --record "$root/assets/levels/records/$page.json" \
      --curve "$root/assets/levels/page-curve.json" --world-packs "$root/resources/Levels" "${solved[@]}"
    # The sanitizer build replays what the optimised build solved: a difference is a fault to report.
    exec bash "${BASH_SOURCE[0]}" replay "$page"
    ;;

  replay)
    filter='Replay\.'
    if [ $# -ge 1 ]; then
      page_parts "$1"
      # The discovered names end in "  # GetParam() = ...": the page's name ends at a space.
      filter="Replay\..*/${1//-/_}( |\$)"
    fi
    bash "$root/scripts/setup.sh"
    test_build=$builds/test
    cmake -S "$root" -B "$test_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=ON \
      -DGAME_BUILD_TESTS=ON -DGAME_BUILD_BENCH=OFF >/dev/null
    if ! cmake --build "$test_build" --target level_replay_tests >"$test_build/levels-build.log" 2>&1; then
      cat "$test_build/levels-build.log"
      exit 1
    fi
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    cd "$test_build"
    ctest --output-on-failure --timeout 600 -j "$(nproc)" -R "$filter" --no-tests=error
    ;;

  sheet)
    [ $# -eq 1 ] || usage
    page=$1
    page_parts "$page"
    pack=$root/resources/Levels/$page.json
    [ -f "$pack" ] || { echo "levels: $pack is not assembled yet" >&2; exit 1; }
    build_game level_runner_program level_assemble level_sheet resources
    sheet=$work_root/$page/sheet
    rm -rf "$sheet"
    mkdir -p "$sheet"
    "$game/assets/levels/solver/level_assemble" --scripts-of "$pack" --into "$sheet"
    pictures=()
    for script in $(ls "$sheet"/*.script.json | sort -V); do
      k=$(basename "$script" .script.json)
      win=$(cat "$sheet/$k.win")
      "$game/desktop/level_runner" --pack "$pack" --entry "$k" --script "$script" --power-up \
        --page-theme --world "$world" --index $((page_index * per_page + k)) --resources "$game/resources/" \
        --png "1:$sheet/$k-first.png" --png "$win:$sheet/$k-win.png" --out "$sheet/$k.run.json"
      pictures+=("$sheet/$k-first.png" "$sheet/$k-win.png")
    done
    "$game/assets/levels/solver/level_sheet" --out "$sheet/$page.png" "${pictures[@]}"
    ;;

  tries)
    if [ $# -ge 1 ]; then page_parts "$1"; pages=("$1"); else
      mapfile -t pages < <(cd "$root/resources/Levels" && ls world*.json | sed 's/\.json$//' | sort -V)
    fi
    build_game level_solver resources
    export solver="$game/assets/levels/solver/level_solver" resources="$game/resources/" levels="$root/resources/Levels"
    export LP_NUM_THREADS=0
    jobs=$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))
    printf '%s\n' "${pages[@]}" | xargs -P "$jobs" -I{} bash -c '
      [[ {} =~ ^world([01])-([0-9]+)$ ]]
      w=${BASH_REMATCH[1]}; p=${BASH_REMATCH[2]}
      if [ "$w" = 0 ]; then n=20; else n=16; fi
      "$solver" --tries "$levels/{}.json" --world "$w" --index $((p * n)) --resources "$resources" | sed "s/^/{}: /"'
    ;;

  table)
    [ $# -eq 0 ] || usage
    build_game level_table
    "$game/assets/levels/rules/level_table" --packs "$root/resources/Levels" --curve "$root/assets/levels/page-curve.json"
    ;;

  *)
    usage
    ;;
esac
