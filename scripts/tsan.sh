#!/usr/bin/env bash
# Builds the library and its thread tests with ThreadSanitizer (build/tsan,
# nothing else in it) and runs them through CTest: a data race fails them.
# Arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/tsan"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLSUM_TSAN=ON -DQUILLSUM_APP=OFF >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
