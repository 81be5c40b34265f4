#!/usr/bin/env bash
# Checks that every C++ file of the game is laid out as .clang-format says, and names those that are
# not; with --fix it rewrites them instead.
#
#   tools/check_format.sh           exit 0 when every file is formatted, 1 when one is not
#   tools/check_format.sh --fix     format every file in place
#   tools/check_format.sh FILE...   check (or with --fix, format) only these files
#
# CLANG_FORMAT names the program (clang-format by default; tools/setup.sh test installs it).
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
files=()
for a in "$@"; do
  case "$a" in
    --fix) fix=1 ;;
    -*) echo "usage: tools/check_format.sh [--fix] [FILE...]" >&2; exit 2 ;;
    *) files+=("$a") ;;
  esac
done

CF=${CLANG_FORMAT:-clang-format}
if ! command -v "$CF" >/dev/null 2>&1; then
  echo "tools/check_format.sh: $CF is not installed (tools/setup.sh test installs it)" >&2
  exit 2
fi

if [ ${#files[@]} -eq 0 ]; then
  # The game's own C++ files: from git when the tree is a checkout, else every one below the tree.
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.hpp' '*.h' '*.cc')
  else
    mapfile -t files < <(find src server tests tools bench fuzz -type f \
      \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' \) | sort)
  fi
fi

if [ "$fix" -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P 4 "$CF" -i --style=file
  exit 0
fi

# One line per file that differs; clang-format's own report says where.
differing=$(printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P 4 sh -c '
  for f; do "$0" --dry-run --style=file "$f" 2>&1 | grep -q . && echo "$f"; done; true' "$CF" | sort)
if [ -n "$differing" ]; then
  echo "$differing"
  echo "$(echo "$differing" | wc -l) file(s) differ from .clang-format; tools/check_format.sh --fix formats them" >&2
  exit 1
fi
