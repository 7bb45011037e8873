#!/usr/bin/env bash
# Every man page of the tree passes mandoc -Tlint with no message at all, style ones included.
#   man_lint.sh SOURCE_DIR
set -euo pipefail
status=0
for page in "$1"/man/*.[0-9]; do
  if ! out=$(mandoc -Tlint -W style "$page" 2>&1) || [ -n "$out" ]; then
    echo "$out"
    status=1
  fi
done
exit $status
