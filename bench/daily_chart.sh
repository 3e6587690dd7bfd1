#!/usr/bin/env bash
# vorlind-chart on a daily price table against the same weeks as a weekly quote file
# (the one vorlind-import writes of it): both charts and the CSV. The target: the daily
# file within 1.5 times the weekly file's time. Median of RUNS (default 20) whole runs.
# Usage: bench/daily_chart.sh [BUILD]   Environment: RUNS (20)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
samples=$(cd "$(dirname "$0")/../samples" && pwd)
runs=${RUNS:-20}
work=$(mktemp -d /tmp/vorlind-daily.XXXXXX)
trap 'rm -rf "$work"' EXIT
export PATH="$build/bin:$PATH"
cp "$samples/wayne.csv" "$work/"
vorlind-import -o "$work/wayne.txt" "$work/wayne.csv"

# median_ms FILE: the median wall time of charting FILE.
median_ms() {
  local times=()
  for ((r = 0; r < runs; r++)); do
    local start end
    start=$(date +%s%N)
    vorlind-chart -o "$work/p.png" --flow "$work/f.png" "$1" 2>/dev/null
    vorlind-chart --csv "$1" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p"
}
weekly=$(median_ms "$work/wayne.txt")
daily=$(median_ms "$work/wayne.csv")
awk -v d="$daily" -v w="$weekly" 'BEGIN {
  r = d / w
  printf "daily table %.2f ms, its weekly file %.2f ms: %.2f times (target at most 1.5)%s\n",
         d / 1000, w / 1000, r, r <= 1.5 ? "" : "  MISSED"
}'
