#!/usr/bin/env bash
# Plays the game in a real window (under xvfb-run) with SDL's "disk" audio driver, which writes
# everything SDL2_mixer mixes to a raw file, and checks that the mix is what a player hears:
#   1. the main menu with the music on:          music is mixed (not silent);
#   2. the main menu with the music switched off: silence;
#   3. the bomb level (level 5) with the music on: the gameplay music is mixed.
# Prints the RMS level of each recording in dBFS. Needs xvfb-run (Debian package xvfb).
#   scripts/check-audio.sh [build dir]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# record NAME SOUNDPREF ARGS...: runs the game for 4 s of game time, mixing into $work/NAME.raw.
record() {
  local name=$1 pref=$2
  shift 2
  mkdir -p "$work/$name"
  printf '{"version":1,"entries":{"soundpref":{"int":%s},"tutorialhelp":{"int":1}}}' "$pref" \
    >"$work/$name/prefs.json"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" \
    xvfb-run -a -s "-screen 0 1280x720x24" \
    "$build/checkpoint" --assets "$root/assets" --data-dir "$work/$name" --seconds 4 "$@" \
    >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; return 1; }
}

# level NAME: the RMS of the recording's 16-bit stereo samples in dBFS (-120 for silence).
level() {
  python3 - "$work/$1.raw" <<'PY'
import array, math, sys
data = array.array("h")
with open(sys.argv[1], "rb") as f:
    data.frombytes(f.read())
if sys.byteorder == "big":
    data.byteswap()
skip = 44100 * 2  # the first second: the splash, before the menu's music starts
body = data[skip:] if len(data) > skip else data
rms = math.sqrt(sum(v * v for v in body) / max(1, len(body))) / 32768
print(f"{20 * math.log10(rms) if rms > 1e-6 else -120.0:.1f}")
PY
}

record menu_on 0 --scene MainMenu
record menu_off 1 --scene MainMenu
record bomb_on 0 --level 4
on=$(level menu_on)
off=$(level menu_off)
bomb=$(level bomb_on)
echo "main menu, music on:  ${on} dBFS RMS"
echo "main menu, music off: ${off} dBFS RMS"
echo "bomb level, music on: ${bomb} dBFS RMS"
python3 - "$on" "$off" "$bomb" <<'PY'
import sys
on, off, bomb = map(float, sys.argv[1:])
problems = []
if on < -40: problems.append("the menu's music is not mixed")
if off > -90: problems.append("the menu is not silent with the music switched off")
if bomb < -40: problems.append("the level's music is not mixed")
if problems:
    sys.exit("check-audio: " + "; ".join(problems))
print("check-audio: music and effects are mixed, and the music switch silences the menu")
PY
