#!/usr/bin/env bash
# CI stage: the tests whose code runs worker threads (picture downloads, the renderer's
# read-ahead, host messages, the store's concurrent savers), built and run under the thread
# sanitizer. Prints the stage's name and time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
start=$(date +%s)
echo "== tsan: configure and build the threaded tests"
cmake --preset tsan -DDEVOUR_LINE_TABLES=ON >/dev/null
cmake --build --preset tsan -j"$jobs" --target test_runtime test_platform
echo "== tsan: tests"
ctest --preset tsan -j"$jobs" \
    -R 'HostBridge|HttpPicture|PictureDownloads|Renderer|PreferenceStore|SdlAudioBackend'
echo "tsan stage: $(( $(date +%s) - start )) s"
