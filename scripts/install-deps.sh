#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and run the game.
# When everything is already installed it makes no network call and returns at once.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config g++ clang-format
  # the second compiler, and libFuzzer's runtime for the fuzz targets (scripts/fuzz.sh)
  clang libclang-rt-14-dev
  # test and benchmark libraries
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # engine libraries
  nlohmann-json3-dev libbullet-dev librecast-dev
  # the streaming JSON reader that scenes and prefabs are built from
  rapidjson-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libstb-dev
  # software GL/GLES via Mesa (llvmpipe), for headless and windowed runs without a GPU
  libgl1-mesa-dri libegl-mesa0 libegl-dev libgles-dev
  # virtual X server for windowed runs on a machine with no display; xvfb-run needs xauth
  xvfb xauth
  # fonts for UI text
  fonts-dejavu-core fonts-inter fonts-b612
  # bench/walkthrough-speed.sh: processor time of each run, and the arithmetic of its table
  time bc
)

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: dpkg-query/apt-get not found; this script supports Debian 12 (bookworm) only." >&2
  echo "install-deps: install these packages (or their equivalents) by hand: ${packages[*]}" >&2
  exit 1
fi

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "install-deps: missing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: installing needs root: run as root, or install sudo, or run:" >&2
  echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

# `env` carries the variable through sudo, which otherwise resets the environment.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"
echo "install-deps: installed ${#missing[@]} package(s)"
