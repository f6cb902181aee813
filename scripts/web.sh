#!/usr/bin/env bash
# The web build: installs what it needs (scripts/install-web-deps.sh), builds the web libraries
# once into .cache/web (git-ignored; delete it to rebuild them), builds the game for the browser
# into build-web/ and serves it on 127.0.0.1 for a local browser.
#
#   bash scripts/web.sh [--port N] [--no-serve]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
port=8080
serve=1
while (($#)); do
  case "$1" in
    --port) port=$2; shift ;;
    --no-serve) serve=0 ;;
    -h | --help) sed -n 2,7p "$0"; exit 0 ;;
    *) echo "web.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's optimiser needs Debian's acorn
jobs=${JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}

bash scripts/install-web-deps.sh
JOBS=$jobs bash scripts/build-web-deps.sh "$root/.cache/web"
mkdir -p build-web
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCHECKPOINT_WEB_PREFIX="$root/.cache/web/prefix" >build-web/configure.log 2>&1 ||
  { cat build-web/configure.log >&2; exit 1; }
cmake --build build-web -j"$jobs" ${WEB_TARGETS:+--target $WEB_TARGETS}
echo "web: the page is build-web/checkpoint.html"
((serve)) || exit 0
echo "web: serving on http://127.0.0.1:$port/checkpoint.html (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
