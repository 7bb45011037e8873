#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every C++ file of the compile database, in parallel, and
# checks that file names are snake_case. Fails on any finding.
#   scripts/lint.sh [BUILD_DIR]   (default build-lint; configured here, nothing is built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-lint}
# Configuring again brings the database up to date with the files the tree has now.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  >/dev/null

status=0
bad_names=$(git ls-files 'src/*' 'tests/*' 'fuzz/*.cc' 'fuzz/*.h' 'bench/*' |
  grep -E '\.(cc|h)$' | grep -vE '(^|/)[a-z0-9_]+\.(cc|h)$' || true)
if [ -n "$bad_names" ]; then
  echo "File names not in snake_case:"
  echo "$bad_names"
  status=1
fi

# The sources of the tree that the database compiles (generated files are left out).
mapfile -t files < <(python3 -c '
import json, os, sys
root = os.getcwd() + "/"
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root) and path[len(root):].split("/")[0] in ("src", "tests", "fuzz", "bench"):
        print(path)
' "$build/compile_commands.json" | sort -u)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet >"$log" 2>&1; then
  status=1
fi
# One line per finding: a finding in a header repeats for every file that includes it.
findings=$(grep -E ': (error|warning): ' "$log" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
elif [ $status -ne 0 ]; then
  cat "$log"
fi
echo "clang-tidy: ${#files[@]} files checked"
exit $status
