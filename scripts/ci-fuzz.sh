#!/usr/bin/env bash
# CI stage: builds the fuzz preset (clang) and runs every fuzz target for 60 seconds, three at
# a time (a 2-core machine keeps the stage near five minutes). Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
echo "== fuzz: configure and build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
echo "== fuzz: 60 s a target"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}" "${FUZZ_JOBS:-3}"
echo "fuzz stage: $(( $(date +%s) - start )) s"
