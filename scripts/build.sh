#!/usr/bin/env bash
# Configures and builds the game, its tests and benchmarks with CMake and Ninja.
#   build.sh              -> build/       (RelWithDebInfo)
#   build.sh --sanitize   -> build-asan/  (Debug, AddressSanitizer + UndefinedBehaviorSanitizer)
#   --target NAME         builds only that target (repeatable); default: everything
# Safe to run again: configuring is cheap and Ninja rebuilds only what changed.
set -euo pipefail

usage() { echo "usage: scripts/build.sh [--sanitize] [--target NAME]..." >&2; }

sanitize=0
targets=()
while (($#)); do
  case "$1" in
    --sanitize) sanitize=1 ;;
    --target)
      [[ $# -ge 2 ]] || { usage; exit 2; }
      targets+=("$2")
      shift
      ;;
    -h | --help) usage; exit 0 ;;
    *) echo "build.sh: unknown argument: $1" >&2; usage; exit 2 ;;
  esac
  shift
done

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

if ((sanitize)); then
  # Debug keeps assert() live and gives exact sanitizer stack traces; -O0 also compiles faster,
  # and compile time, not test time, dominates this build. Benchmarks mean nothing under ASan.
  dir=build-asan
  config=(-DCHECKPOINT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCHECKPOINT_BENCH=OFF)
else
  dir=build
  config=(-DCHECKPOINT_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi

# A tree configured earlier with another generator cannot be reconfigured for Ninja in place.
cache="$dir/CMakeCache.txt"
if [[ -f "$cache" ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  echo "build.sh: $dir was configured with another generator; reconfiguring it for Ninja"
  rm -rf "$cache" "$dir/CMakeFiles"
fi

cmake -S . -B "$dir" -G Ninja "${config[@]}"
if ((${#targets[@]})); then
  cmake --build "$dir" --parallel "$(nproc)" --target "${targets[@]}"
else
  cmake --build "$dir" --parallel "$(nproc)"
fi
