#!/usr/bin/env bash
# CI stage: a short kill test of the real game (scripts/kill-test.sh has the long one).
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
echo "== kill test: 40 runs"
scripts/kill-test.sh "${KILL_RUNS:-40}" build/default
echo "kill stage: $(( $(date +%s) - start )) s"
