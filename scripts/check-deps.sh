#!/usr/bin/env bash
# Fails when an include breaks the one-way dependencies of the libraries: the engines (src/lzw,
# src/lzss) include only their own folder and the shared low-level headers named below, the
# file-I/O library only its own folder, and the reader neither the compiler driver nor the tool.
# Headers of the tree are included with quotes, which is what makes the check see them all.
set -euo pipefail
cd "$(dirname "$0")/.."
shared='datafile/|deffile/record_list\.h'
status=0
check() {  # folder, pattern of the includes it may use
  local folder=$1 allowed=$2
  while IFS= read -r line; do
    echo "not allowed in src/$folder: $line"
    status=1
  done < <(grep -rn '#include "' "src/$folder" | grep -Ev "#include \"($allowed)")
}
while IFS= read -r line; do
  echo "a header of the tree in angle brackets: $line"
  status=1
done < <(grep -rnE '#include <(datafile|deffile|lzw|lzss|fileio|driver|reader|tool)/' src || true)
check lzw "lzw/|$shared"
check lzss "lzss/|$shared"
check fileio "fileio/"
check reader "reader/|datafile/|fileio/|lzw/|lzss/"
exit $status
