#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang's libFuzzer and its address
# and undefined-behaviour sanitizers in build-fuzz/, and runs each over its
# seed corpus (tests/fuzz/corpus/<target>) plus new inputs:
#   bash scripts/fuzz.sh                  a fixed small number of runs each (CI)
#   FUZZ_SECONDS=300 bash scripts/fuzz.sh  a long run: each target for that many
#                                         seconds, FUZZ_PARALLEL (4) at a time
# New inputs go to build-fuzz/corpus/<target>, a failing input to
# build-fuzz/artifacts/; the last lines of each log are printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="$root/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DVELMORA_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-$(nproc)}"

targets=(fuzz_line_check fuzz_text_file fuzz_numbers fuzz_search fuzz_orderings)
seconds=${FUZZ_SECONDS:-}
parallel=${FUZZ_PARALLEL:-4}
mkdir -p "$build/artifacts" "$build/logs"

run_one() {
  local target=$1 limit
  if [ -n "$seconds" ]; then
    limit=(-max_total_time="$seconds")
  elif [ "$target" = fuzz_search ]; then
    limit=(-runs=500)  # each input is searched the slow way too
  else
    limit=(-runs=2000)
  fi
  mkdir -p "$build/corpus/$target"
  "$build/fuzz/$target" "${limit[@]}" -max_len=4096 -timeout=60 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" \
    "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" >"$build/logs/$target.log" 2>&1
}

for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do
    wait -n || true  # the logs tell below how each run ended
  done
  run_one "$target" &
done
wait || true

failed=0
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  time=$(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1 | grep -o 'in [0-9]* second' | grep -o '[0-9]*' || true)
  if [ -z "$runs" ] || grep -q -E '^==[0-9]+==|check failed|deadly signal' "$log"; then
    echo "$target: FAILED after ${runs:-?} runs"
    grep -m1 -E 'check failed|ERROR|SUMMARY' "$log" || true
    failed=1
  else
    echo "$target: ${runs:-?} runs in ${time:-?} s, no crash"
  fi
done
exit "$failed"
