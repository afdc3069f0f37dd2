#!/usr/bin/env bash
# The engine's headless figures, release build: the whole arena match played by the scripted
# finger (times real time, heap allocations per frame after its first 10 s) and one match frame
# with 300 enemies and 50 apples. Prints one line per figure:
#   FIGURE name value unit goal floor
# (floor "-": the goal is an absolute figure, not a ratio to a reference run beside it).
#
#   scripts/bench-engine.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j8 --target devour bench_match >/dev/null
BUILD=build/release

json=$(mktemp)
data=$(mktemp -d)
trap 'rm -rf "$json" "$data"' EXIT
"$BUILD/bench/bench_match" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def median(prefix):
    return next(b for n, b in runs.items() if n.startswith(prefix) and n.endswith("_median"))
m = median("BM_HeadlessMatchWithDrags")
f = median("BM_MatchFrame300Enemies50Apples")
print(f"FIGURE headless_match_x_real_time {m['x_real_time']:.0f} x >=20000 -")
print(f"FIGURE headless_match_frame {m['ns_per_frame'] / 1000:.2f} us - -")
print(f"FIGURE headless_match_allocs_per_frame_after_10s {m['allocs_per_frame_after_10s']:.3f} allocs 0 -")
print(f"FIGURE match_frame_300_enemies_50_apples {f['us_per_frame']:.1f} us <=100 -")
PY

# The app itself, headless: its own count of heap allocations after the first 10 s.
log="$data/devour.log"
"$BUILD/app/devour" --headless --scene arena --drags --seed 7 --seconds 120 --data-dir "$data" \
  --log "$log" >/dev/null 2>&1
awk '/heap allocations after the first 10 s:/ {
  printf "FIGURE app_headless_allocs_per_frame_after_10s %.3f allocs 0 -\n", $(NF-3) / $(NF-1) }' "$log"
# And the automatic player's match from the home screen (its own work left out of the count).
rm -rf "$data" && mkdir -p "$data"
"$BUILD/app/devour" --headless --bot --seed 3 --seconds 120 --alloc-report --data-dir "$data" 2>/dev/null |
  awk '/^heap allocations after the first 10 s:/ {
  printf "FIGURE app_bot_allocs_per_frame_after_10s %.3f allocs 0 -\n", $(NF-3) / $(NF-1) }'
