#!/usr/bin/env bash
# Kills the real game at random moments while a random finger changes settings, energy and
# the best score, and checks every store it leaves with the game's own loader
# (devour --check-store). Runs headless, in a window (SDL's dummy video driver) and as two
# instances at once, all on one data folder; the highest score may never go down (unless the
# finger reset the progress in the settings, which the game's log tells).
#   scripts/kill-test.sh [runs=1000] [build=build/default]
# Prints: runs, kills, kills inside a save (a save's temporary file was left behind), stores
# checked, stores lost (damaged, unreadable or gone back). Fails when any store was lost.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-1000}"
app="${2:-build/default}/app/devour"
[ -x "$app" ] || { echo "kill-test: build first ($app)" >&2; exit 2; }
data="$(mktemp -d)"
logs="$(mktemp -d)"
trap 'rm -rf "$data" "$logs"; kill -9 $(jobs -p) 2>/dev/null || true' EXIT
export SDL_AUDIODRIVER=dummy

kills=0 inside=0 checked=0 lost=0 best=0 headless=0 window=0 pairs=0 resets=0
start_game() {  # mode seed
    if [ "$1" = window ]; then
        SDL_VIDEODRIVER=dummy "$app" --scene home --random-taps 200 --seed "$2" \
            --data-dir "$data" --log "$logs/$2.log" >/dev/null 2>&1 &
    else
        "$app" --headless --scene home --random-taps 200 --seed "$2" --seconds 100000000 \
            --data-dir "$data" --log "$logs/$2.log" >/dev/null 2>&1 &
    fi
    echo $!
}
pause() {  # 0 to 1.5 s, in milliseconds of a random draw
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", (r % 1500) / 1000 }')"
}

for ((run = 1; run <= runs; run++)); do
    pick=$(( RANDOM % 10 ))
    if [ "$pick" -lt 6 ]; then mode=headless; headless=$((headless + 1));
    elif [ "$pick" -lt 9 ]; then mode=window; window=$((window + 1));
    else mode=pair; pairs=$((pairs + 1)); fi
    if [ "$mode" = pair ]; then
        a=$(start_game headless "$run"); b=$(start_game window "$((run + 7))")
        pause; kill -9 "$a" 2>/dev/null || true
        pause; kill -9 "$b" 2>/dev/null || true
        wait "$a" "$b" 2>/dev/null || true
        kills=$((kills + 2))
    else
        p=$(start_game "$mode" "$run")
        pause; kill -9 "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
        kills=$((kills + 1))
    fi
    # A temporary file left behind: a kill landed inside a save.
    shopt -s nullglob
    temps=("$data"/prefs.json.tmp*)
    shopt -u nullglob
    if [ ${#temps[@]} -gt 0 ]; then inside=$((inside + ${#temps[@]})); rm -f "${temps[@]}"; fi
    # The finger may press the settings' reset (and confirm it): then the score starts again.
    # The game says so before it clears the store, so a kill inside the reset is seen too.
    if grep -qsE "resetting progress|progress reset" "$logs"/*.log; then best=0; resets=$((resets + 1)); fi
    rm -f "$logs"/*.log
    report=$("$app" --check-store --data-dir "$data" 2>&1) && whole=1 || whole=0
    checked=$((checked + 1))
    score=$(sed -n 's/.*highest_score=\([0-9-]*\).*/\1/p' <<<"$report")
    if [ "$whole" -ne 1 ] || ls "$data" | grep -q damaged || [ "${score:-0}" -lt "$best" ]; then
        lost=$((lost + 1))
        echo "run $run ($mode): lost: $report (best so far $best)"
        ls -la "$data"
        rm -f "$data"/prefs.json.damaged-*
    fi
    [ -n "$score" ] && [ "$score" -gt "$best" ] && best=$score
    if (( run % 100 == 0 )); then
        echo "kill-test: $run runs, $kills kills, $inside inside a save, last: $report"
    fi
done
echo "kill-test: runs $runs (headless $headless, window $window, two at once $pairs)," \
     "kills $kills, kills inside a save $inside, stores checked $checked, stores lost $lost," \
     "progress resets by the finger $resets, highest score at the end $best"
[ "$lost" -eq 0 ]
