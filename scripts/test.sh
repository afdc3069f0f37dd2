#!/usr/bin/env bash
# Sets up, builds and runs every test, in the normal build and the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/ci-format.sh
scripts/ci-layers.sh
scripts/ci-statics.sh
jobs="$(nproc)"
for preset in default asan; do
  echo "== ${preset}: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== ${preset}: tests"
  ctest --preset "$preset" -j"$jobs"
done
scripts/ci-bot.sh
echo "== package: build, check, install, run, remove"
scripts/ci-package.sh
scripts/ci-clang.sh
scripts/ci-arm64.sh
echo "== headless smoke run"
start=$(date +%s%N)
build/default/app/devour --headless --seconds 600 --data-dir "$(mktemp -d)" 2>/dev/null
echo "devour --headless --seconds 600: $(( ($(date +%s%N) - start) / 1000000 )) ms wall"
scripts/ci-tsan.sh
scripts/ci-kill.sh
scripts/ci-fuzz.sh
