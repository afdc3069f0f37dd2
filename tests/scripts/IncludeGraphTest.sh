#!/usr/bin/env bash
# scripts/include-graph.sh on small trees: a downward include passes, an upward one fails and is
# marked, and an include from a folder outside the table is not counted.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/include-graph.sh"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/core "$tree"/ui "$tree"/tests
printf '#include "core/A.h"\n' >"$tree"/ui/B.h
printf '#pragma once\n' >"$tree"/core/A.h
printf '#include "ui/B.h"\n' >"$tree"/tests/T.cpp

out="$("$script" --root "$tree")" || { echo "FAIL: a downward include was refused"; echo "$out"; exit 1; }
grep -q '^ui *-> core *1$' <<<"$out" || { echo "FAIL: ui -> core not listed"; echo "$out"; exit 1; }
grep -q 'tests' <<<"$out" && { echo "FAIL: tests were counted"; echo "$out"; exit 1; }

printf '#include "ui/B.h"\n' >"$tree"/core/C.cpp
if out="$("$script" --root "$tree" 2>&1)"; then
  echo "FAIL: core -> ui passed"; echo "$out"; exit 1
fi
grep -q '^core *-> ui *1 *<-- runs up$' <<<"$out" || { echo "FAIL: the upward arrow is not marked"; echo "$out"; exit 1; }
echo "include-graph checks passed"
