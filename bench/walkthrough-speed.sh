#!/usr/bin/env bash
# Plays every walkthrough headless, one after another, each in a fresh data directory, and prints
# for each the game seconds it covered, the wall seconds the process took (start-up included),
# their ratio, and the processor seconds it used (user + system: on a busy machine the steadier
# figure); the last line is the total game time over the total wall time.
#
#   bench/walkthrough-speed.sh [BUILD_DIR] [WALKTHROUGH.json ...]
#
# BUILD_DIR defaults to build/; with no files every tests/walkthroughs/*.json is played.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
shift || true
binary=$build/checkpoint
[[ -x $binary ]] || { echo "walkthrough-speed: no $binary (build it first)" >&2; exit 2; }
files=("$@")
[[ ${#files[@]} -gt 0 ]] || files=("$root"/tests/walkthroughs/*.json)

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

total_game=0
total_wall=0
total_cpu=0
failed=0
printf '%-36s %10s %10s %10s %10s\n' walkthrough game_s wall_s game/wall cpu_s
for file in "${files[@]}"; do
  name=$(basename "$file" .json)
  data=$scratch/$name
  mkdir -p "$data"
  start=$(date +%s.%N)
  if /usr/bin/time -o "$scratch/$name.cpu" -f '%U %S' "$binary" --headless --assets "$root/assets" --data-dir "$data" --walkthrough "$file" \
    >"$scratch/$name.log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  end=$(date +%s.%N)
  game=$(sed -n 's/^walkthrough \(passed\|failed\).* \([0-9.]*\) s of game time$/\2/p' \
    "$scratch/$name.log" | tail -1)
  game=${game:-0}
  wall=$(echo "$end - $start" | bc -l)
  cpu=$(awk 'END { print $1 + $2 }' "$scratch/$name.cpu")
  total_cpu=$(echo "$total_cpu + $cpu" | bc -l)
  ratio=$(echo "$game / $wall" | bc -l)
  total_game=$(echo "$total_game + $game" | bc -l)
  total_wall=$(echo "$total_wall + $wall" | bc -l)
  printf '%-36s %10.2f %10.3f %10.0f %10.3f %s\n' "$name" "$game" "$wall" "$ratio" "$cpu" \
    "$([[ $status == ok ]] || echo FAILED)"
done
printf '%-36s %10.2f %10.3f %10.0f %10.3f\n' total "$total_game" "$total_wall" \
  "$(echo "$total_game / $total_wall" | bc -l)" "$total_cpu"
exit $failed
