#!/usr/bin/env bash
# Builds the Debian package: scripts/package.sh [PRESET] (default: release).
# Writes build/<preset>/package/devour_<version>_<arch>.deb and checks it with lintian when
# lintian is installed (any error fails the script).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
out="build/$preset/package"
rm -rf "$out"
cpack --config "build/$preset/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/devour_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends
if command -v lintian >/dev/null 2>&1; then
  # Run as root in CI; lintian only reads the file.
  lintian --allow-root --tag-display-limit 0 --fail-on error "$deb" || {
    echo "package: lintian reported errors" >&2
    exit 1
  }
  echo "package: lintian reported no errors"
fi
