#!/usr/bin/env bash
# Formats the C++ sources under src/, tests/ and bench/ with the repository's .clang-format.
#   format.sh          rewrites the files in place
#   format.sh --check  changes nothing; exits non-zero and shows the differences if a file is unformatted
# Files are those git knows of: tracked ones plus new ones that are not ignored.
set -euo pipefail

usage() { echo "usage: scripts/format.sh [--check]" >&2; }

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  -h | --help) usage; exit 0 ;;
  *) echo "format.sh: unknown argument: $1" >&2; usage; exit 2 ;;
esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

if ! command -v clang-format >/dev/null 2>&1; then
  echo "format.sh: clang-format not found; run scripts/install-deps.sh" >&2
  exit 1
fi

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "format.sh: not a git work tree; the files to format are the ones git knows of" >&2
  exit 1
fi

files=()
while IFS= read -r -d '' f; do
  [[ -f "$f" ]] && files+=("$f")  # skip tracked files deleted from the work tree
done < <(git ls-files -z --cached --others --exclude-standard -- \
  'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' | sort -zu)

if ((${#files[@]} == 0)); then
  echo "format.sh: no C++ files found"
  exit 0
fi

if ((check)); then
  if report=$(clang-format --style=file --dry-run -Werror "${files[@]}" 2>&1); then
    echo "format.sh: ${#files[@]} files are formatted"
  else
    echo "format.sh: not formatted (fix with: bash scripts/format.sh):" >&2
    grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    echo "format.sh: first differences:" >&2
    head -n 30 <<<"$report" >&2
    exit 1
  fi
else
  clang-format --style=file -i "${files[@]}"
  echo "format.sh: formatted ${#files[@]} files"
fi
