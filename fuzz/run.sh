#!/usr/bin/env bash
# A short libFuzzer run of the save-file and store-table readers (clang; not part of CI).
#   fuzz/run.sh [seconds per target, default 60]
# Crashes are written to build/fuzz/crash-*; a crash found here becomes a test fixture.
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-60}"
cxx="${CXX_FUZZ:-clang++-14}"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DMATCH3_FUZZ=ON -DMATCH3_SDL=OFF -DMATCH3_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc 2>/dev/null || echo 4)" --target fuzz_SaveFile fuzz_SKUTable fuzz_SanitizerCanary
# A build whose sanitizers only print would let findings pass: make sure one stops the run.
printf overflow > build/fuzz/canary-input
if build/fuzz/fuzz/fuzz_SanitizerCanary build/fuzz/canary-input >build/fuzz/canary.log 2>&1 ||
   ! grep -q "signed integer overflow" build/fuzz/canary.log; then
  echo "fuzz build does not stop on undefined behaviour; see build/fuzz/canary.log" >&2
  exit 1
fi
for t in SaveFile SKUTable; do
  corpus="build/fuzz/corpus/$t"
  mkdir -p "$corpus"
  echo "== $t ($secs s)"
  build/fuzz/fuzz/fuzz_$t "$corpus" "fuzz/seeds/$t" -max_total_time="$secs" -artifact_prefix=build/fuzz/ -print_final_stats=1
done
