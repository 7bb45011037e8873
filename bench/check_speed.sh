#!/usr/bin/env bash
# Times `mrnxtool check` beside mrnxc on one generated definition file of about 100 MB with
# every kind of subentry, conditional lines and a few warnings, and prints both times and
# their ratio (the goal: check takes no longer than compiling).
#   bench/check_speed.sh [path/to/mrnxc] [path/to/mrnxtool] [entries]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mrnxc=${1:-$here/../build/src/driver/mrnxc}
mrnxtool=${2:-$here/../build/src/tool/mrnxtool}
entries=${3:-330000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$entries" 'BEGIN {
  print "VERSION 1"
  for (i = 1; i <= n; i++) {
    print "ENTRY"
    print "SUBENTRY STRING"
    printf "STRING \"Item number %d of the list\"\n", i
    print "IF DEMO STRING {}"
    print "ENDSUB"
    print "SUBENTRY STRCMPA"
    print "STRING AlphabetSoup"
    print "ENDSUB"
    print "SUBENTRY RAWDATA"
    printf "DB %d %d 0x%x\n", i % 256, (i * 7) % 256, i % 256
    printf "DW %d\nDD %d\n", i % 65536, i * 31
    print "ENDSUB"
    print "SUBENTRY FORMATTEDCOMPX"
    print "DEFINE big 700"
    print "FORMAT CHAR INT LONG"
    printf "DATA %d big -%d\n", i % 100, i
    print "ENDSUB"
    print "ENDENT"
  }
}' >"$work/big.def"

seconds() {  # runs "$@" and prints the wall time in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

mb=$(echo "$(stat -c %s "$work/big.def") / 1000000" | bc -l)
compile=$(seconds "$mrnxc" "-i$work/big.def" "-o$work/out.dat")
check=$(seconds "$mrnxtool" check "-i$work/big.def" "-o$work/out.dat")
printf '%-10s %10s %10s %10s %10s\n' entries MB mrnxc_s check_s check/mrnxc
printf '%-10s %10.1f %10.3f %10.3f %10.2f\n' "$entries" "$mb" "$compile" "$check" \
  "$(echo "$check / $compile" | bc -l)"
