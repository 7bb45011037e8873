#!/usr/bin/env bash
# Builds mrnxc and compiles the bundled example definition file (examples/mrnxdata.def).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target mrnxc
cd examples
../build/src/driver/mrnxc "$@"
echo
echo "Data file written to examples/mrnx.dat ($(wc -c <mrnx.dat) bytes)."
