#!/usr/bin/env bash
# A long headless run of the sanitizer build with a random finger on the screen, or the
# automatic player playing whole loops from the home screen (scene "bot"): prints the resident
# memory every few minutes and fails on any sanitizer report or a non-zero exit.
#   scripts/soak.sh [minutes=60] [sample-seconds=300] [scene=arena|home|bot]
# Game-loop seconds are sized from a short timed run, so the whole run lasts about `minutes`;
# the game then ends itself (its own quit), so the leak check at exit runs.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-60}"
every="${2:-300}"
scene="${3:-arena}"
app=build/asan/app/devour
[ -x "$app" ] || { echo "soak: build the asan preset first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A small quarantine, so the curve shows the heap rather than freed blocks held for checks.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=99:quarantine_size_mb=16"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ "$scene" = bot ]; then
    # Matches enough for any length: the loop time ends the run.
    run=(--headless --bot --matches 1000000 --seed 11 --data-dir "$work/data")
else
    run=(--headless --scene "$scene" --random-taps 3 --seed 11 --data-dir "$work/data")
fi

# The calibration plays long enough that the start-up (a fixed cost) does not set the pace: the
# bot's loops then run about three times as fast as its first minute.
calibrate=$([ "$scene" = bot ] && echo 600 || echo 60)
start=$(date +%s%N)
"$app" "${run[@]}" --seconds "$calibrate" >/dev/null 2>"$work/calibrate.log"
took=$(( ($(date +%s%N) - start) / 1000000 ))
seconds=$(( minutes * 60 * calibrate * 1000 / (took > 0 ? took : 1) ))
echo "soak: ${calibrate} s of game take ${took} ms; running ${seconds} s of game (about ${minutes} min)"

"$app" "${run[@]}" --seconds "$seconds" >"$work/out.log" 2>"$work/err.log" &
pid=$!
t0=$(date +%s)
echo "minute rss_kb"
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$(( ($(date +%s) - t0) / 60 )) $rss"
    for _ in $(seq "$every"); do kill -0 "$pid" 2>/dev/null || break; sleep 1; done
done
status=0
wait "$pid" || status=$?
reports=$(grep -cE "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:" "$work/err.log" || true)
echo "soak: exit ${status}, sanitizer reports ${reports}, $(( ($(date +%s) - t0) / 60 )) min wall"
grep -hE "headless run|^bot: " "$work/err.log" "$work/out.log" | tail -2 || true
if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
    grep -A30 -E "ERROR: |runtime error:" "$work/err.log" | head -60
    exit 1
fi
