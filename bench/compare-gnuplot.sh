#!/usr/bin/env bash
# vorlind-chart side by side with the gnuplot script a user would write instead, on
# generated quote files of 52, 1,000, 10,000 and 32,767 weeks. Prints one table.
# Usage: bench/compare-gnuplot.sh [BUILD]   (needs hyperfine, gnuplot-nox, GNU time)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bin=$build/bin
chart=$bin/vorlind-chart
floor=$bin/vorlind-floor-png
for tool in hyperfine gnuplot /usr/bin/time "$chart"; do
  command -v "$tool" >/dev/null || { echo "compare-gnuplot: $tool not found" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export PATH="$bin:$PATH"

# Weekly quotes in plain decimals, so that gnuplot reads the same file.
make_quotes() {
  awk -v n="$1" 'BEGIN {
    srand(7); p = 40; print "**NAME** BENCH CORP"; print "**PRICE** 38.5"
    for (i = 0; i < n; i++) {
      p += (rand() - 0.49) * 1.5; if (p < 2) p = 2
      hi = p + rand() * 1.2; lo = p - rand() * 1.2; if (lo < 1) lo = 1
      y = 1988 + int(i / 52); w = i % 52
      printf "%02d/%02d/%02d %d %.3f %.3f %.3f\n", int(w / 4.4) + 1, (w % 4) * 7 + 1, y % 100, 1000 + int(rand() * 9000), hi, lo, p
    }
  }'
}

cat > chart.gp <<'GP'
# The price and volume chart and the flow chart, as a gnuplot user would draw them.
set terminal pngcairo size 640,350
set datafile commentschars "*"
stats ARG1 using 5 nooutput
n = STATS_records
set output 'gp-price.png'
set title "BENCH CORP\n".strftime("%m/%d/%y", time(0))
set grid ytics
set y2range [0:*]
set y2tics
set xrange [0:n+5]
set arrow 1 from 0,38.5 to n,38.5 nohead dt 3
avg = "< awk '{s += $5; q[NR] = $5; if (NR > 13) s -= q[NR-13]; print NR, $5, s / (NR > 13 ? 13 : NR), $2 * 2}' ".ARG1
plot ARG1 using 0:5:4:3:5 with financebars notitle, \
     avg using 1:4 axes x1y2 with impulses notitle, \
     avg using ($1+2):3 with lines notitle
set output 'gp-flow.png'
unset arrow 1
flow = "< awk 'NR > 1 {print NR, $2 * ($5 - p)} {p = $5}' ".ARG1
plot flow using 1:2 with lines dt 2 notitle, 0 with lines dt 2 notitle
GP

median() { python3 -c 'import json,sys; print("%.1f" % (json.load(open(sys.argv[1]))["results"][int(sys.argv[2])]["median"] * 1000))' "$@"; }
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

printf '%8s | %12s %12s %7s | %10s %10s | %12s %10s\n' weeks 'gnuplot ms' 'vorlind ms' ratio 'gp MB' 'vl MB' 'floor ms' 'read ms'
prev_ms=""; prev_n=""
for n in 52 1000 10000 32767; do
  make_quotes "$n" > "q$n.txt"
  hyperfine -N --warmup 3 --min-runs 15 --export-json "h$n.json" \
    "gnuplot -c chart.gp q$n.txt" \
    "vorlind-chart -o vl-price.png --flow vl-flow.png q$n.txt" \
    "$floor floor.png" \
    "cat q$n.txt" >/dev/null 2>&1
  gp=$(median "h$n.json" 0); vl=$(median "h$n.json" 1)
  fl=$(median "h$n.json" 2); rd=$(median "h$n.json" 3)
  gmem=$(peak_kb gnuplot -c chart.gp "q$n.txt"); vmem=$(peak_kb "$chart" -o vl-price.png --flow vl-flow.png "q$n.txt")
  printf '%8s | %12s %12s %7s | %10.1f %10.1f | %12s %10s\n' "$n" "$gp" "$vl" \
    "$(python3 -c "print('%.1fx' % ($gp / $vl))")" "$(echo "$gmem / 1024" | bc -l)" "$(echo "$vmem / 1024" | bc -l)" "$fl" "$rd"
  if [ -n "$prev_ms" ]; then
    echo "          vorlind-chart cost per added week from $prev_n: $(python3 -c "print('%.3f us' % (($vl - $prev_ms) * 1000 / ($n - $prev_n)))")"
  fi
  prev_ms=$vl; prev_n=$n
done
