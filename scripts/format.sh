#!/usr/bin/env bash
# Formats every C++ source in the tree with the project's .clang-format.
#   scripts/format.sh          rewrite the files in place
#   scripts/format.sh --check  change nothing; list the files that differ and fail if any do
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  # One run over every file; clang-format names each file that would change.
  if ! out=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
    printf '%s\n' "$out" | grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u | sed 's/^/format: differs from .clang-format: /' >&2
    echo "format: run scripts/format.sh to fix" >&2
    exit 1
  fi
  exit 0
fi
clang-format -i "${files[@]}"
