#!/usr/bin/env bash
# Lays out the tree's C++ sources as .clang-format says.
#   scripts/format.sh            formats every file in place
#   scripts/format.sh --check    changes nothing; lists the files that differ and exits 1
#   scripts/format.sh [--check] FILE...   only those files
# clang-format 14 by its versioned name (Debian 12's clang-format-14): another
# version may lay the same code out differently, so the check would flip with
# the machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="clang-format-14"

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi

if ! command -v "$tool" >/dev/null; then
  echo "format: $tool not found (Debian: apt-get install clang-format-14)" >&2
  exit 2
fi

cd "$root"
files=()
if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked and new files, never what .gitignore leaves out (build folders).
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort -u)
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
# A file deleted but still in the index is not there to format.
existing=()
for f in "${files[@]}"; do
  [ -f "$f" ] && existing+=("$f")
done
[ ${#existing[@]} -eq 0 ] && exit 0

jobs="${JOBS:-$(nproc)}"
if [ "$check" -eq 0 ]; then
  printf '%s\0' "${existing[@]}" | xargs -0 -n 16 -P "$jobs" "$tool" -i --style=file
  exit 0
fi

# Each file laid out on the side and compared: the names of those that differ.
mapfile -t differ < <(printf '%s\0' "${existing[@]}" | xargs -0 -n 8 -P "$jobs" sh -c '
  for f; do "$0" --style=file "$f" | cmp -s - "$f" || echo "$f"; done' "$tool" | sort)
if [ ${#differ[@]} -gt 0 ]; then
  printf 'format: laid out otherwise than .clang-format says: %s\n' "${differ[@]}"
  echo "format: ${#differ[@]} file(s); scripts/format.sh lays them out (git diff shows how)"
  exit 1
fi
echo "format: ${#existing[@]} files laid out as .clang-format says"
