#!/usr/bin/env bash
# Sets up, builds and runs every test: the checks of the tree, the normal and sanitizer builds,
# the package, the second compiler, arm64 under emulation, the thread sanitizer, kill runs and
# the fuzzers. Each stage prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
total_start=$(date +%s)
stage() {
  local name="$1" start
  shift
  start=$(date +%s)
  "$@"
  echo "== ${name}: done in $(( $(date +%s) - start )) s"
}
build_and_test() {
  local preset="$1" jobs
  jobs="$(nproc)"
  echo "== ${preset}: configure and build"
  cmake --preset "$preset" >/dev/null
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
stage asan build_and_test asan
stage bot scripts/ci-bot.sh
echo "== package: build, check, install, run, remove"
stage package scripts/ci-package.sh
stage clang scripts/ci-clang.sh
stage arm64 scripts/ci-arm64.sh
stage smoke smoke_run
stage tsan scripts/ci-tsan.sh
stage kill scripts/ci-kill.sh
stage fuzz scripts/ci-fuzz.sh
echo "== all stages passed in $(( $(date +%s) - total_start )) s"
