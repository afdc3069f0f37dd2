#!/usr/bin/env bash
# CI stage: the second compiler. clang 14 with libc++ (the standard library of Android's
# toolchain), no sanitizers; builds everything but the benchmarks and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
start=$(date +%s)
echo "== clang: configure and build"
cmake --preset clang >/dev/null
cmake --build --preset clang -j"$jobs"
built=$(date +%s)
echo "== clang: tests"
ctest --preset clang -j"$jobs"
echo "== clang: build $((built - start)) s, tests $(($(date +%s) - built)) s"
