#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole test suite. The window tests
# get an Xvfb display of their own, started here and stopped at the end.
# Then, when the suite passed, the library's thread tests run under
# ThreadSanitizer (scripts/tsan.sh) and each fuzz target runs for a minute
# (scripts/fuzz.sh), unless arguments picked a part of the suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" "$root/scripts/packages-run.txt" "$root/scripts/packages-test.txt"
build="$root/build/test"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLSUM_TESTS=ON -DQUILLSUM_SANITIZE=ON >/dev/null
cmake --build "$build"

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
[ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$displayfile")"

cd "$build"
status=0
ctest --output-on-failure -j "$(nproc)" "$@" || status=$?
cd "$root"
[ $# -eq 0 ] || exit $status
if [ $status -ne 0 ]; then
  echo "The thread and fuzz phases were skipped: CTest failed (see above). Once the tests pass they" \
    "run here, or alone: ./scripts/tsan.sh and ./scripts/fuzz.sh" >&2
  exit $status
fi
"$root/scripts/tsan.sh"
"$root/scripts/fuzz.sh" 60
