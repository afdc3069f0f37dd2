#!/usr/bin/env bash
# Runs the libFuzzer targets of the fuzz preset, several at a time, each for SECONDS, and
# prints one line per target: runs, exec/s, coverage, new inputs, the slowest input (whole
# seconds), findings.
#   scripts/fuzz.sh SECONDS [JOBS] [target...]      (default: every target, 2 at a time)
# Seeds are fuzz/corpus/<target>; what a run learns goes to build/fuzz/corpus/<target>, and
# every crash, leak or time-out input to fuzz/crashes/<target>/ (commit those).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?seconds per target}"
jobs="${2:-2}"
shift $(( $# >= 2 ? 2 : $# ))
bin=build/fuzz/fuzz
[ -d "$bin" ] || { echo "fuzz: build the fuzz preset first" >&2; exit 2; }
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for t in "$bin"/fuzz_*; do targets+=("$(basename "$t" | sed 's/^fuzz_//')"); done
fi
logs=build/fuzz/logs
mkdir -p "$logs"
# A smaller quarantine than ASan's 256 MB: several fuzzers on a shared machine add up.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
    local t="$1"
    mkdir -p "build/fuzz/corpus/$t" "fuzz/crashes/$t"
    # -timeout: an input that takes this long counts as a hang (a finding); generous, since a
    # shared machine under load stalls a run for seconds.
    "$bin/fuzz_$t" "build/fuzz/corpus/$t" "fuzz/corpus/$t" -max_total_time="$seconds" \
        -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="fuzz/crashes/$t/" >"$logs/$t.log" 2>&1 || true
}

# Seconds in which every task of the machine waited for memory (the kernel's pressure
# figures): a time-out during such a stall says nothing about the input.
memory_stall() { awk '/^full/ { sub("total=", "", $5); printf "%d", $5 / 1000000 }' /proc/pressure/memory 2>/dev/null || echo 0; }
stall_start=$(memory_stall)

running=0
for t in "${targets[@]}"; do
    run_one "$t" &
    running=$(( running + 1 ))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$(( running - 1 ))
    fi
done
wait

status=0
printf "%-14s %10s %8s %6s %6s %8s %s\n" target runs exec/s cov ft slowest findings
for t in "${targets[@]}"; do
    log="$logs/$t.log"
    runs=$(grep -oE 'stat::number_of_executed_units: +[0-9]+' "$log" | awk '{print $2}' | tail -1 || true)
    speed=$(grep -oE 'stat::average_exec_per_sec: +[0-9]+' "$log" | awk '{print $2}' | tail -1 || true)
    cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | awk '{print $2}' || true)
    ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | awk '{print $2}' || true)
    slow=$(grep -oE 'stat::slowest_unit_time_sec: +[0-9]+' "$log" | awk '{print $2}' | tail -1 || true)
    found=$(grep -cE '^==[0-9]+==ERROR|runtime error:|ALARM: working on the last Unit|out-of-memory' "$log" || true)
    printf "%-14s %10s %8s %6s %6s %8s %s\n" "$t" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" \
        "${slow:-?} s" "$found"
    [ "$found" -eq 0 ] && [ -n "$runs" ] || status=1
done
for t in "${targets[@]}"; do
    # A time-out input is run again alone, so the note can tell a stalled machine from a slow
    # input; it still counts as a finding.
    for input in $(grep -oE "Test unit written to fuzz/crashes/$t/timeout-[0-9a-f]+" "$logs/$t.log" | awk '{print $5}'); do
        begin=$(date +%s%N)
        "$bin/fuzz_$t" -runs=1 -timeout=30 "$input" >/dev/null 2>&1 || true
        echo "$t: time-out input $input takes $(( ($(date +%s%N) - begin) / 1000000 )) ms alone"
    done
done
echo "machine: every task stalled on memory for $(( $(memory_stall) - stall_start )) s during the runs"
exit "$status"
