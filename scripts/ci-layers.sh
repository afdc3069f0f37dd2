#!/usr/bin/env bash
# CI stage: the include graph between the layers has no arrow that runs up.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== layers: include graph"
start=$(date +%s%N)
scripts/include-graph.sh
echo "layers: $(( ($(date +%s%N) - start) / 1000000 )) ms"
