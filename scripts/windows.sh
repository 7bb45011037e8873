#!/usr/bin/env bash
# Cross-builds the Windows programs (mrnxc.exe, mrnxtool.exe) and every test program with
# MinGW-w64, then runs the whole test suite under Wine.
#   scripts/windows.sh [BUILD_DIR] [extra cmake arguments...]   (BUILD_DIR: build-windows)
# Installs the Debian packages it needs when any is missing. Wine keeps its own files in
# BUILD_DIR/wine and prints nothing of its own; no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
shift || true

scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64 googletest cmake ninja-build

# Debian ships the 64-bit loader as wine64, outside PATH on some releases.
wine=$(command -v wine64 || true)
if [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; fi
if [ -z "$wine" ]; then wine=$(command -v wine); fi
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

mkdir -p "$build"
build=$(cd "$build" && pwd)
export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
# No Mono or Gecko install prompt on the first start; console programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY=
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix in $WINEPREFIX"
  timeout 300 "$wine" wineboot --init >/dev/null 2>&1 || true
  timeout 120 "$wineserver" -w || true
fi
# One server for the whole run instead of one per test program; stopped on the way out.
# Its background services start with the first program and keep the standard streams they
# inherit open, so they are started here, away from the build's and the tests' pipes.
"$wineserver" -p
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
"$wine" wineboot </dev/null >/dev/null 2>&1 || true

emulator="env;WINEPREFIX=$WINEPREFIX;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;$wine"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DMRNX_BUILD_BENCH=OFF "$@"
cmake --build "$build" -j "$(nproc)"
# Wine now and then fails to start a test program at all when many start at once (the test
# ends in a few milliseconds with no output); such a test is run again, up to three times.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --repeat until-pass:3

# The release package: both programs, the README, docs and examples, and programs that need
# no DLL beyond the system's own.
rm -f "$build"/mrnx-*-win64.zip
(cd "$build" && cpack -G ZIP >/dev/null)
package=$(ls "$build"/mrnx-*-win64.zip)
listing=$(cmake -E tar tf "$package")
for file in bin/mrnxc.exe bin/mrnxtool.exe share/doc/mrnx/README.md share/doc/mrnx/docs/format.md \
  share/doc/mrnx/examples/mrnxdata.def; do
  grep -q "/$file\$" <<<"$listing" || { echo "$package lacks $file" >&2; exit 1; }
done
for program in "$build"/src/driver/mrnxc.exe "$build"/src/tool/mrnxtool.exe; do
  if x86_64-w64-mingw32-objdump -p "$program" | grep -i 'DLL Name: lib'; then
    echo "$program needs a DLL of the compiler's" >&2
    exit 1
  fi
done
echo "Package: $package"
