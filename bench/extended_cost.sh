#!/usr/bin/env bash
# The charts at the week limit with our own extended type against the x87's: each
# benchmark's time in the soft build over its time in the hardware build, at most 1.5.
#   bench/extended_cost.sh HARDWARE_BUILD SOFT_BUILD
set -euo pipefail
hard=$(cd "$1" && pwd)
soft=$(cd "$2" && pwd)
filter='BM_(PriceChart_Vga|BothCharts_Vga|BothCharts_Cga)/32767$'
run() { (cd "$1/bin" && ./bench_charts --benchmark_filter="$filter" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null); }
python3 - <(run "$hard") <(run "$soft") <<'PY'
import json, sys
def medians(path):
    data = json.load(open(path))
    return {b["run_name"]: b["real_time"] for b in data["benchmarks"] if b.get("aggregate_name") == "median"}
hard, soft = medians(sys.argv[1]), medians(sys.argv[2])
worst = 0
for name in sorted(hard):
    ratio = soft[name] / hard[name]
    worst = max(worst, ratio)
    print(f"{name:32} x87 {hard[name]:9.0f} us   ours {soft[name]:9.0f} us   {ratio:.2f} x")
print(f"worst ratio {worst:.2f} (target 1.5)")
sys.exit(0 if worst <= 1.5 else 1)
PY
