#!/usr/bin/env bash
# CI stage: every C++ source and header matches the project's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
echo "== format: clang-format check"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "format: these files do not match .clang-format (run clang-format -i on them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files match ($(( $(date +%s) - start )) s)"
