#!/usr/bin/env bash
# make bench: every micro benchmark of the build, vorlind in a pseudo-terminal and in
# the browser front end, the memory of a long run, vorlind-chart over 5,000 files and on a
# daily table, the memory of a 100 MB table, then side by side with gnuplot.
# Usage: bench/run.sh [BUILD]
# Environment: BENCH_FILTER (a Google Benchmark filter, default all), ROUNDS and RUNS
# (for compare-gnuplot.sh).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cd "$build/bin"  # the benchmarks find the driver and font files beside them
for b in bench_*; do
  [ -x "$b" ] || continue
  echo "== $b"
  "./$b" --benchmark_filter="${BENCH_FILTER:-.}" 2>&1 | grep -v 'Library was built as DEBUG'
done
echo "== vorlind in a pseudo-terminal"
"$here/first_screen.py" "$build"
echo "== the window front end's end after Escape"
"$here/window_escape.sh" "$build"
echo "== the browser front end on loopback"
"$here/browser.py" "$build"
echo "== memory of a long run (vorlind, headless)"
"$here/memory_run.sh" "$build"
echo "== vorlind-chart over many files"
"$here/many_files.sh" "$build"
echo "== vorlind-chart on a daily table and on its weekly file"
"$here/daily_chart.sh" "$build"
echo "== vorlind-import on a 100 MB table"
"$here/daily_memory.sh" "$build"
echo "== vorlind-chart and gnuplot"
"$here/compare-gnuplot.sh" "$build"
