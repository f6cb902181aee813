#!/usr/bin/env bash
# Installs what the optional web (WebAssembly) build needs on Debian 12, on top of install-deps.sh:
# the compiler, the tools that fetch Debian's source packages, a browser for the touch test and
# the browser driver from npm. When everything is present it makes no network call.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
  # em++ / emcmake, and the JavaScript modules its linker runs under Node (acorn and friends)
  emscripten
  # `apt-get source` unpacks Debian source packages with dpkg-source
  dpkg-dev
  # the browser the page test drives, headless, over loopback
  chromium
  # serves the built page on 127.0.0.1
  python3
)
src_list=/etc/apt/sources.list.d/checkpoint-web-src.sources

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
need_src=0
cmp -s web/debian-src.sources "$src_list" || need_src=1

if ((${#missing[@]} > 0 || need_src)); then
  if [[ $(id -u) -eq 0 ]]; then as_root=(); else as_root=(sudo); fi
  # The deb-src entry lives in a file of its own so the machine's sources stay as they are.
  ((need_src)) && "${as_root[@]}" install -m 0644 web/debian-src.sources "$src_list"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  ((${#missing[@]} > 0)) && "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The page test's browser driver, pinned in web/test/package.json; installed into web/test/node_modules
# (git-ignored). It drives the Debian chromium above and downloads no browser of its own.
if [[ ! -d web/test/node_modules/playwright-core ]]; then
  (cd web/test && npm install --no-audit --no-fund --loglevel=error)
fi
echo "install-web-deps: emscripten $(dpkg-query -W -f='${Version}' emscripten), chromium $(dpkg-query -W -f='${Version}' chromium) ready"
