#!/usr/bin/env bash
# The web build's tests (a phase of CI): builds the web libraries and both web executables from
# scratch, then
#   1. plays every walkthrough with the Node.js build of the wasm and with the native build, and
#      requires the same output line for line (exit status, stdout, the log and the saved files:
#      preferences and analytics) — any place where
#      the two compilers or standard libraries diverge shows up here;
#   2. drives the page in Debian's chromium by touch (web/test/touch-test.mjs): boots it, taps
#      through the menu, plays level 2 with taps and a joystick drag (a second finger tapping while
#      the thumb steers), finds the win panel in the page's log, reloads and finds the cash and
#      the unlocked level still there.
# Skips with a message when the Recast/Detour source tarball (kept outside the project, in the
# shared folder beside the checkout) is not there. Screenshots go to build-web/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
phase() { printf '\n===== [%4ss] web: %s =====\n' "$SECONDS" "$*"; }
jobs=$(($(nproc) < 4 ? $(nproc) : 4))

found=
for shared in "$root/../shared" "$root/../../shared"; do
  [[ -f "$shared/third_party/recastnavigation-e75adf8.tar.xz" ]] && found=1
done
if [[ -z "$found" && -z "${RECAST_TARBALL:-}" ]]; then
  echo "web: SKIPPED: no shared/third_party/recastnavigation-e75adf8.tar.xz beside the checkout;" \
    "the web build cannot compile its navigation library without it"
  exit 0
fi

# On CI the whole run has 90 minutes. The web phase costs about 35 minutes on two busy cores
# (web libraries 12, the game 20, walkthroughs 2, the page 4): when the phases before it have left
# too little, it says so and does less (the page test goes first) rather than sink the run.
budget_end=${WEB_CI_END_MINUTE:-85}
elapsed_min() { echo $((($(date +%s) - ${CI_STARTED_AT:-$(date +%s)}) / 60)); }
if [[ -n "${CI_STARTED_AT:-}" ]] && (($(elapsed_min) + 35 > budget_end)); then
  echo "web: SKIPPED: CI has used $(elapsed_min) of its 90 minutes; the web phase needs about 35"
  exit 0
fi

phase "install, web libraries, web build"
JOBS=$jobs bash scripts/web.sh --no-serve

phase "walkthroughs: Node.js build of the wasm against the native build"
native=build/checkpoint
if [[ ! -x $native ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$jobs" --target checkpoint
fi
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export WALK_NATIVE=$root/$native WALK_NODE=$root/build-web/checkpoint_node.js
export WALK_OUT=$root/build-web/walkthroughs
rm -rf "$WALK_OUT" && mkdir -p "$WALK_OUT"
# One walkthrough both ways; each run in a folder of its own with the same relative data path,
# so that nothing a run prints can differ by where it ran.
compare() {
  local walk=$1 name
  name=$(basename "$walk" .json)
  for kind in native node; do
    mkdir -p "$WALK_OUT/$kind/$name" && cd "$WALK_OUT/$kind/$name"
    local cmd=("$WALK_NATIVE")
    [[ $kind == node ]] && cmd=(node "$WALK_NODE")
    set +e
    "${cmd[@]}" --headless --data-dir data --assets "$OLDPWD/assets" --walkthrough "$walk" >out.txt 2>log.txt
    echo "exit $?" >>out.txt
    set -e
    cd - >/dev/null
  done
  if diff -u "$WALK_OUT/native/$name/out.txt" "$WALK_OUT/node/$name/out.txt" >"$WALK_OUT/$name.diff" &&
    diff -u "$WALK_OUT/native/$name/log.txt" "$WALK_OUT/node/$name/log.txt" >>"$WALK_OUT/$name.diff" &&
    diff -ur -x navmesh "$WALK_OUT/native/$name/data" "$WALK_OUT/node/$name/data" >>"$WALK_OUT/$name.diff" &&
    # The navigation-mesh cache: the same files (their names are the hash of the colliders each
    # run saw), but not their bytes, which the two builds' Recast bakes round differently.
    diff -u <(ls "$WALK_OUT/native/$name/data/navmesh" 2>/dev/null) \
      <(ls "$WALK_OUT/node/$name/data/navmesh" 2>/dev/null) >>"$WALK_OUT/$name.diff"; then
    if [[ $KNOWN == *" $name "* ]]; then
      echo "same    $name, listed in web/walkthrough-divergences.txt: its line can go"
    else
      echo "same    $name ($(wc -l <"$WALK_OUT/native/$name/out.txt") lines)"
    fi
  elif [[ $KNOWN == *" $name "* ]]; then
    echo "known   $name (web/walkthrough-divergences.txt):"; grep '^[-+][^-+]' "$WALK_OUT/$name.diff" | head -n 6
  else
    echo "DIFFER  $name"; head -n 40 "$WALK_OUT/$name.diff"; return 1
  fi
}
export -f compare
# Known differences (web/walkthrough-divergences.txt) are shown but do not fail the phase.
export KNOWN=" $(grep -v '^#' web/walkthrough-divergences.txt | awk 'NF {printf "%s ", $1}')"
set +e
ls "$root"/tests/walkthroughs/*.json | xargs -P "$jobs" -I{} bash -c 'cd "'"$root"'" && compare "$1"' _ {} \
  | tee "$WALK_OUT/summary.txt"
set -e
same=$(grep -c '^same' "$WALK_OUT/summary.txt" || true)
differ=$(grep -c '^DIFFER' "$WALK_OUT/summary.txt" || true)
known=$(grep -c '^known' "$WALK_OUT/summary.txt" || true)
echo "web walkthroughs: $same the same as native, $known known differences, $differ new differences"
((differ == 0 && same > 0)) || exit 1

if [[ -n "${CI_STARTED_AT:-}" ]] && (($(elapsed_min) + 5 > budget_end)); then
  echo "web: page test SKIPPED: CI has used $(elapsed_min) of its 90 minutes; it needs about 5"
  exit 0
fi
phase "page: touch test in chromium"
(cd web/test && node touch-test.mjs "$root/build-web")
