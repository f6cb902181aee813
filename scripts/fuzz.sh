#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, clang 14 with AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for the time asked, starting from a seed corpus made of the shipped
# files (assets/, tests/) and fuzz/seeds/. A crash, leak, hang or sanitizer report is a failure:
# the input is kept as build-fuzz/crashes/<target>-<kind>-<hash> and the script exits 1.
#   fuzz.sh [--seconds N] [--jobs J] [--seed S] [--fresh] [target...]
#                        targets: scene prefab prefs walkthrough settings animation (default: all)
# New inputs that reach new code stay in build-fuzz/corpus/<target>/ for the next run; --fresh
# starts from the seeds alone. With --seed, each target's run is the same sequence of inputs
# every time from the same corpus, cut short where the time runs out: a run that passed for
# longer on the same code and seed passes again (CI uses this, so that its verdict is the code's,
# not the draw's; the unseeded runs are for searching).
set -euo pipefail

usage() { echo "usage: scripts/fuzz.sh [--seconds N] [--jobs J] [--seed S] [--fresh] [target...]" >&2; }

all=(scene prefab prefs walkthrough settings animation)
seconds=60
jobs=$(nproc)
seed=0  # libFuzzer's own: a new one each run
fresh=0
targets=()
while (($#)); do
  case "$1" in
    --seconds | --jobs | --seed)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ && "$2" -gt 0 ]] || { usage; exit 2; }
      case "$1" in
        --seconds) seconds=$2 ;;
        --jobs) jobs=$2 ;;
        --seed) seed=$2 ;;
      esac
      shift
      ;;
    --fresh) fresh=1 ;;
    -h | --help) usage; exit 0 ;;
    -*) echo "fuzz.sh: unknown option: $1" >&2; usage; exit 2 ;;
    *)
      [[ " ${all[*]} " == *" $1 "* ]] || { echo "fuzz.sh: unknown target: $1 (${all[*]})" >&2; exit 2; }
      targets+=("$1")
      ;;
  esac
  shift
done
((${#targets[@]})) || targets=("${all[@]}")

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
dir=build-fuzz

# libFuzzer's runtime comes with clang's compiler-rt (Debian: libclang-rt-14-dev).
mkdir -p "$dir"
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCHECKPOINT_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log" >&2; exit 2; }
cmake --build "$dir" --parallel "$jobs" --target "${targets[@]/#/fuzz_}"

# The seeds: the shipped files each reader reads.
seed_files() {
  case "$1" in
    scene) ls assets/scenes/*.json tests/fixtures/scenes/*.json ;;
    prefab) find assets/prefabs tests/fixtures/prefabs -name '*.json' ;;
    prefs) ls fuzz/seeds/prefs/*.json ;;
    walkthrough) ls tests/walkthroughs/*.json ;;
    settings) ls assets/settings/*.json ;;
    animation) ls assets/animators/*.json assets/timelines/*.json ;;
  esac
  # Inputs that once broke a reader stay in the corpus for good.
  if [[ -d "fuzz/seeds/$1" && "$1" != prefs ]]; then ls "fuzz/seeds/$1"/*.json; fi
}
mkdir -p "$dir/crashes"
for t in "${targets[@]}"; do
  rm -rf "$dir/seeds/$t"
  ((fresh)) && rm -rf "$dir/corpus/$t"
  mkdir -p "$dir/seeds/$t" "$dir/corpus/$t"
  seed_files "$t" | while read -r f; do cp "$f" "$dir/seeds/$t/$(echo "$f" | tr / _)"; done
done

# The readers' scratch files (a store committed for every input) go to memory where it can.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
# Sanitizer reports end the run of a target; leaks are checked after every input.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
run_one() {
  local t=$1
  # Inputs may grow to the largest seed, and to at least 4 KB where the seeds are small.
  local longest
  longest=$(wc -c "$dir/seeds/$t"/* | sort -n | tail -n 2 | head -n 1 | awk '{print $1}')
  "$dir/fuzz_$t" -seed="$seed" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -max_len=$((longest > 4096 ? longest : 4096)) -dict=fuzz/json.dict \
    -artifact_prefix="$dir/crashes/$t-" "$dir/corpus/$t" "$dir/seeds/$t" >"$dir/fuzz_$t.log" 2>&1
}

echo "fuzz.sh: running ${targets[*]} for ${seconds}s each, $jobs at a time$( ((seed)) && echo ", seed $seed")" \
  "(logs: $dir/fuzz_*.log)"
failed=()
pids=()
names=()
finish() {
  local i=$1
  if wait "${pids[$i]}"; then
    echo "fuzz.sh: ${names[$i]}: $(grep -E '^stat::number_of_executed_units' "$dir/fuzz_${names[$i]}.log" |
      awk '{print $2}') executions, no fault"
  else
    failed+=("${names[$i]}")
    echo "fuzz.sh: ${names[$i]}: FAILED; the report:" >&2
    grep -E 'ERROR|SUMMARY|Test unit written|broken contract|runtime error' "$dir/fuzz_${names[$i]}.log" >&2 || tail -n 30 "$dir/fuzz_${names[$i]}.log" >&2
  fi
}
next=0
for t in "${targets[@]}"; do
  if ((${#pids[@]} - next >= jobs)); then
    finish "$next"
    next=$((next + 1))
  fi
  run_one "$t" &
  pids+=($!)
  names+=("$t")
done
while ((next < ${#pids[@]})); do
  finish "$next"
  next=$((next + 1))
done

if ((${#failed[@]})); then
  echo "fuzz.sh: ${#failed[@]} target(s) found a fault: ${failed[*]}; inputs kept in $dir/crashes/" >&2
  exit 1
fi
echo "fuzz.sh: every target ran ${seconds}s without a fault"
