#!/usr/bin/env bash
# The run command: installs what is missing, builds the game and runs it with the given options
# (window when a display is available, otherwise headless; see --help).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Set-up output goes to stderr so that the game's own output is all that stdout carries.
# Only the game target is built, so a first run does not wait for the tests and benchmarks.
{
  bash "$root/scripts/install-deps.sh"
  bash "$root/scripts/build.sh" --target checkpoint
} >&2

# Run from the caller's directory so that relative paths in the options mean what they say.
exec "$root/build/checkpoint" "$@"
