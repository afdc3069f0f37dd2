#!/usr/bin/env bash
# CI stage: the second compiler and the sanitizers in one build. clang 14 with libc++ (the
# standard library of Android's toolchain) under ASan and UBSan; builds everything but the
# benchmarks, the app also as libmain.so, and runs every test. PRESET=clang runs the plain one.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
preset="${PRESET:-clang-asan}"
start=$(date +%s)
echo "== ${preset}: configure and build"
cmake --preset "$preset" -DDEVOUR_LINE_TABLES=ON >/dev/null
cmake --build --preset "$preset" -j"$jobs"
built=$(date +%s)
echo "== ${preset}: tests"
ctest --preset "$preset" -j"$jobs"
echo "== ${preset}: build $((built - start)) s, tests $(($(date +%s) - built)) s"
