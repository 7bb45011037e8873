#!/usr/bin/env bash
# Fails when any C++ file of the tree is not formatted as .clang-format says.
#   scripts/check-format.sh        check only
#   scripts/check-format.sh --fix  format the files in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cc' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run -Werror "${files[@]}"
fi
