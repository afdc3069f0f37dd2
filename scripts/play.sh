#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target devour
echo "play: the window backend is not built yet; running the headless game loop for 5 seconds"
exec build/default/app/devour --headless --seconds 5 "$@"
