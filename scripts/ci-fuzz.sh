#!/usr/bin/env bash
# CI stage: builds the fuzz preset (clang) and runs every fuzz target for 45 seconds, three at
# a time, from the corpora in fuzz/corpus (a 2-core machine keeps the stage near five minutes).
# Fails on any finding. Long runs: scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
echo "== fuzz: configure and build"
cmake --preset fuzz -DDEVOUR_LINE_TABLES=ON >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
seconds="${FUZZ_SECONDS:-45}"
echo "== fuzz: ${seconds} s a target"
scripts/fuzz.sh "$seconds" "${FUZZ_JOBS:-3}"
echo "fuzz stage: $(( $(date +%s) - start )) s"
