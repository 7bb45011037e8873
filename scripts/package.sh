#!/usr/bin/env bash
# Builds a Release mrnx and makes its packages with CPack: a .deb (programs, reader library and
# headers, CMake package, man pages, bash completion, docs and examples) and a .tar.gz of the
# same tree. The packages are left in the build folder.
#   scripts/package.sh [BUILD_DIR]   (default build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${1:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMRNX_BUILD_TESTS=OFF \
  -DMRNX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack)
ls -l "$build"/*.deb "$build"/*.tar.gz
