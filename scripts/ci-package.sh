#!/usr/bin/env bash
# CI stage: packages the default build, checks the package's metadata, installs it with dpkg,
# runs the installed game headless and removes it again, checking that nothing stays behind.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
scripts/package.sh default
deb=$(ls build/default/package/devour_*.deb)
appstreamcli validate --no-net build/default/packaging/org.devour.Devour.metainfo.xml
desktop-file-validate packaging/org.devour.Devour.desktop
if [ "$(id -u)" -ne 0 ]; then
  echo "package: not root, so the install check is skipped"
  exit 0
fi
dpkg -i "$deb" >/dev/null
files=$(dpkg -L devour)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/devour --version
/usr/bin/devour --headless --seconds 120 --data-dir "$data" --log "$data/run.log" 2>/dev/null
grep -q "assets: /usr/share/devour" "$data/run.log" || { echo "package: the installed game did not read /usr/share/devour" >&2; exit 1; }
test -s "$data/prefs.json" || { echo "package: the installed game saved nothing" >&2; exit 1; }
dpkg -r devour >/dev/null
left=0
while read -r f; do
  if [ -e "$f" ] && [ ! -d "$f" ]; then echo "package: left behind: $f" >&2; left=1; fi
done <<<"$files"
[ "$left" -eq 0 ] || exit 1
echo "package: installed, ran headless from /usr/bin/devour and removed cleanly ($(( $(date +%s) - start )) s)"
