#!/usr/bin/env bash
# One benchmark of this build beside the same benchmark of another build, in turns in one
# session (the machine's load changes less between them than between two sessions), and the
# ratio of the medians. The other build is, say, an older checkout built in release:
#   git worktree add --detach /tmp/old <commit> && (cd /tmp/old && cmake --preset release &&
#     cmake --build --preset release --target bench_Board)
#   bench/against.sh /tmp/old/build/release [program] [filter] [counter] [rounds]
# Defaults: bench_Board, BM_WholeTurns, game_fps, 5 rounds. The other build runs the filter
# too, so the benchmark must exist there (copy its source across if it is new).
set -euo pipefail
cd "$(dirname "$0")/.."
other="${1:?usage: bench/against.sh OTHER_BUILD_DIR [program] [filter] [counter] [rounds]}"
program="${2:-bench_Board}"
filter="${3:-BM_WholeTurns}"
counter="${4:-game_fps}"
rounds="${5:-5}"
ours="build/release/bench/$program"
theirs="$other/bench/$program"
for b in "$ours" "$theirs"; do
  [ -x "$b" ] || { echo "no benchmark program $b" >&2; exit 2; }
done

# The counter of every run of the filter, one number a line.
figure() {
  "$1" --benchmark_filter="$filter" --benchmark_min_time=1 --benchmark_format=json 2>/dev/null |
    sed -n "s/^ *\"$counter\": *\([-0-9.e+]*\),*$/\1/p"
}
median() { sort -g | awk '{v[NR] = $1} END {if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

a=() b=()
for ((i = 1; i <= rounds; i++)); do
  a+=("$(figure "$ours" | head -1)")
  b+=("$(figure "$theirs" | head -1)")
  awk -v i="$i" -v a="${a[-1]:-0}" -v b="${b[-1]:-0}" -v c="$counter" \
    'BEGIN { printf "round %d: %s this build %.4g, other build %.4g, ratio %.2f\n", i, c, a, b, (b > 0 ? a / b : 0) }'
done
ma=$(printf '%s\n' "${a[@]}" | grep . | median)
mb=$(printf '%s\n' "${b[@]}" | grep . | median)
awk -v a="$ma" -v b="$mb" -v c="$counter" -v f="$filter" \
  'BEGIN { printf "median %s of %s: this build %.4g, other build %.4g, ratio %.2f\n", c, f, a, b, (b > 0 ? a / b : 0) }'
