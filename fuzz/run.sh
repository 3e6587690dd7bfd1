#!/usr/bin/env bash
# make fuzz: builds the libFuzzer targets with clang (ASan, UBSan, leak checking) and runs
# each for a bounded time, all at once up to FUZZ_JOBS; fails when any target reports a
# finding (crash, failed check, leak, hang past 10 s, memory past 2 GB).
#   fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET [TARGET...]
# Findings go to BUILD_DIR/findings/TARGET/; the corpus grows in BUILD_DIR/corpus/TARGET/.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1 seconds=$2
shift 2
mkdir -p "$build" && build=$(cd "$build" && pwd)
source=$(pwd)
jobs=${FUZZ_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIND_FUZZ=ON -DVORLIND_ASSERTS=ON >/dev/null || exit 1
cmake --build "$build" --target fuzz_targets -j "$(nproc)" >"$build/fuzz-build.log" 2>&1 ||
  { tail -30 "$build/fuzz-build.log"; exit 1; }
read -r -a all <"$build/fuzz-targets.txt"
IFS=';' read -r -a all <<<"${all[*]}"
targets=("${all[@]}")
[ $# -gt 0 ] && targets=("$@")

# Seeds made from what the build and the samples hold.
seeds=$build/seeds
rm -rf "$seeds" && mkdir -p "$seeds"
for t in "${all[@]}"; do mkdir -p "$seeds/$t"; done
mapfile -d '' quote_files < <(find samples tests/data/quotes -type f ! -name '*.py' -print0 2>/dev/null)
cp "${quote_files[@]}" "$seeds/quote_reader/" 2>/dev/null
n=0
for f in "${quote_files[@]}"; do
  while IFS= read -r line; do
    n=$((n + 1))
    printf '%s' "${line:0:79}" >"$seeds/lineval/sample$n"
    [ $n -ge 400 ] && break 2
  done <"$f"
done
{ find samples -printf '%f\n'; } >"$seeds/dos_names/samples"
for f in LITT TRIP; do
  { printf '\001'; head -c -4 "$build/bin/$f.CHR"; } >"$seeds/font_file/$f"
done
if [ -x "$build/bin/vorlind-chart" ] && [ -d "$seeds/chart" ]; then
  for f in "${quote_files[@]}"; do
    "$build/bin/vorlind-chart" --csv "$f" >"$seeds/chart/$(basename "$f").csv" 2>/dev/null || rm -f "$seeds/chart/$(basename "$f").csv"
  done
fi

run_target() {
  local t=$1 exe=$build/bin/fuzz_$t
  local corpus=$build/corpus/$t findings=$build/findings/$t
  mkdir -p "$corpus" "$findings"
  local dict=()
  case $t in
    quote_reader | lineval) dict=(-dict="$source/fuzz/dicts/quote.dict") ;;
    dos_paths) dict=(-dict="$source/fuzz/dicts/dos_paths.dict") ;;
  esac
  local extra=()
  for d in "$source/fuzz/seeds/$t" "$source/fuzz/regressions/$t" "$seeds/$t"; do [ -d "$d" ] && extra+=("$d"); done
  # The outer timeout is a last resort: libFuzzer stops itself at max_total_time.
  ASAN_OPTIONS=detect_leaks=1 timeout --kill-after=30 $((seconds + 300)) \
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${dict[@]}" "$corpus" "${extra[@]}" >"$build/fuzz-$t.log" 2>&1
  echo $? >"$build/fuzz-$t.status"
}

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, $jobs at a time"
running=0
for t in "${targets[@]}"; do
  rm -f "$build/fuzz-$t.status"
  run_target "$t" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-14s %12s %10s %8s %8s %6s  %s\n' target executions 'exec/s' seconds corpus rss_mb result
for t in "${targets[@]}"; do
  log=$build/fuzz-$t.log
  stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
  status=$(cat "$build/fuzz-$t.status" 2>/dev/null || echo none)
  findings=$(find "$build/findings/$t" -type f | wc -l)
  result=ok
  if [ "$status" != 0 ] || [ "$findings" -gt 0 ]; then
    result="FINDING (exit $status, $findings file(s) in $build/findings/$t; log $log)"
    failed=1
  fi
  runs=$(stat number_of_executed_units)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  printf '%-14s %12s %10s %8s %8s %6s  %s\n' "$t" "${runs:-?}" "$(stat average_exec_per_sec)" "${took:-?}" \
    "$(find "$build/corpus/$t" -type f | wc -l)" "$(stat peak_rss_mb)" "$result"
done
exit $failed
