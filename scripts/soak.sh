#!/usr/bin/env bash
# A long headless run of the sanitizer build with a random finger on the screen, or the
# automatic player playing whole loops from the home screen (scene "bot"). The game ends itself
# after the wall time (--wall-seconds: its own quit, so the stores are saved and the leak check
# at exit runs). The resident memory is sampled into a CSV kept after the run; fails on any
# sanitizer report, a non-zero exit or a run that does not end.
#   scripts/soak.sh [minutes=60] [sample-seconds=60] [scene=arena|home|bot]
# SOAK_DIR names the folder of the CSV and the logs (default build/soak-<date>-<scene>).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-60}"
every="${2:-60}"
scene="${3:-arena}"
app=${SOAK_APP:-build/asan/app/devour}
[ -x "$app" ] || { echo "soak: build the asan preset first" >&2; exit 2; }
[[ "$minutes" =~ ^[0-9]+$ && "$minutes" -gt 0 ]] || { echo "soak: minutes must be a whole number above 0" >&2; exit 2; }
[[ "$every" =~ ^[0-9]+$ && "$every" -gt 0 ]] || { echo "soak: sample-seconds must be a whole number above 0" >&2; exit 2; }
out="${SOAK_DIR:-build/soak-$(date +%Y%m%d-%H%M%S)-$scene}"
mkdir -p "$out"
rm -rf "$out/data"
csv="$out/rss.csv"
# A small quarantine, so the curve shows the heap rather than freed blocks held for checks.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=99:quarantine_size_mb=16"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ "$scene" = bot ]; then
    # Matches enough for any length: the wall time ends the run.
    run=(--headless --bot --matches 1000000 --seed 11 --data-dir "$out/data")
else
    run=(--headless --scene "$scene" --random-taps 3 --seed 11 --data-dir "$out/data")
fi
wall=$((minutes * 60))
echo "soak: $app ${run[*]} --wall-seconds $wall"
echo "soak: $("$app" --version 2>&1), output in $out"
"$app" "${run[@]}" --wall-seconds "$wall" >"$out/out.log" 2>"$out/err.log" &
pid=$!
t0=$(date +%s)
# The game ends itself; one that runs five minutes past its end is hung.
deadline=$((t0 + wall + 300))
echo "seconds,minute,rss_kb" >"$csv"
next=$t0
hung=0
while kill -0 "$pid" 2>/dev/null; do
    now=$(date +%s)
    if [ "$now" -ge "$next" ]; then
        rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
        [ -n "$rss" ] && echo "$((now - t0)),$(awk -v s=$((now - t0)) 'BEGIN {printf "%.1f", s / 60}'),$rss" >>"$csv"
        next=$((next + every))
    fi
    if [ "$now" -ge "$deadline" ]; then
        echo "soak: still running $((now - t0)) s after the start: killed as hung" >&2
        kill -KILL "$pid" 2>/dev/null || true
        hung=1
        break
    fi
    sleep 1
done
status=0
wait "$pid" || status=$?
took=$(($(date +%s) - t0))
reports=$(grep -cE "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:" "$out/err.log" || true)

echo "minute   RSS MB"
awk -F, 'NR > 1 {printf "%6s %8.1f\n", $2, $3 / 1024}' "$csv"
# Flat memory: after the first minute (start-up), the lowest and highest sample and the change
# from the first of them to the last.
awk -F, 'NR > 1 && $1 >= 60 {mb = $3 / 1024; if (!n) {lo = hi = first = mb}
                             if (mb < lo) lo = mb; if (mb > hi) hi = mb; last = mb; n++}
         END {if (n) printf "soak: RSS after the first minute: %d samples, min %.1f MB, max %.1f MB, first %.1f MB, last %.1f MB (%+.1f MB)\n",
                  n, lo, hi, first, last, last - first}' "$csv"
echo "soak: exit ${status}, sanitizer reports ${reports}, ${took} s wall ($((took / 60)) min)"
grep -hE "wall time of|headless run|^bot: " "$out/err.log" "$out/out.log" | tail -3 || true
echo "soak: samples in $csv, logs in $out"
if [ "$hung" -ne 0 ] || [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
    grep -A30 -E "ERROR: |runtime error:" "$out/err.log" | head -60
    exit 1
fi
