#!/usr/bin/env bash
# Times `mrnxtool check` beside mrnxc on generated definition files of about 100 MB with
# conditional lines, pair by pair, and prints the wall and processor seconds and peak memory
# of both with the ratios (the goal: check takes no longer than compiling): a clean file of
# plain kinds, the same with compressed kinds, and the plain one with a value that is no
# number in every thousandth entry (all of which check takes on mrnxc's one-pass route,
# placing those warnings itself).
# Check reads the lines on a second processor beside the route when it may use one: pin one
# processor (taskset -c N) to time it without, two to time it with.
#   bench/check_speed.sh [path/to/mrnxc] [path/to/mrnxtool] [entries]   (BENCH_RUNS=N runs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
mrnxc=${1:-$here/../build/src/driver/mrnxc}
mrnxtool=${2:-$here/../build/src/tool/mrnxtool}
entries=${3:-330000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() {  # $1 = entries, $2 = every how many entries a value is no number (0: none), $3 = 1
  # for compressed kinds
  awk -v n="$1" -v every="$2" -v packed="$3" 'BEGIN {
    print "VERSION 1"
    for (i = 1; i <= n; i++) {
      print "ENTRY"
      print "SUBENTRY STRING"
      printf "STRING \"Item number %d of the list\"\n", i
      print "IF DEMO STRING {}"
      print "ENDSUB"
      print packed ? "SUBENTRY STRCMPA" : "SUBENTRY STRING"
      print "STRING AlphabetSoup"
      print "ENDSUB"
      print "SUBENTRY RAWDATA"
      printf "DB %d %d 0x%x\n", i % 256, (i * 7) % 256, i % 256
      printf "DW %d\nDD %s\n", i % 65536, (every > 0 && i % every == 0) ? "many" : i * 31
      print "ENDSUB"
      print packed ? "SUBENTRY FORMATTEDCOMPX" : "SUBENTRY FORMATTED"
      print "DEFINE big 700"
      print "FORMAT CHAR INT LONG"
      printf "DATA %d big -%d\n", i % 100, i
      print "ENDSUB"
      print "ENDENT"
    }
  }'
}

printf '%-8s %-9s %7s %8s %8s %7s %8s %8s %7s %8s %8s\n' file MB check_s mrnxc_s x_wall \
  check_cpu mrnxc_cpu x_cpu check_MiB mrnxc_MiB x_peak
worst=0
for case in plain packed warned; do
  def=$work/$case.def
  case $case in
    plain) generate "$entries" 0 0 >"$def" ;;
    packed) generate "$entries" 0 1 >"$def" ;;
    warned) generate "$entries" 1000 0 >"$def" ;;
  esac
  bytes=$(stat -c %s "$def")
  measure_pair /dev/null /dev/null -- sh -c "exec '$mrnxtool' check '-i$def' 2>/dev/null" -- \
    "$mrnxc" "-i$def" "-o$work/out.dat"
  printf '%-8s %-9.1f %7.3f %8.3f %8.2f %7.3f %8.3f %8.2f %7.1f %8.1f %8.2f\n' "$case" \
    "$(mb "$bytes")" "$a_s" "$b_s" "$ratio" "$a_cpu" "$b_cpu" "$cpu_ratio" \
    "$(echo "$a_peak / 1024" | bc -l)" "$(echo "$b_peak / 1024" | bc -l)" \
    "$(echo "$a_peak / $b_peak" | bc -l)"
  [ "$(echo "$ratio > $worst" | bc -l)" = 1 ] && worst=$ratio
  rm -f "$def" "$work/out.dat"
done
printf 'goal: check no slower than compiling (largest wall ratio %.2f, ceiling 1.0): %s\n' \
  "$worst" "$(verdict "$worst" le 1.0)"
