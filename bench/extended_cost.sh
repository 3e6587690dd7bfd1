#!/usr/bin/env bash
# The charts at the week limit with our own extended type against the x87's: each
# benchmark's time in the soft build over its time in the hardware build, at most 1.5.
# The builds take turns, and each keeps its fastest run: other work on the machine only
# ever adds time.
#   bench/extended_cost.sh HARDWARE_BUILD SOFT_BUILD [ROUNDS]
set -euo pipefail
hard=$(cd "$1" && pwd)
soft=$(cd "$2" && pwd)
rounds=${3:-4}
filter='BM_(PriceChart_Vga|BothCharts_Vga|BothCharts_Cga)/32767$'
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
run() { (cd "$1/bin" && ./bench_charts --benchmark_filter="$filter" --benchmark_repetitions=3 \
  --benchmark_format=json 2>/dev/null); }
for r in $(seq "$rounds"); do
  run "$hard" >"$scratch/hard-$r.json"
  run "$soft" >"$scratch/soft-$r.json"
done
python3 - "$scratch" "$rounds" <<'PY'
import json, sys
scratch, rounds = sys.argv[1], int(sys.argv[2])
def fastest(kind):
    best = {}
    for r in range(1, rounds + 1):
        for b in json.load(open(f"{scratch}/{kind}-{r}.json"))["benchmarks"]:
            if b.get("run_type") == "iteration":
                best[b["run_name"]] = min(best.get(b["run_name"], float("inf")), b["real_time"])
    return best
hard, soft = fastest("hard"), fastest("soft")
worst = 0
for name in sorted(hard):
    ratio = soft[name] / hard[name]
    worst = max(worst, ratio)
    print(f"{name:32} x87 {hard[name]:9.0f} us   ours {soft[name]:9.0f} us   {ratio:.2f} x")
print(f"worst ratio {worst:.2f} (target 1.5)")
sys.exit(0 if worst <= 1.5 else 1)
PY
