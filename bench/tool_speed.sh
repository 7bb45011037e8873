#!/usr/bin/env bash
# Times mrnxtool on a large plain data file (about 300 MB at the default size) compiled from a
# generated definition file: `verify` beside `cat` of the file, pair by pair; `list --json` as
# MB of JSON written per second; and the peak memory of `decompile` against the data file's
# size. Each is reported beside its goal.
#   bench/tool_speed.sh [path/to/build] [entries]   (default build/ and 900000 entries;
#   BENCH_RUNS=N sets the number of runs, default 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
build=${1:-$here/../build}
entries=${2:-900000}
mrnxc=$build/src/driver/mrnxc
mrnxtool=$build/src/tool/mrnxtool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$entries" 'BEGIN {
  line = "a line of text long enough to make strings the larger part"
  for (i = 1; i <= n; i++) {
    print "ENTRY"
    print "SUBENTRY STRING"
    for (s = 0; s < 4; s++) printf "STRING \"%d.%d %s\"\n", i, s, line
    print "ENDSUB"
    print "SUBENTRY RAWDATA"
    printf "DB"; for (v = 0; v < 16; v++) printf " %d", (i + v) % 256; printf "\n"
    printf "DD %d %d\n", i, i * 7
    print "ENDSUB"
    print "SUBENTRY FORMATTED"
    print "FORMAT CHAR INT LONG"
    printf "DATA %d %d -%d\n", i % 100, i % 30000, i
    print "ENDSUB"
    print "ENDENT"
  }
}' >"$work/big.def"
"$mrnxc" "-i$work/big.def" "-o$work/big.dat" >/dev/null
rm -f "$work/big.def"
bytes=$(stat -c %s "$work/big.dat")
printf 'data file: %.1f MB, %d entries; median of %d runs\n' "$(mb "$bytes")" "$entries" "$bench_runs"

measure_pair /dev/null /dev/null -- "$mrnxtool" verify "$work/big.dat" -- cat "$work/big.dat"
printf 'verify        %8.3f s, cat %.3f s: %.1fx cat (ceiling 10: %s), peak %.1f MB\n' "$a_s" "$b_s" \
  "$ratio" "$(verdict "$ratio" le 10)" "$(echo "$a_peak / 1024" | bc -l)"

measure_pair "$work/list.json" /dev/null -- "$mrnxtool" list --json "$work/big.dat" -- \
  cat "$work/big.dat"
json=$(stat -c %s "$work/list.json")
rate=$(echo "$(mb "$json") / $a_s" | bc -l)
rm -f "$work/list.json"
printf 'list --json   %8.3f s for %.1f MB of JSON: %.1f MB/s (floor 200: %s), peak %.1f MB\n' \
  "$a_s" "$(mb "$json")" "$rate" "$(verdict "$rate" ge 200)" "$(echo "$a_peak / 1024" | bc -l)"

measure_pair /dev/null /dev/null -- sh -c "rm -rf '$work/out' && exec '$mrnxtool' decompile \
'$work/big.dat' -o '$work/out'" -- cat "$work/big.dat"
peak_x=$(echo "$a_peak * 1024 / $bytes" | bc -l)
printf 'decompile     %8.3f s, peak %.1f MB: %.2fx the data file (ceiling 2: %s)\n' "$a_s" \
  "$(echo "$a_peak / 1024" | bc -l)" "$peak_x" "$(verdict "$peak_x" le 2)"
