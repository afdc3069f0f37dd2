#!/usr/bin/env bash
# CI stage: the automatic player and the simulator on the built game. A few bot matches end on
# their own, a seed gives the same digest twice, and a small simulation writes its report.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== bot: matches, digest, simulation"
start=$(date +%s%N)
devour=build/default/app/devour
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$devour" --headless --bot --seed 4 --matches 3 --data-dir "$work/a" --summary "$work/a.json" \
  2>/dev/null > "$work/a.txt"
"$devour" --headless --bot --seed 4 --matches 3 --data-dir "$work/b" 2>/dev/null > "$work/b.txt"
cat "$work/a.txt"
[ "$(wc -l < "$work/a.json")" -eq 3 ] || { echo "bot: expected 3 match records"; exit 1; }
if grep -q '"outcome":"none"' "$work/a.json"; then echo "bot: a match did not end"; exit 1; fi
digest() { sed -n 's/.*digest \([0-9a-f]*\);.*/\1/p' "$1"; }
[ -n "$(digest "$work/a.txt")" ] && [ "$(digest "$work/a.txt")" = "$(digest "$work/b.txt")" ] ||
  { echo "bot: the same seed gave two digests"; exit 1; }

"$devour" sim --matches 8 --seed 1 --jobs 2 --report "$work/report" \
  --compare docs/tuning-gentler.json 2>/dev/null
for f in report.html matches-default.csv matches-tuning-gentler.csv; do
  [ -s "$work/report/$f" ] || { echo "bot: the simulation wrote no $f"; exit 1; }
done
[ "$(wc -l < "$work/report/matches-default.csv")" -eq 9 ] ||
  { echo "bot: expected 8 rows in the simulation's CSV"; exit 1; }
echo "bot: $(( ($(date +%s%N) - start) / 1000000 )) ms"
