#!/usr/bin/env bash
# CI stage: the 64-bit ARM build (runtime, game, headless app and tests, no SDL, no benchmarks,
# assets from the default build), its tests under qemu user emulation, the same seeded
# headless match on x86-64 and arm64, whose logs must be equal, and the automatic player's run
# from one seed on both, whose determinism digests must be equal.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
assets=build/default/assets
[ -d "$assets" ] || { echo "ci-arm64: run the default build first (it makes $assets)" >&2; exit 1; }
start=$(date +%s)
echo "== arm64: configure and build"
cmake --preset arm64 -DDEVOUR_LINE_TABLES=ON >/dev/null
cmake --build --preset arm64 -j"$jobs"
built=$(date +%s)
echo "== arm64: tests under qemu"
# Under emulation a timing-bound test (a saver killed mid-write) may miss its moment: one retry.
ctest --preset arm64 -j"$jobs" --repeat until-pass:2
tested=$(date +%s)

echo "== arm64: seeded match, x86-64 against arm64"
work="$(mktemp -d "${TMPDIR:-/tmp}/devour-arm64.XXXXXX")"
trap 'rm -rf "$work"' EXIT
match() {  # match NAME RUNNER...: a 300 s arena match from seed 11, its log without wall times
    local name="$1"
    shift
    "$@" --headless --seconds 300 --seed 11 --scene arena --assets "$assets" \
        --data-dir "$work/$name-data" --log "$work/$name.log" 2>/dev/null
    sed -E 's/ in [0-9.]+ s$//' "$work/$name.log" >"$work/$name.txt"
}
match x86-64 build/default/app/devour
match arm64 qemu-aarch64-static -L /usr/aarch64-linux-gnu build/arm64/app/devour
if ! diff -u "$work/x86-64.txt" "$work/arm64.txt"; then
    echo "ci-arm64: the seeded match differs between x86-64 and arm64" >&2
    exit 1
fi
echo "seeded match: $(wc -l <"$work/arm64.txt") log lines, equal on x86-64 and arm64"
matched=$(date +%s)

echo "== arm64: bot digest, x86-64 against arm64"
bot() {  # bot NAME RUNNER...: two whole bot loops from seed 11; prints the run's summary line
    local name="$1"
    shift
    "$@" --headless --bot --matches 2 --seed 11 --assets "$assets" \
        --data-dir "$work/$name-bot-data" 2>/dev/null | grep '^bot: ' || true
}
digest_of() { sed -nE 's/.*; digest ([0-9a-f]+);.*/\1/p' <<<"$1"; }
x86=$(bot x86-64 build/default/app/devour)
arm=$(bot arm64 qemu-aarch64-static -L /usr/aarch64-linux-gnu build/arm64/app/devour)
echo "x86-64 $x86"
echo "arm64  $arm"
if [ -z "$(digest_of "$x86")" ] || [ "$(digest_of "$x86")" != "$(digest_of "$arm")" ]; then
    echo "ci-arm64: the bot's digest differs between x86-64 and arm64 (or a run printed none)" >&2
    exit 1
fi
echo "bot digest $(digest_of "$arm"): equal on x86-64 and arm64"
echo "== arm64: build $((built - start)) s, tests $((tested - built)) s, match $((matched - tested)) s, bot $(($(date +%s) - matched)) s"
