# Shared by the bench scripts (sourced, not run): timing a command several times with its peak
# memory, and ratios of two commands taken pair by pair. Times are wall seconds from the shell's
# clock; processor time (user + system) and peak memory (the largest resident set of the
# process) come from /usr/bin/time -v.

bench_runs=${BENCH_RUNS:-3}

# run_once OUT_FILE CMD...: runs CMD with its standard output into OUT_FILE and prints
# "seconds peak_kB cpu_seconds".
run_once() {
  local out=$1 start end peak cpu stats
  shift
  stats=$(mktemp)
  start=$(date +%s.%N)
  /usr/bin/time -v -o "$stats" "$@" >"$out" 2>/dev/null || true
  end=$(date +%s.%N)
  peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$stats")
  cpu=$(awk -F': ' '/User time|System time/ { t += $2 } END { print t + 0 }' "$stats")
  rm -f "$stats"
  echo "$(echo "$end - $start" | bc -l) ${peak:-0} $cpu"
}

# median: the median of the numbers on standard input, one a line.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2];
                                       else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# measure_pair OUT_A OUT_B -- CMD_A... -- CMD_B...: runs A and B in turn bench_runs times (after
# one warm-up pair) and sets: a_s, b_s (median seconds), ratio (median of A/B pair by pair),
# a_cpu, b_cpu, cpu_ratio (the same for processor seconds), a_peak, b_peak (largest peak kB
# over the runs).
measure_pair() {
  local out_a=$1 out_b=$2
  shift 2
  [ "$1" = -- ] && shift
  local -a cmd_a=() cmd_b=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do cmd_a+=("$1"); shift; done
  shift
  cmd_b=("$@")
  local i ta tb pa pb ca cb times_a="" times_b="" ratios="" cpus_a="" cpus_b="" cpu_ratios=""
  a_peak=0
  b_peak=0
  run_once "$out_a" "${cmd_a[@]}" >/dev/null
  run_once "$out_b" "${cmd_b[@]}" >/dev/null
  for ((i = 0; i < bench_runs; i++)); do
    read -r ta pa ca < <(run_once "$out_a" "${cmd_a[@]}")
    read -r tb pb cb < <(run_once "$out_b" "${cmd_b[@]}")
    times_a+="$ta"$'\n'
    times_b+="$tb"$'\n'
    ratios+="$(echo "$ta / $tb" | bc -l)"$'\n'
    cpus_a+="$ca"$'\n'
    cpus_b+="$cb"$'\n'
    # Processor time comes in hundredths: a command quicker than that counts as 0.01 s.
    cpu_ratios+="$(echo "$ca / ($cb + ($cb < 0.01) * 0.01)" | bc -l)"$'\n'
    [ "$pa" -gt "$a_peak" ] && a_peak=$pa
    [ "$pb" -gt "$b_peak" ] && b_peak=$pb
  done
  a_s=$(printf '%s' "$times_a" | median)
  b_s=$(printf '%s' "$times_b" | median)
  ratio=$(printf '%s' "$ratios" | median)
  a_cpu=$(printf '%s' "$cpus_a" | median)
  b_cpu=$(printf '%s' "$cpus_b" | median)
  cpu_ratio=$(printf '%s' "$cpu_ratios" | median)
}

# verdict VALUE OP LIMIT: "met" or "NOT met" for VALUE <= LIMIT (OP le) or >= LIMIT (OP ge).
verdict() {
  local ok
  if [ "$2" = le ]; then ok=$(echo "$1 <= $3" | bc -l); else ok=$(echo "$1 >= $3" | bc -l); fi
  [ "$ok" = 1 ] && echo met || echo "NOT met"
}

# mb BYTES: bytes in MB (10^6).
mb() { echo "$1 / 1000000" | bc -l; }
