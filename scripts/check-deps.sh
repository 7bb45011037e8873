#!/usr/bin/env bash
# Fails when an include breaks the one-way dependencies of the libraries: the engines (src/lzw,
# src/lzss) include only their own folder and the shared low-level headers named below, the
# file-I/O library only its own folder, and the reader neither the compiler driver nor the tool.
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
check lzw "lzw/|$shared"
check lzss "lzss/|$shared"
check fileio "fileio/"
check reader "reader/|datafile/|fileio/|lzw/|lzss/"
exit $status
