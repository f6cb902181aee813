#!/usr/bin/env bash
# Rasterises the icons (scripts/make-icons.mjs) with two npm packages installed into a cache
# directory outside the tree. Needs Node.js and npm; only people changing the icons run it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools=${ICON_TOOLS:-$HOME/.cache/checkpoint-icon-tools}
mkdir -p "$tools"
if [[ ! -d "$tools/node_modules/@resvg/resvg-js" || ! -d "$tools/node_modules/@iconify-json/fluent-emoji-flat" ]]; then
  (cd "$tools" && { [[ -f package.json ]] || npm init -y >/dev/null; } &&
    npm install --no-audit --no-fund @iconify-json/fluent-emoji-flat@1.2.6 @resvg/resvg-js@2.6.2)
fi
ICON_TOOLS="$tools" node scripts/make-icons.mjs
