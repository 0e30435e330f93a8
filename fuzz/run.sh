#!/usr/bin/env bash
# A short libFuzzer run of the save-file, store-table and level readers (clang; not part of CI).
#   fuzz/run.sh [seconds per target, default 60] [targets, default all: SaveFile SKUTable LevelFile]
# Crashes are written to build/fuzz/crash-*; a crash found here becomes a test fixture (a level
# file that breaks the reader goes to tests/level/fuzz/, which the level tests replay).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(SaveFile SKUTable LevelFile)
cxx="${CXX_FUZZ:-clang++-14}"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DMATCH3_FUZZ=ON -DMATCH3_SDL=OFF -DMATCH3_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc 2>/dev/null || echo 4)" --target fuzz_SaveFile fuzz_SKUTable fuzz_LevelFile fuzz_SanitizerCanary
# A build whose sanitizers only print would let findings pass: make sure one stops the run.
printf overflow > build/fuzz/canary-input
if build/fuzz/fuzz/fuzz_SanitizerCanary build/fuzz/canary-input >build/fuzz/canary.log 2>&1 ||
   ! grep -q "signed integer overflow" build/fuzz/canary.log; then
  echo "fuzz build does not stop on undefined behaviour; see build/fuzz/canary.log" >&2
  exit 1
fi
# The level reader starts from every shipped level and fixture as they stand, a hidden layer
# after a NUL byte.
seeds=build/fuzz/seeds/LevelFile
rm -rf "$seeds" && mkdir -p "$seeds"
for f in assets/Levels/Screens/* tests/level/levels/* tests/board/levels/* tests/level/fuzz/*; do
  [ -f "$f" ] || continue
  case "$f" in *.hide) continue ;; esac
  out="$seeds/$(echo "$f" | tr / _)"
  cp "$f" "$out"
  if [ -f "$f.hide" ]; then printf '\0' >>"$out"; cat "$f.hide" >>"$out"; fi
done
for t in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$t"
  mkdir -p "$corpus"
  extra=()
  case "$t" in
    LevelFile) extra=("$seeds" -dict=fuzz/LevelFile.dict) ;;
    *) extra=("fuzz/seeds/$t") ;;
  esac
  echo "== $t ($secs s)"
  build/fuzz/fuzz/fuzz_$t "$corpus" "${extra[@]}" -max_total_time="$secs" -artifact_prefix=build/fuzz/ -print_final_stats=1
done
