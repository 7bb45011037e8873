#!/usr/bin/env bash
# Times mrnxc on a large generated definition file that uses every compressed kind (strings of
# each LZW kind and STRCMPX, large RAWDATACOMPX and FORMATTEDCOMPX blocks), beside the same
# file under -n, and reports MB of definition text per second for both.
#   bench/compressed_speed.sh [path/to/mrnxc] [entries]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mrnxc=${1:-$here/../build/src/driver/mrnxc}
entries=${2:-20000}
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

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

mb=$(echo "$(stat -c %s "$work/mixed.def") / 1000000" | bc -l)
packed=$(seconds "$mrnxc" "-i$work/mixed.def" "-o$work/packed.dat")
plain=$(seconds "$mrnxc" "-i$work/mixed.def" "-o$work/plain.dat" -n)
printf 'definition file: %.1f MB, %d entries\n' "$mb" "$entries"
printf '%-14s %8s %8s %12s\n' run seconds MB/s 'output MB'
printf '%-14s %8.3f %8.1f %12.1f\n' compressed "$packed" "$(echo "$mb / $packed" | bc -l)" \
  "$(echo "$(stat -c %s "$work/packed.dat") / 1000000" | bc -l)"
printf '%-14s %8.3f %8.1f %12.1f\n' "plain (-n)" "$plain" "$(echo "$mb / $plain" | bc -l)" \
  "$(echo "$(stat -c %s "$work/plain.dat") / 1000000" | bc -l)"
printf 'compression costs %.2fx the plain compile\n' "$(echo "$packed / $plain" | bc -l)"
