#!/usr/bin/env bash
# Builds mrnxc and mrnxtool and compiles the bundled example definition file
# (examples/mrnxdata.def -> examples/mrnx.dat), then checks the result with mrnxtool verify.
# Arguments are passed on to mrnxc (-dDEMO, -n, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target mrnxc mrnxtool
cd examples
../build/src/driver/mrnxc "$@"
echo
../build/src/tool/mrnxtool verify mrnx.dat
echo "Data file written to examples/mrnx.dat ($(wc -c <mrnx.dat) bytes)."
echo "The programs: build/src/driver/mrnxc and build/src/tool/mrnxtool."
