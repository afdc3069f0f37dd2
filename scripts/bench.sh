#!/usr/bin/env bash
# The window's figures: the render benchmark against its floor, then the peak resident memory
# and the start-up time of `devour --scene arena` beside those of a bare SDL window.
# Without a display it runs under Xvfb (Mesa's software OpenGL when there is no GPU).
#
#   scripts/bench.sh [SECONDS]     (default 60 s of play for the memory figure)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_PLAY=${1:-60}
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target devour bench_render bench_window_floor >/dev/null
BUILD=build/default

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"
fi

"$BUILD/bench/bench_render"
"$BUILD/bench/bench_window_floor" "$SECONDS_TO_PLAY"
scripts/bench-engine.sh

data=$(mktemp -d)
log="$data/devour.log"
"$BUILD/app/devour" --scene arena --seconds "$SECONDS_TO_PLAY" --data-dir "$data" --log "$log" \
  >/dev/null 2>&1 &
pid=$!
peak=0
while kill -0 "$pid" 2>/dev/null; do
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
  sleep 0.5
done
wait "$pid"
first=$(grep -o 'first frame drawn after [0-9]* ms' "$log" | head -1)
renderer=$(grep -o 'renderer: .*' "$log" | head -1)
echo "devour --scene arena ($renderer): ${first:-no frame drawn}"
awk -v kb="$peak" -v s="$SECONDS_TO_PLAY" \
  'BEGIN { printf "devour --scene arena: peak resident memory %.1f MB after %s s\n", kb / 1024, s }'
rm -rf "$data"
