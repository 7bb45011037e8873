#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer (the
# tests left out), then runs every target at the same time for SECONDS each (default 25) on its
# corpus. New inputs go to the build folder, never into fuzz/corpus. Fails when any target
# finds a crash, a broken property, a timeout or a memory blow-up; its log and the input that
# did it are kept in BUILD_DIR/fuzz-runs.
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR]   (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
build=${2:-build-fuzz}
scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMRNX_FUZZ=ON -DMRNX_SANITIZE=ON -DMRNX_BUILD_TESTS=OFF -DMRNX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

runs=$(cd "$build" && pwd)/fuzz-runs  # absolute: some targets work in a scratch folder
rm -rf "$runs"
mkdir -p "$runs"
pids=()
names=()
while read -r binary corpus dict; do
  [ -n "$binary" ] || continue
  name=$(basename "$binary")
  mkdir -p "$runs/$name/found" "$runs/$name/artifacts"
  # Per input: 25 s and 2 GiB at most (a loaded machine runs the sanitizers slowly).
  "$binary" "$runs/$name/found" "$corpus" ${dict:+-dict="$dict"} -max_total_time="$seconds" \
    -timeout=25 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$runs/$name/artifacts/" >"$runs/$name/log" 2>&1 &
  pids+=($!)
  names+=("$name")
done <"$build/fuzz_targets.txt"

status=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "$name: $(grep -m1 -oE 'Done [0-9]+ runs in [0-9]+ second' "$runs/$name/log" || echo done)"
  else
    status=1
    echo "$name: FAILED"
    grep -E 'fuzz property broken|ERROR|SUMMARY|Test unit written' "$runs/$name/log" || tail -20 "$runs/$name/log"
  fi
done
exit $status
