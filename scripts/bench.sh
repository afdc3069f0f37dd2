#!/usr/bin/env bash
# Runs every benchmark (release build) and prints one table: each figure, its goal, the floor it
# is held against (measured in the same run), the ratio, and whether the goal is met.
#
# A benchmark program reports figures as lines `FIGURE name value unit goal floor` (see
# bench/Figures.h); the rows of a Google Benchmark program that prints none are listed with no
# goal. scripts/bench-engine.sh adds the headless match figures; the game's start-up time and
# peak memory (`devour --scene arena`) are held against a bare SDL window's (bench_window_floor). Without a display it runs under Xvfb (Mesa's software OpenGL
# when there is no GPU).
#
#   scripts/bench.sh [SECONDS]   (default 60 s of play for the memory figures)
#   BENCH_REPETITIONS=N          repetitions of each Google Benchmark (default 5; the median counts)
#   BENCH_STARTS=N               starts of the bare window and of the game, taken in turn, whose
#                                median first frames count (default 7)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_PLAY=${1:-60}
REPETITIONS=${BENCH_REPETITIONS:-5}
STARTS=${BENCH_STARTS:-7}
BUILD=build/release

if [ -z "${DISPLAY:-}" ]; then
  scripts/setup.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"
fi
if [ ! -x "$BUILD/app/devour" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null
fi

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
figures="$work/figures"
: >"$figures"

for program in "$BUILD"/bench/bench_*; do
  name=$(basename "$program")
  # These two have runners of their own below.
  [ "$name" = bench_window_floor ] || [ "$name" = bench_match ] && continue
  echo "== $name" >&2
  # JSON, not CSV: the CSV writer aborts when two benchmarks of a program report other counters.
  "$program" --benchmark_repetitions="$REPETITIONS" --benchmark_out="$work/$name.json" \
    --benchmark_out_format=json >"$work/$name.log" 2>&1 ||
    echo "$name failed: see its output below" >&2
  if grep -q '^FIGURE ' "$work/$name.log"; then
    grep '^FIGURE ' "$work/$name.log" >>"$figures"
  elif [ -f "$work/$name.json" ]; then
    # The median of each benchmark's repetitions, named program_benchmark.
    python3 - "$work/$name.json" "${name#bench_}" <<'PY' | sort >>"$figures"
import json, re, statistics, sys
times, units = {}, {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    n = re.sub(r"/(repeats|min_time):[0-9.]+", "", b["name"]).replace("/", "_")
    n = sys.argv[2] + "_" + n
    times.setdefault(n, []).append(b["real_time"])
    units[n] = b["time_unit"]
for n, t in times.items():
    print(f"FIGURE {n} {statistics.median(t):.4g} {units[n]} - -")
PY
  fi
  grep -v '^FIGURE ' "$work/$name.log" >&2 || true
done

echo "== scripts/bench-engine.sh" >&2
scripts/bench-engine.sh | tee "$work/engine.log" >&2
grep '^FIGURE ' "$work/engine.log" >>"$figures" || true

# Start-up: the bare window and the game started in turn, so a busy machine slows both alike;
# the medians count.
echo "== first frames: bench_window_floor and devour --scene arena, $STARTS starts each" >&2
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$work/floor_starts"
: >"$work/devour_starts"
for _ in $(seq "$STARTS"); do
  "$BUILD/bench/bench_window_floor" 1 2>/dev/null |
    awk '/^FIGURE window_floor_first_frame / { print $3 }' >>"$work/floor_starts" || true
  start="$work/start"
  rm -rf "$start" && mkdir -p "$start"
  "$BUILD/app/devour" --scene arena --seconds 1 --data-dir "$start/data" --log "$start/log" \
    >/dev/null 2>&1 || true
  grep -o 'first frame drawn after [0-9]* ms' "$start/log" | head -1 | grep -o '[0-9]*' \
    >>"$work/devour_starts" || true
done
floor_first=$(median <"$work/floor_starts")
first=$(median <"$work/devour_starts")
echo "bare window first frames (ms): $(tr '\n' ' ' <"$work/floor_starts")" >&2
echo "devour first frames (ms):      $(tr '\n' ' ' <"$work/devour_starts")" >&2
[ -n "$floor_first" ] && echo "FIGURE window_floor_first_frame $floor_first ms - -" >>"$figures"

echo "== bench_window_floor and devour --scene arena ($SECONDS_TO_PLAY s each)" >&2
"$BUILD/bench/bench_window_floor" "$SECONDS_TO_PLAY" | tee "$work/window_floor.log" >&2
grep '^FIGURE window_floor_peak_memory ' "$work/window_floor.log" >>"$figures" || true

data="$work/data"
mkdir -p "$data"
log="$work/devour.log"
"$BUILD/app/devour" --scene arena --seconds "$SECONDS_TO_PLAY" --data-dir "$data" --log "$log" \
  >/dev/null 2>&1 &
pid=$!
peak=0
while kill -0 "$pid" 2>/dev/null; do
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
  sleep 0.5
done
wait "$pid" || true
renderer=$(grep -o 'renderer: .*' "$log" | head -1)
echo "devour --scene arena ($renderer): first frame after ${first:-?} ms (median of $STARTS starts)" >&2
[ -n "$first" ] && echo "FIGURE devour_first_frame $first ms <=+25 window_floor_first_frame" >>"$figures"
[ "$peak" -gt 0 ] && awk -v kb="$peak" \
  'BEGIN { printf "FIGURE devour_peak_memory %.1f MB <=+25 window_floor_peak_memory\n", kb / 1024 }' \
  >>"$figures"

# The table. Goals: <=N, >=N (the value), <=Nx (value over the floor's), <=+N (value minus the
# floor's), - (a reference).
awk '
  $1 == "FIGURE" { k = ++n; name[k] = $2; value[k] = $3; unit[k] = $4; goal[k] = $5; fl[k] = $6
                   byName[$2] = $3 }
  END {
    printf "%-52s %12s %-6s %-9s %-44s %12s %9s  %s\n", "figure", "value", "unit", "goal",
           "floor", "floor value", "ratio", "met"
    met = 0; goals = 0
    for (k = 1; k <= n; ++k) {
      f = fl[k]; fv = ""; ratio = ""
      if (f != "-" && (f in byName)) {
        fv = byName[f]
        if (fv + 0 != 0) ratio = sprintf("%.2fx", value[k] / fv)
      }
      g = goal[k]; ok = ""
      if (g != "-") {
        goals++
        v = value[k] + 0; num = g; sub(/^(<=|>=)\+?/, "", num); sub(/x$/, "", num); num += 0
        if (g ~ /x$/)        ok = (fv != "" && fv + 0 > 0 && v / fv <= num) ? "yes" : "no"
        else if (g ~ /^<=\+/) ok = (fv != "" && v - fv <= num) ? "yes" : "no"
        else if (g ~ /^>=/)  ok = (v >= num) ? "yes" : "no"
        else                 ok = (v <= num) ? "yes" : "no"
        if (ok == "yes") met++
      }
      printf "%-52s %12s %-6s %-9s %-44s %12s %9s  %s\n", name[k], value[k], unit[k], g, f, fv,
             ratio, ok
    }
    printf "\n%d of %d goals met\n", met, goals
  }
' "$figures"
echo "load average (1, 5, 15 min) on $(nproc) cores: $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
