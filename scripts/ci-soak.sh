#!/usr/bin/env bash
# CI stage: a short soak of the automatic player on the sanitizer build the clang-asan stage
# made (scripts/soak.sh has the hour-long run): ends by its wall time with status 0, no
# sanitizer report and a clean leak check at exit.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
minutes="${SOAK_MINUTES:-2}"
echo "== soak: ${minutes} min of the bot under the sanitizers"
SOAK_APP="${SOAK_APP:-build/clang-asan/app/devour}" SOAK_DIR="${SOAK_DIR:-build/ci-soak}" \
    scripts/soak.sh "$minutes" 30 bot
echo "soak stage: $(( $(date +%s) - start )) s"
