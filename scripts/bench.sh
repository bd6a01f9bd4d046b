#!/usr/bin/env bash
# Installs what is missing, builds the benchmark program optimised and runs
# it; arguments go to the program (Google Benchmark flags, for example
# --benchmark_filter=SHA2). Run it a second time with QUILLSUM_PORTABLE=1 to
# measure the portable code paths. --crc-files [MiB] [turns] runs the CRC
# entries' file loops on a large file beside rhash instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" "$root/scripts/packages-run.txt" "$root/scripts/packages-test.txt"
build="$root/build/bench"
# The app stays on: the benchmark measures the program's own CRC code from
# quillsum_core. Only the benchmark target and what it needs are built.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLSUM_BENCH=ON -DQUILLSUM_APP=ON \
  -DQUILLSUM_TESTS=OFF -DQUILLSUM_SANITIZE=OFF >/dev/null
if [ "${1:-}" = "--crc-files" ]; then
  shift
  cmake --build "$build" --target quillsum_crc_bench
  exec "$build/bench/quillsum_crc_bench" "$@"
fi
cmake --build "$build" --target quillsum_bench
exec "$build/bench/quillsum_bench" "$@"
