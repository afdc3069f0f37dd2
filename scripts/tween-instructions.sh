#!/usr/bin/env bash
# Instructions per tween per frame in the tween benchmark's scenes, counted by callgrind: the
# difference between 300 and 100 frames of each scene (30 and 10 at 20,000 tweens), so building
# the scene and its warm-up cancel out. Deterministic, unlike timings on a shared machine; use
# it to judge small changes to the tween library. Needs the release build and valgrind.
#
#   scripts/tween-instructions.sh
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/release/bench/bench_tween
[ -x "$program" ] || { cmake --preset release >/dev/null && cmake --build --preset release --target bench_tween -j6 >/dev/null; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() {  # scene frames -> instructions of the whole run
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$program" --frames="$1:$2" >/dev/null 2>&1
  grep -E '^(summary|totals):' "$work/out" | head -1 | awk '{print $2}'
}
for scene in 2000 20000 churn; do
  tweens=2000 short=100 long=300
  [ "$scene" = 20000 ] && tweens=20000 short=10 long=30
  a=$(count "$scene" "$short")
  b=$(count "$scene" "$long")
  python3 -c "print('tween_instructions_${scene}: %.1f per tween per frame' % (($b - $a) / ($long - $short) / $tweens))"
done
