#!/usr/bin/env bash
# Times mrnxc on a generated definition file of one-string LZW subentries beside the same file
# with STRING subentries, pair by pair, for each LZW kind: what setting up an engine per
# subentry costs on top of writing the string plainly (the goal: at most 1.5x). Each pair runs
# once pinned to one core and once on the cores given for the threaded compile. Then the same
# for reading the two data files back, on the one core: mrnxtool verify and decompile.
#   bench/one_string_speed.sh [path/to/mrnxc] [entries]   (default 200000; BENCH_RUNS=N sets the
#   number of pairs, default 3; ONE_CORE=N the core of the one-core runs, default 13;
#   ALL_CORES=LIST the cores of the threaded runs, default every core; MRNXTOOL=PATH the
#   mrnxtool that reads, default the one built beside mrnxc)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
mrnxc=${1:-$here/../build/src/driver/mrnxc}
mrnxtool=${MRNXTOOL:-$(dirname "$mrnxc")/../tool/mrnxtool}
entries=${2:-200000}
one_core=${ONE_CORE:-13}
all_cores=${ALL_CORES:-0-$(($(nproc --all) - 1))}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() {  # $1 = the kind of every subentry, $2 = the string's text pattern
  awk -v n="$entries" -v kind="$1" -v text="$2" 'BEGIN {
    for (i = 1; i <= n; i++) {
      print "ENTRY"
      print "SUBENTRY " kind
      printf "STRING \"" text "\"\n", i % 1000
      print "ENDSUB"
      print "ENDENT"
    }
  }'
}

# The text of each kind's string: what that kind's seeding accepts, about 20 bytes.
declare -A texts=([STRCMP]='The door opens (%d).' [STRCMPK]='ROOM_%d#KEY_DOOR!'
  [STRCMPT]='The door opens (%d).' [STRCMPA]='TheDoorOpensSlowly')
kinds=(STRCMP STRCMPK STRCMPT STRCMPA)

echo "one-string subentries: $entries entries of one subentry each; median of $bench_runs pairs"
printf '%-8s %-10s %9s %9s %9s %12s\n' kind cores lzw_s string_s ratio ns_per_sub
goal=""
reading=""
for kind in "${kinds[@]}"; do
  generate "$kind" "${texts[$kind]}" >"$work/lzw.def"
  generate STRING "${texts[$kind]}" >"$work/plain.def"
  for cores in "$one_core" "$all_cores"; do
    measure_pair /dev/null /dev/null -- taskset -c "$cores" "$mrnxc" "-i$work/lzw.def" \
      "-o$work/lzw.dat" -- taskset -c "$cores" "$mrnxc" "-i$work/plain.def" "-o$work/plain.dat"
    extra=$(echo "($a_s - $b_s) * 1000000000 / $entries" | bc -l)
    printf '%-8s %-10s %9.3f %9.3f %9.2f %12.0f\n' "$kind" "$cores" "$a_s" "$b_s" "$ratio" "$extra"
    goal+=$(printf '  %-8s on cores %-6s %.2fx a STRING subentry (ceiling 1.5: %s)' "$kind" \
      "$cores" "$ratio" "$(verdict "$ratio" le 1.5)")$'\n'
  done
  for command in verify decompile; do
    read_cmd=("$mrnxtool" "$command")
    [ "$command" = verify ] || read_cmd=(sh -c "rm -rf '$work/out' && exec \"\$0\" \"\$@\" -o \
'$work/out'" "$mrnxtool" "$command")
    measure_pair /dev/null /dev/null -- taskset -c "$one_core" "${read_cmd[@]}" "$work/lzw.dat" \
      -- taskset -c "$one_core" "${read_cmd[@]}" "$work/plain.dat"
    extra=$(echo "($a_s - $b_s) * 1000000000 / $entries" | bc -l)
    printf '%-8s %-10s %9.3f %9.3f %9.2f %12.0f\n' "$kind" "$command" "$a_s" "$b_s" "$ratio" "$extra"
    reading+=$(printf '  %-8s %-9s %.2fx a STRING subentry (ceiling 1.5: %s)' "$kind" "$command" \
      "$ratio" "$(verdict "$ratio" le 1.5)")$'\n'
  done
done
echo "goal 4: a one-string LZW subentry against a STRING subentry, whole compile"
printf '%s' "$goal"
echo "goal 4: the same in mrnxtool, reading the data files back on core $one_core"
printf '%s' "$reading"
