#!/usr/bin/env bash
# Copies the game's fonts from Debian's font packages into assets/fonts/, with their licences.
# The game ships its own copies because phones and browsers have no system font directory.
# Needs: fonts-inter, fonts-b612, fonts-dejavu-core (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/fonts
mkdir -p "$out"
copy() { install -m 644 "$1" "$out/$(basename "$1")"; }
copy /usr/share/fonts/opentype/inter/Inter-Medium.otf      # the UI
copy /usr/share/fonts/opentype/inter/Inter-Bold.otf        # titles and buttons
copy /usr/share/fonts/opentype/b612/B612-Regular.otf       # airport signs and the HUD
copy /usr/share/fonts/opentype/b612/B612-Bold.otf
copy /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf       # characters the others lack
install -m 644 /usr/share/doc/fonts-inter/copyright "$out/LICENSE-Inter.txt"
install -m 644 /usr/share/doc/fonts-b612/copyright "$out/LICENSE-B612.txt"
install -m 644 /usr/share/doc/fonts-dejavu-core/copyright "$out/LICENSE-DejaVu.txt"
echo "copy-fonts: $(ls "$out" | wc -l) files in $out"
