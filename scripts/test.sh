#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs the whole test suite with CTest.
# On CI (CI set and not "false"), or with --sanitize, it then does the same in an
# AddressSanitizer + UndefinedBehaviorSanitizer build and a short soak of random play there.
# On CI it also builds the fuzz targets with clang and runs each briefly (scripts/fuzz.sh).
# Exits non-zero if any step fails.
set -euo pipefail

usage() { echo "usage: scripts/test.sh [--sanitize]" >&2; }

sanitize=0
while (($#)); do
  case "$1" in
    --sanitize) sanitize=1 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "test.sh: unknown argument: $1" >&2; usage; exit 2 ;;
  esac
  shift
done
ci=0
if [[ -n "${CI:-}" && "${CI}" != "false" ]]; then
  ci=1
  sanitize=1
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# Tests never need a display or a sound card; an explicitly set driver still wins.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

jobs=$(nproc)
phase() { printf '\n===== [%4ss] %s =====\n' "$SECONDS" "$*"; }

# --no-tests=error: a suite that lost its tests (e.g. broken discovery) must not pass silently.
# --timeout: a hung test (waiting on a window or a device) fails instead of stalling CI.
run_ctest() {
  ctest --test-dir "$1" --output-on-failure --no-tests=error --timeout 300 -j"$jobs"
}

phase "install-deps"
bash scripts/install-deps.sh

phase "build: build/ (RelWithDebInfo)"
bash scripts/build.sh

phase "test: build/ (SDL_VIDEODRIVER=$SDL_VIDEODRIVER SDL_AUDIODRIVER=$SDL_AUDIODRIVER)"
run_ctest build

if ((sanitize)); then
  # Exported before the build too: test discovery runs the test binary at build time.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

  phase "build: build-asan/ (Debug, address+undefined sanitizers)"
  bash scripts/build.sh --sanitize

  phase "test: build-asan/ (ASAN_OPTIONS=$ASAN_OPTIONS UBSAN_OPTIONS=$UBSAN_OPTIONS)"
  run_ctest build-asan

  phase "soak: build-asan/ (random play across every menu and level, 120 s of game time)"
  bash scripts/soak.sh --build build-asan --seconds 120 --seed 1
fi

if ((ci)); then
  phase "fuzz: build-fuzz/ (clang, libFuzzer + address+undefined sanitizers, 30 s per target)"
  # A fixed seed from the seeds alone: the same inputs as every earlier run of this code.
  bash scripts/fuzz.sh --seconds 30 --jobs "$jobs" --seed 1 --fresh
fi
