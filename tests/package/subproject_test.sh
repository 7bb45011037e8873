#!/usr/bin/env bash
# Adds this tree to a parent project with add_subdirectory: the parent's empty build type must
# stay empty, no test or benchmark target may appear, a program links mrnx::reader with its
# installed-style <mrnx/reader/...> headers, and mrnx_add_datafile() runs the tree's own
# programs (shown by ninja -n: building them is the consumer test's part).
#   subproject_test.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cp -r "$source/tests/consumer" "$work/src"
cat >"$work/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(parent LANGUAGES CXX)
add_subdirectory("$source" mrnx)
add_executable(count_entries count_entries.cc)
target_link_libraries(count_entries PRIVATE mrnx::reader)
mrnx_add_datafile(game_data DEFINITION data/game.def OUTPUT game.dat)
CMAKE
cmake -S "$work/src" -B "$work/build" -G Ninja >"$work/configure.log" ||
  { cat "$work/configure.log"; fail "configure"; }
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$work/build/CMakeCache.txt")
[ -z "$type" ] || fail "the subproject set the parent's build type to '$type'"
targets=$(ninja -C "$work/build" -t targets all)
if grep -qE "_tests|_bench|fuzz" <<<"$targets"; then
  fail "the subproject builds tests or benchmarks"
fi
cmake --build "$work/build" --target count_entries >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "build"; }
plan=$(ninja -C "$work/build" -t commands game_data)
grep -q "mrnx/src/driver/mrnxc -i$work/src/data/game.def" <<<"$plan" ||
  { echo "$plan"; fail "the data file is not made by the tree's mrnxc"; }
if grep -q "Building CXX object mrnx/src/\(tool\|driver\)" "$work/build.log"; then
  fail "linking mrnx::reader built the programs too"
fi
echo "subproject build: ok"
