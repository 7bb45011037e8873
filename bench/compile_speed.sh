#!/usr/bin/env bash
# Times mrnxc on generated plain definition files of 10 thousand, 100 thousand and 1 million
# entries and reports MB of definition text per second, beside `wc -l` on the same file as the
# floor of reading it at all.
#   bench/compile_speed.sh [path/to/mrnxc] [extra mrnxc options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mrnxc=${1:-$here/../build/src/driver/mrnxc}
shift || true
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

seconds() {  # runs "$@" and prints the wall time in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

printf '%-10s %10s %10s %10s %10s %10s\n' entries MB mrnxc_s MB/s wc_l_s wc_MB/s
for n in 10000 100000 1000000; do
  def=$work/def-$n.def
  generate "$n" >"$def"
  bytes=$(stat -c %s "$def")
  mb=$(echo "$bytes / 1000000" | bc -l)
  t=$(seconds "$mrnxc" "-i$def" "-o$work/out.dat" "$@")
  w=$(seconds wc -l "$def")
  printf '%-10s %10.1f %10.3f %10.1f %10.3f %10.1f\n' "$n" "$mb" "$t" \
    "$(echo "$mb / $t" | bc -l)" "$w" "$(echo "$mb / $w" | bc -l)"
done
