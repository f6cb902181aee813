#!/usr/bin/env bash
# Runs the soak bot (checkpoint --soak): random taps, holds, drags and joystick steering across
# every menu and level for the game seconds asked, in a fresh data folder, and reports what the
# bot counted (contained faults, memory at start and end) and any sanitizer report in its output.
#   soak.sh [--seconds N] [--seed S] [--build DIR]     defaults: 300 s, seed 1, build-asan
# Exits non-zero when the game logged a fault, a sanitizer reported, or the game did not finish.
# The whole output is kept in DIR/soak.log.
set -euo pipefail

usage() { echo "usage: scripts/soak.sh [--seconds N] [--seed S] [--build DIR]" >&2; }

seconds=300
seed=1
dir=build-asan
while (($#)); do
  case "$1" in
    --seconds | --seed | --build)
      [[ $# -ge 2 ]] || { usage; exit 2; }
      case "$1" in --seconds) seconds=$2 ;; --seed) seed=$2 ;; --build) dir=$2 ;; esac
      shift
      ;;
    -h | --help) usage; exit 0 ;;
    *) echo "soak.sh: unknown argument: $1" >&2; usage; exit 2 ;;
  esac
  shift
done

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
[[ -x "$dir/checkpoint" ]] || { echo "soak.sh: no $dir/checkpoint; build it first (scripts/build.sh)" >&2; exit 2; }

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log="$dir/soak.log"

echo "soak.sh: $dir/checkpoint --headless --soak $seed --seconds $seconds (log: $log)"
status=0
"$dir/checkpoint" --headless --soak "$seed" --seconds "$seconds" --assets assets --data-dir "$data" \
  >"$log" 2>&1 || status=$?
grep -E '^soak: ' "$log" || true
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
  echo "soak.sh: a sanitizer reported:" >&2
  grep -E -A40 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" | head -n 80 >&2
  exit 1
fi
if ((status != 0)); then
  echo "soak.sh: the soak ended with exit status $status; the last lines:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
echo "soak.sh: $seconds s of game time, no fault and no sanitizer report"
