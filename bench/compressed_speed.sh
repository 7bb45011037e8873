#!/usr/bin/env bash
# Times mrnxc on a large generated definition file that uses every compressed kind (strings of
# each LZW kind and STRCMPX, RAWDATACOMPX and FORMATTEDCOMPX blocks) beside the same file under
# -n, pair by pair, and reports the ratio of the two (the goal: a compressed compile within
# 1.3x of the -n compile) and the peak memory of each.
# The same pair on one core (the first the script may run on, or ONE_CORE=N) gives the whole
# engine work beside the reading, which the threaded compile spreads over the other cores.
#   bench/compressed_speed.sh [path/to/mrnxc] [entries]   (default 200000; BENCH_RUNS=N sets
#   the number of pairs, default 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
mrnxc=${1:-$here/../build/src/driver/mrnxc}
entries=${2:-200000}
one_core=${ONE_CORE:-$(taskset -cp $$ | sed 's/.*: //; s/[-,].*//')}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$entries" 'BEGIN {
  srand(7)
  split("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda", w, " ")
  for (i = 1; i <= n; i++) {
    print "ENTRY"
    print "SUBENTRY STRCMP"
    for (s = 0; s < 4; s++) printf "STRING \"%s %s, number %d.\"\n", w[1 + i % 11], w[1 + s], i * s
    print "ENDSUB"
    print "SUBENTRY STRCMPK"
    printf "STRING ROOM_%d#%d\nSTRING KEY_%s!\n", i, i % 7, toupper(w[1 + i % 11])
    print "ENDSUB"
    print "SUBENTRY STRCMPT"
    printf "STRING \"The %s door opens (%d).\"\n", w[1 + i % 11], i
    print "ENDSUB"
    print "SUBENTRY STRCMPA"
    printf "STRING %s%s\n", w[1 + i % 11], w[1 + (i * 3) % 11]
    print "ENDSUB"
    print "SUBENTRY STRCMPX"
    for (s = 0; s < 4; s++) printf "STRING \"%s %s %s\"\n", w[1 + s], w[1 + i % 11], w[1 + (i + s) % 11]
    print "ENDSUB"
    print "SUBENTRY RAWDATACOMPX"
    for (l = 0; l < 6; l++) {
      printf "DB"; for (v = 0; v < 16; v++) printf " %d", int(rand() * 8); printf "\n"
    }
    printf "DW %d %d\nDD %d\n", i % 65536, (i * 7) % 65536, i * 31
    print "ENDSUB"
    print "SUBENTRY FORMATTEDCOMPX"
    print "DEFINE big 70000"
    print "FORMAT CHAR INT LONG"
    for (l = 0; l < 4; l++) printf "DATA %d big -%d\n", (i + l) % 100, i
    print "ENDSUB"
    print "ENDENT"
  }
}' >"$work/mixed.def"

bytes=$(stat -c %s "$work/mixed.def")
measure_pair /dev/null /dev/null -- "$mrnxc" "-i$work/mixed.def" "-o$work/packed.dat" -- \
  "$mrnxc" "-i$work/mixed.def" "-o$work/plain.dat" -n
printf 'definition file: %.1f MB, %d entries; median of %d pairs\n' "$(mb "$bytes")" "$entries" \
  "$bench_runs"
printf '%-14s %8s %8s %10s %9s %7s\n' run seconds MB/s output_MB peak_MB x_def
printf '%-14s %8.3f %8.1f %10.1f %9.1f %7.2f\n' compressed "$a_s" "$(echo "$(mb "$bytes") / $a_s" | bc -l)" \
  "$(mb "$(stat -c %s "$work/packed.dat")")" "$(echo "$a_peak / 1024" | bc -l)" \
  "$(echo "$a_peak * 1024 / $bytes" | bc -l)"
printf '%-14s %8.3f %8.1f %10.1f %9.1f %7.2f\n' "plain (-n)" "$b_s" "$(echo "$(mb "$bytes") / $b_s" | bc -l)" \
  "$(mb "$(stat -c %s "$work/plain.dat")")" "$(echo "$b_peak / 1024" | bc -l)" \
  "$(echo "$b_peak * 1024 / $bytes" | bc -l)"
threaded_ratio=$ratio
cores=$(nproc)
measure_pair /dev/null /dev/null -- taskset -c "$one_core" "$mrnxc" "-i$work/mixed.def" \
  "-o$work/packed.dat" -- taskset -c "$one_core" "$mrnxc" "-i$work/mixed.def" "-o$work/plain.dat" -n
printf 'on one core (%s): compressed %.3f s, -n %.3f s, %.2fx\n' "$one_core" "$a_s" "$b_s" "$ratio"
printf 'goal 3: compressed compile %.2fx the -n compile on %d cores (ceiling 1.3: %s)\n' \
  "$threaded_ratio" "$cores" "$(verdict "$threaded_ratio" le 1.3)"
