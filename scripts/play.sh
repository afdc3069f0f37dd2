#!/usr/bin/env bash
# Sets up, builds and starts the game in its window. Extra arguments go to the game (--help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target devour
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "play: no display found; running headless instead (set DISPLAY, or pass --headless yourself)"
  exec build/default/app/devour --headless --seconds 10 "$@"
fi
exec build/default/app/devour "$@"
