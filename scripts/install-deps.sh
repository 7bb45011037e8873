#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing: the compilers
# (GCC, and clang with its fuzzer runtime), CMake, Ninja and GoogleTest; clang-format,
# clang-tidy and python3 (which reads the compile database) for the style checks; Google
# Benchmark and zlib for the optional benchmarks; make, mandoc, man-db and dpkg-dev for the
# package tests (a consumer build with make, the man page lint and rendering, the .deb's
# dependencies). Does nothing when all are present.
#   scripts/install-deps.sh [PACKAGE...]   (named packages instead: other scripts' own needs)
set -euo pipefail
needed=(g++ cmake ninja-build libgtest-dev libbenchmark-dev zlib1g-dev bc clang-format clang
  clang-tidy libclang-rt-dev python3 make mandoc man-db dpkg-dev)
[ $# -gt 0 ] && needed=("$@")
missing=()
for package in "${needed[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Run as root, or install these packages: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
