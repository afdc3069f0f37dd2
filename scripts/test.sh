#!/usr/bin/env bash
# Sets up, builds and runs every test: the checks of the tree, the normal build, the package,
# the second compiler under the address and undefined-behaviour sanitizers and a short soak of
# that build, arm64 under emulation, the thread sanitizer, kill runs and the fuzzers. Each stage
# prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
total_start=$(date +%s)
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
# CPU seconds used so far by finished children: on a machine with fewer cores a stage takes
# about max(wall, cpu / cores), so both are printed.
child_cpu() {
  times >"$cpu_file"
  cpu_now=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$cpu_file")
}
stage() {
  local name="$1" start cpu
  shift
  start=$(date +%s)
  child_cpu
  cpu=$cpu_now
  "$@"
  child_cpu
  echo "== ${name}: done in $(( $(date +%s) - start )) s (cpu $(( cpu_now - cpu )) s)"
}
build_and_test() {
  local preset="$1" jobs
  jobs="$(nproc)"
  echo "== ${preset}: configure and build"
  cmake --preset "$preset" -DDEVOUR_LINE_TABLES=ON >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== ${preset}: tests"
  ctest --preset "$preset" -j"$jobs"
}
smoke_run() {
  echo "== headless smoke run"
  local start
  start=$(date +%s%N)
  build/default/app/devour --headless --seconds 600 --data-dir "$(mktemp -d)" 2>/dev/null
  echo "devour --headless --seconds 600: $(( ($(date +%s%N) - start) / 1000000 )) ms wall"
}
stage setup scripts/setup.sh
stage format scripts/ci-format.sh
stage layers scripts/ci-layers.sh
stage statics scripts/ci-statics.sh
stage default build_and_test default
stage bot scripts/ci-bot.sh
echo "== package: build, check, install, run, remove"
stage package scripts/ci-package.sh
stage clang-asan scripts/ci-clang.sh
stage soak scripts/ci-soak.sh
stage arm64 scripts/ci-arm64.sh
stage smoke smoke_run
stage tsan scripts/ci-tsan.sh
stage kill scripts/ci-kill.sh
stage fuzz scripts/ci-fuzz.sh
child_cpu
echo "== all stages passed in $(( $(date +%s) - total_start )) s (cpu ${cpu_now} s)"
