#!/usr/bin/env bash
# vorlind-chart --out-dir over 5,000 quote files: -j as many as there are cores, against
# the same files one process at a time (-j 1). The target: a speed-up of at least 0.7
# times the number of cores. Each run is timed as a whole; median of RUNS (default 3).
# Usage: bench/many_files.sh [BUILD]   Environment: FILES (5000), RUNS (3), JOBS (nproc)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
samples=$(cd "$(dirname "$0")/../samples" && pwd)
files=${FILES:-5000} runs=${RUNS:-3} cores=${JOBS:-$(nproc)}
work=$(mktemp -d /tmp/vorlind-many.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/out"
# The samples over and over, each under a name of its own.
mapfile -t sources < <(find "$samples" -maxdepth 1 -name '*.TXT' | sort)
for ((i = 0; i < files; i++)); do
  cp "${sources[i % ${#sources[@]}]}" "$work/in/Q$i.TXT"
done
export PATH="$build/bin:$PATH"

# median_ms JOBS: the median wall time of charting every file with -j JOBS.
median_ms() {
  local times=()
  for ((r = 0; r < runs; r++)); do
    rm -f "$work"/out/*
    local start end
    start=$(date +%s%N)
    (cd "$work/in" && find . -name '*.TXT' -print0 | xargs -0 vorlind-chart --out-dir ../out -j "$1") 2>/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

one=$(median_ms 1)
many=$(median_ms "$cores")
[ "$(find "$work/out" -name '*-price.png' | wc -l)" -eq "$files" ] || { echo "not every file was charted"; exit 1; }
awk -v f="$files" -v c="$cores" -v one="$one" -v many="$many" 'BEGIN {
  s = one / many; want = 0.7 * c
  printf "%d files: -j 1 %.0f ms (%.2f ms a file), -j %d %.0f ms: %.1f x faster (target %.1f x: %s)\n",
         f, one, one / f, c, many, s, want, (s >= want ? "met" : "NOT met")
}'
