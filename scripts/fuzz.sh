#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs each for the
# given number of seconds (default 60), side by side, from the corpus kept in
# tests/fuzz and the inputs of faults found before. New inputs go to a
# scratch folder; a fault's input is left in build/fuzz/artifacts, to be
# fixed and then kept in tests/fuzz/regressions/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build/fuzz"
[ -f "$build/CMakeCache.txt" ] || CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLSUM_FUZZ=ON >/dev/null
cmake --build "$build"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
artifacts="$build/artifacts"
mkdir -p "$artifacts"

# name, target, corpus, environment
runs=("hashes fuzz_hashes hashes -" "hashes-portable fuzz_hashes hashes QUILLSUM_ISA=portable"
      "app_inputs fuzz_app_inputs app_inputs -")
pids=()
for run in "${runs[@]}"; do
  read -r name target corpus env <<<"$run"
  mkdir -p "$scratch/$name" "$artifacts/$name"
  [ "$env" = "-" ] && env=""
  (env $env "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
     -artifact_prefix="$artifacts/$name/" "$scratch/$name" "$root/tests/fuzz/corpus/$corpus" \
     "$root/tests/fuzz/regressions/$corpus" >"$scratch/$name.log" 2>&1) &
  pids+=($!)
done
failed=0
for i in "${!runs[@]}"; do
  read -r name _ <<<"${runs[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz $name: $(grep -o 'Done [0-9]* runs' "$scratch/$name.log" || echo done)"
  else
    failed=1
    echo "fuzz $name: FAULT FOUND" >&2
    grep -v -E '^(#[0-9]+|INFO:)' "$scratch/$name.log" | head -40 >&2
    ls "$artifacts/$name" >&2
  fi
done
exit $failed
