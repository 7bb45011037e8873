#!/usr/bin/env bash
# Installs mrnx into a temporary prefix, then builds tests/consumer against it with one CMake
# generator, out of source, and checks the build steps a user relies on: the first build
# compiles the data file, a second build does nothing, touching an included file rebuilds it,
# and changing DEFINES or NO_COMPRESSION rebuilds it.
#   consumer_test.sh BUILD_DIR SOURCE_DIR GENERATOR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) generator=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL ($generator): $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cp -r "$source/tests/consumer" "$work/src"
consumer=$work/build

configure() {
  cmake -S "$work/src" -B "$consumer" -G "$generator" -DCMAKE_PREFIX_PATH="$work/prefix" "$@" \
    >"$work/configure.log" || { cat "$work/configure.log"; fail "configure"; }
}
# Builds, keeping the log; true when the data file was compiled in this build.
build_compiles() {
  cmake --build "$consumer" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build"; }
  grep -q "Compiling data file game.dat" "$work/build.log"
}
# True when the build tool has nothing to do.
up_to_date() {
  if [ "$generator" = Ninja ]; then
    [[ $(ninja -C "$consumer" -n) == *"no work to do"* ]]
  else
    ! build_compiles && ! grep -q "Building CXX\|Linking" "$work/build.log"
  fi
}
count() { "$consumer/count_entries" "$consumer/game.dat"; }

configure
build_compiles || fail "the first build did not compile the data file"
[ "$(count)" = "2 entries" ] || fail "first build: $(count)"
up_to_date || fail "a second build with nothing changed did work"

sleep 1  # a newer time stamp on file systems that keep whole seconds
touch "$work/src/data/names.txt"
build_compiles || fail "touching an included file did not rebuild the data file"
up_to_date || fail "the build after touching an include did not settle"

configure -DCONSUMER_DEFINES=EXTRA
build_compiles || fail "changing DEFINES did not rebuild the data file"
[ "$(count)" = "3 entries" ] || fail "with EXTRA: $(count)"
up_to_date || fail "the build after changing DEFINES did not settle"

configure -DCONSUMER_NO_COMPRESSION=ON
build_compiles || fail "NO_COMPRESSION did not rebuild the data file"
listing=$("$work/prefix/bin/mrnxtool" list "$consumer/game.dat")
[[ $listing != *STRCMPT* ]] || fail "NO_COMPRESSION left a compressed subentry"
up_to_date || fail "the build after NO_COMPRESSION did not settle"

echo "consumer build with $generator: ok"
