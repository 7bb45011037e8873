#!/usr/bin/env bash
# Times plain compiles of generated definition files (STRING, RAWDATA and FORMATTED entries)
# beside `wc -l` on the same file, pair by pair, and reports each size's MB/s, its ratio to
# `wc -l`, its time per million entries (linear growth keeps that flat), its processor time
# (user + system: a figure that a busy machine moves less than the wall time, though it leaves
# out the waits for the device) and its peak memory against the definition file's size, each
# beside the goal it is held to. The output file is replaced on every run but the first, as a
# rebuild replaces it; where the file system discards freed blocks at once, that replacing is
# part of the time.
#   bench/compile_speed.sh [path/to/mrnxc] [entries ...]     (default 10000 100000 1000000;
#   add 4000000 for the linearity check; BENCH_RUNS=N sets the runs per size, default 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
mrnxc=${1:-$here/../build/src/driver/mrnxc}
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(10000 100000 1000000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() {  # $1 = number of entries
  awk -v n="$1" 'BEGIN {
    print "VERSION 1"
    for (i = 1; i <= n; i++) {
      print "ENTRY"
      print "SUBENTRY STRING"
      printf "STRING \"Item number %d of the list\"\n", i
      print "STRING {}"
      print "ENDSUB"
      print "SUBENTRY RAWDATA"
      printf "DB %d %d 0x%x\n", i % 256, (i * 7) % 256, i % 4096
      printf "DW %d\nDD %d\n", i % 65536, i * 31
      print "ENDSUB"
      print "SUBENTRY FORMATTED"
      print "DEFINE big 70000"
      print "FORMAT CHAR INT LONG"
      printf "DATA %d big -%d\n", i % 100, i
      print "ENDSUB"
      print "ENDENT"
    }
  }'
}

echo "plain compile, median of $bench_runs runs each"
printf '%-9s %8s %8s %8s %8s %8s %9s %10s %9s %9s\n' entries def_MB mrnxc_s cpu_s MB/s \
  wc_l_s 'x_wc_l' 's/M_entr' peak_MB 'x_def'
goal1=""
goal2=""
for n in "${sizes[@]}"; do
  def=$work/def-$n.def
  generate "$n" >"$def"
  bytes=$(stat -c %s "$def")
  measure_pair /dev/null /dev/null -- "$mrnxc" "-i$def" "-o$work/out.dat" -- wc -l "$def"
  rate=$(echo "$(mb "$bytes") / $a_s" | bc -l)
  per_m=$(echo "$a_s * 1000000 / $n" | bc -l)
  peak_x=$(echo "$a_peak * 1024 / $bytes" | bc -l)
  printf '%-9s %8.1f %8.3f %8.2f %8.1f %8.3f %9.1f %10.3f %9.1f %9.2f\n' "$n" "$(mb "$bytes")" \
    "$a_s" "$a_cpu" "$rate" "$b_s" "$ratio" "$per_m" "$(echo "$a_peak / 1024" | bc -l)" "$peak_x"
  if [ "$n" -ge 1000000 ]; then
    goal1+=$(printf '  %s entries: %.1f MB/s (floor 400: %s), %.1fx wc -l (ceiling 15: %s)' \
      "$n" "$rate" "$(verdict "$rate" ge 400)" "$ratio" "$(verdict "$ratio" le 15)")$'\n'
    goal2+=$(printf '  %s entries: peak %.2fx the definition file (ceiling 1.3: %s)' \
      "$n" "$peak_x" "$(verdict "$peak_x" le 1.3)")$'\n'
  fi
  rm -f "$def" "$work/out.dat"
done
if [ -n "$goal1" ]; then
  printf 'goal 1, plain compile speed (s/M_entr flat up to 4M entries means linear):\n%s' "$goal1"
  printf 'goal 2, plain compile peak memory:\n%s' "$goal2"
fi
