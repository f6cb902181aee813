#!/usr/bin/env bash
# Builds the libraries the web build links, for WebAssembly, into a prefix (default
# .cache/web/prefix, git-ignored): SDL2, freetype, SDL2_ttf, SDL2_mixer and Bullet from Debian's
# source packages (`apt-get source`, needs the deb-src entry scripts/install-web-deps.sh adds), and
# Recast/Detour/DetourCrowd from a source tarball kept outside the project (Debian's own source
# package for them cannot be downloaded). Header-only Debian libraries (nlohmann-json, stb) are
# linked into the prefix so that no other host header reaches em++.
#
#   bash scripts/build-web-deps.sh [CACHE_DIR]      RECAST_TARBALL=path overrides the tarball
#
# A library whose install stamp is present is not built again; delete CACHE_DIR to start over.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=$(realpath -m "${1:-$ROOT/.cache/web}")
PREFIX="$WORK/prefix"
# The shared folder sits beside the checkout (or beside the folder of git worktrees).
if [[ -z "${RECAST_TARBALL:-}" ]]; then
  for shared in "$ROOT/../shared" "$ROOT/../../shared"; do
    RECAST_TARBALL=$(realpath -m "$shared/third_party/recastnavigation-e75adf8.tar.xz")
    [[ -f "$RECAST_TARBALL" ]] && break
  done
fi
# Debian's node module directory (acorn for emcc's optimiser), for a Node.js from another package.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
JOBS=${JOBS:-4}
log() { echo "web-deps: $*"; }

if [[ ! -f "$RECAST_TARBALL" ]]; then
  echo "web-deps: the Recast/Detour source tarball is missing: $RECAST_TARBALL" >&2
  exit 3
fi
mkdir -p "$WORK/src" "$PREFIX/include" "$PREFIX/lib/pkgconfig"
cd "$WORK/src"

# source package -> the directory it unpacks to (version-less glob)
declare -A DIR=([libsdl2]="libsdl2-2.*" [freetype]="freetype-2.*" [libsdl2-ttf]="libsdl2-ttf-2.*"
                [libsdl2-mixer]="libsdl2-mixer-2.*" [bullet]="bullet-3.*")
for p in "${!DIR[@]}"; do
  compgen -G "${DIR[$p]}/" >/dev/null || apt-get source -qq "$p" >"$WORK/$p.source.log" 2>&1 ||
    { cat "$WORK/$p.source.log" >&2; exit 1; }
done
src() { compgen -G "${DIR[$1]}/" | head -n1; }
# Each library: configure, build and install with emcmake; its logs stay in the cache folder.
em() {
  local dir=$1 name=$2; shift 2
  [[ -f "$WORK/$name.installed" ]] && return 0
  local start=$SECONDS
  { emcmake cmake -S "$dir" -B "$WORK/b-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
      -DBUILD_SHARED_LIBS=OFF "$@" >"$WORK/$name.cfg.log" 2>&1 &&
    cmake --build "$WORK/b-$name" -j"$JOBS" >"$WORK/$name.build.log" 2>&1 &&
    cmake --install "$WORK/b-$name" >"$WORK/$name.install.log" 2>&1; } ||
    { echo "web-deps: $name failed; see $WORK/$name.*.log" >&2; tail -n 30 "$WORK/$name".*.log >&2; exit 1; }
  touch "$WORK/$name.installed"
  log "built $name in $((SECONDS - start)) s"
}
em "$(src libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
em "$(src freetype)" ft -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
em "$(src libsdl2-ttf)" ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
em "$(src libsdl2-mixer)" mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF
em "$(src bullet)" bullet -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DUSE_GLUT=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_PYBULLET=OFF -DBUILD_EGL=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DENABLE_VHACD=OFF -DINSTALL_LIBS=ON

# Recast, Detour and DetourCrowd: compiled straight from the tarball's sources, installed the way
# Debian lays them out (headers under include/recastnavigation, one static library each).
if [[ ! -f "$WORK/recast.installed" ]]; then
  start=$SECONDS
  rm -rf "$WORK/recast" && mkdir -p "$WORK/recast" && tar -xJf "$RECAST_TARBALL" -C "$WORK/recast"
  rn=$(dirname "$(find "$WORK/recast" -path '*/Recast/Include/Recast.h' | head -n1)")/../..
  mkdir -p "$PREFIX/include/recastnavigation" "$WORK/recast/obj"
  for lib in Recast Detour DetourCrowd; do
    cp "$rn/$lib/Include/"*.h "$PREFIX/include/recastnavigation/"
    objs=()
    for cpp in "$rn/$lib/Source/"*.cpp; do
      obj="$WORK/recast/obj/$lib-$(basename "${cpp%.cpp}").o"
      em++ -O2 -std=c++20 -I"$rn/Recast/Include" -I"$rn/Detour/Include" -I"$rn/DetourCrowd/Include" \
        -c "$cpp" -o "$obj" &
      objs+=("$obj")
    done
    wait
    rm -f "$PREFIX/lib/lib$lib.a" && emar rcs "$PREFIX/lib/lib$lib.a" "${objs[@]}"
  done
  touch "$WORK/recast.installed"
  log "built recastnavigation in $((SECONDS - start)) s"
fi

# Header-only Debian libraries, staged so that the host's other headers stay out of the wasm build.
NLOHMANN_DIR=$(dirname "$(dpkg -L nlohmann-json3-dev | grep '/nlohmann/json.hpp$' | head -n1)")
ln -sfn "$NLOHMANN_DIR" "$PREFIX/include/nlohmann"
# Its CMake package, found through the prefix, puts the prefix's include directory on the path.
mkdir -p "$PREFIX/share/cmake"
ln -sfn "$(dirname "$(dpkg -L nlohmann-json3-dev | grep '/nlohmann_jsonConfig.cmake$' | head -n1)")" \
  "$PREFIX/share/cmake/nlohmann_json"
ln -sfn "$(pkg-config --variable=includedir stb)" "$PREFIX/include/stb"
# RapidJSON (the scene reader): its Debian config points at /usr/include, so the prefix gets a
# config of its own that names the prefix's include directory instead.
ln -sfn "$(dirname "$(dpkg -L rapidjson-dev | grep '/rapidjson/reader.h$' | head -n1)")" "$PREFIX/include/rapidjson"
mkdir -p "$PREFIX/share/cmake/RapidJSON"
cp "$(dpkg -L rapidjson-dev | grep '/RapidJSONConfigVersion.cmake$' | head -n1)" "$PREFIX/share/cmake/RapidJSON/"
echo "set(RAPIDJSON_INCLUDE_DIRS \"$PREFIX/include\")" >"$PREFIX/share/cmake/RapidJSON/RapidJSONConfig.cmake"
# pkg-config files for the two libraries the game finds that way and em++ brings itself or needs
# only headers of: stb (headers in the prefix) and GLES (WebGL2, part of emscripten's libGL).
cat >"$PREFIX/lib/pkgconfig/stb.pc" <<PC
Name: stb
Description: stb single-file libraries (headers)
Version: 0
Cflags: -I$PREFIX/include/stb
PC
cat >"$PREFIX/lib/pkgconfig/glesv2.pc" <<PC
Name: glesv2
Description: OpenGL ES 3 through WebGL2 (emscripten's libGL)
Version: 3.0
Cflags:
Libs:
PC
log "ready in $PREFIX"
