#!/usr/bin/env bash
# The memory of vorlind-import on a valid daily table of 100 MB (40 years of trading
# days, the rows given over and over, newest and oldest first by turns) against the same
# rows in a quarter of the size: memory is bounded by the weeks formed, not by the file,
# so the two peaks stay within 10 % of each other.
# Usage: bench/daily_memory.sh [BUILD]   Environment: MB (100)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
mb=${MB:-100}
work=$(mktemp -d /tmp/vorlind-dmem.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 - "$work" "$mb" <<'PY'
import datetime, sys
work, total = sys.argv[1], int(sys.argv[2])
day, rows = datetime.date(1985, 1, 7), []
while len(rows) < 10000:
    if day.weekday() < 5:
        rows.append(f"{day.isoformat()},40.12,41.5,39.25,40.75,39.5,{1000000 + len(rows)}\n")
    day += datetime.timedelta(1)
header = "Date,Open,High,Low,Close,Adj Close,Volume\n"
for name, mb in (("quarter", total // 4), ("big", total)):
    with open(f"{work}/{name}.csv", "w") as f:
        f.write(header)
        size, turn = 0, 0
        while size < mb * 1000000:
            part = "".join(rows if turn % 2 == 0 else reversed(rows))
            f.write(part)
            size += len(part)
            turn += 1
PY
peak_kb() { /usr/bin/time -f %M "$build/bin/vorlind-import" -o "$work/out.txt" "$1" 2>&1 >/dev/null | tail -1; }
quarter=$(peak_kb "$work/quarter.csv")
big=$(peak_kb "$work/big.csv")
size=$(du -m "$work/big.csv" | cut -f1)
awk -v q="$quarter" -v b="$big" -v s="$size" 'BEGIN {
  printf "peak memory: %d KB for a quarter of the rows, %d KB for %d MB (target: within 10 %%)%s\n", q, b, s,
         b <= q * 1.1 ? "" : "  MISSED"
}'
