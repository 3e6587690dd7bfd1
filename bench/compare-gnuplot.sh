#!/usr/bin/env bash
# vorlind-chart side by side with the gnuplot script a user would write instead, on
# generated quote files of 52, 1,000, 10,000 and 32,767 weeks. Prints one table, then
# the targets it shows met or missed.
# Usage: bench/compare-gnuplot.sh [BUILD]   (needs gnuplot-nox, GNU time, python3)
# ROUNDS (default 10) rounds of RUNS (default 5) runs of each command at each size, with the
# installed layout and the user's own PATH; the commands and the sizes take turns, so that a
# machine that slows down meanwhile slows all of them.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
floor=$build/bin/vorlind-floor
rounds=${ROUNDS:-10}
runs=${RUNS:-5}
for tool in gnuplot /usr/bin/time python3 "$floor" "$build/bin/vorlind-chart-shifted"; do
  command -v "$tool" >/dev/null || { echo "compare-gnuplot: $tool not found" >&2; exit 1; }
done
work=$(mktemp -d)
# cmake --install rewrites the build's install manifest, which make uninstall reads.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp "$manifest" "$work/manifest"
trap '[ -f "$work/manifest" ] && cp "$work/manifest" "$manifest"; rm -rf "$work"' EXIT
# The installed layout, run with the user's own PATH: never the build folder first.
cmake --install "$build" --prefix "$work/usr" >/dev/null
cp "$build/bin/vorlind-chart-shifted" "$work/usr/bin/"
[ -f "$work/manifest" ] && cp "$work/manifest" "$manifest"
chart=$work/usr/bin/vorlind-chart
shifted=$work/usr/bin/vorlind-chart-shifted
cd "$work"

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

# The same two pictures: financebars, volume impulses at half height, the 13-week
# average (awk, in the same gnuplot run), the dotted purchase line, a grid, the name and
# the last week's date as the title; then the dashed flow about a dashed zero line.
# The name and the purchase price come as arguments, as a script written for this file
# would hold them; the date is read by the pass that counts the weeks.
cat > chart.gp <<'GP'
set terminal pngcairo size 640,350
set datafile commentschars "*"
stats ARG1 using (date = strcol(1), $2):5 nooutput
n = STATS_records
set output 'gp-price.png'
set title ARG2."\n".date
set grid ytics
set xrange [-1:n+5]
set y2range [0:2 * STATS_max_x]
set arrow 1 from -1,ARG3 to n,ARG3 nohead dt 3
trend = "< awk 'BEGIN {i = 0} $1 ~ /\\// {s += $5; q[i] = $5; if (i >= 13) s -= q[i-13]; i++; print i - 1, s / (i > 13 ? 13 : i)}' ".ARG1
plot ARG1 using 0:2 axes x1y2 with impulses notitle, \
     ARG1 using 0:5:4:3:5 with financebars notitle, \
     trend using ($1+2):2 with lines notitle
set output 'gp-flow.png'
unset arrow 1
flow = "< awk 'BEGIN {i = 0} $1 ~ /\\// {print i++, (i > 1 ? $2 * ($5 - p) : 0); p = $5}' ".ARG1
plot flow using 1:2 with lines dt 2 notitle, 0 with lines dt 2 notitle
GP

peak_kb() {  # the median of three peak resident sizes, in KB
  for _ in 1 2 3; do /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; done | sort -n | sed -n 2p
}

sizes="52 1000 10000 32767"
for n in $sizes; do
  make_quotes "$n" > "q$n.txt"
  # The floor's pictures: vorlind-chart's own, as colour indexes and their palette.
  "$chart" -o "p$n.png" --flow "f$n.png" "q$n.txt"
  python3 - "p$n.png" "f$n.png" "p$n.idx" "f$n.idx" palette.bin <<'PY'
import struct, sys, zlib
def indexes(path):
    data, at, idat, palette = open(path, "rb").read(), 8, b"", b""
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        if kind == b"IHDR": width, height = struct.unpack(">II", body[:8])
        if kind == b"PLTE": palette = body
        if kind == b"IDAT": idat += body
        at += 12 + n
    raw, rows, above = zlib.decompress(idat), bytearray(), bytearray(width)
    for y in range(height):
        kind, row = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        if kind == 2: row = bytearray((a + b) & 255 for a, b in zip(row, above))
        assert kind in (0, 2)
        rows += row
        above = row
    return bytes(rows), palette
price, palette = indexes(sys.argv[1])
open(sys.argv[3], "wb").write(price)
open(sys.argv[4], "wb").write(indexes(sys.argv[2])[0])
open(sys.argv[5], "wb").write(palette)
PY
done
# Round by round over every size: gnuplot's runs, then the other three in turn run by run,
# each turn starting with the next of them, so that neither a change of the machine's load
# nor the command run before (gnuplot leaves the caches cold) falls on one of them more
# than on the others. The sizes that take milliseconds get four times the runs.
python3 - "$rounds" "$runs" "$sizes" "$chart" "$floor" "$shifted" <<'PY'
import json, os, sys, time
rounds, runs, sizes = int(sys.argv[1]), int(sys.argv[2]), [int(s) for s in sys.argv[3].split()]
chart, floor, shifted = sys.argv[4:7]
def commands(n):
    return [["gnuplot", "-c", "chart.gp", f"q{n}.txt", "BENCH CORP", "38.5"],
            [chart, "-o", "vl-price.png", "--flow", "vl-flow.png", f"q{n}.txt"],
            [floor, f"q{n}.txt", "palette.bin", f"p{n}.idx", "fl-price.png", f"f{n}.idx", "fl-flow.png"],
            [shifted, "-o", "vs-price.png", "--flow", "vs-flow.png", f"q{n}.txt"]]
null = os.open(os.devnull, os.O_WRONLY)
def run(argv):
    start = time.perf_counter()
    pid = os.posix_spawnp(argv[0], argv, os.environ,
                          file_actions=[(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)])
    _, status = os.waitpid(pid, 0)
    if status != 0: sys.exit(f"compare-gnuplot: {argv[0]} failed")
    return time.perf_counter() - start
times = {n: [[] for _ in range(4)] for n in sizes}
for r in range(rounds):
    for n in sizes:
        cmds = commands(n)
        count = runs * (4 if n <= 1000 else 1)
        run(cmds[0])  # each block after a warm-up
        times[n][0] += [run(cmds[0]) for _ in range(count)]
        for c in cmds[1:]: run(c)
        for k in range(count):
            for i in [1 + (k + j) % 3 for j in range(3)]:
                times[n][i].append(run(cmds[i]))
json.dump(times, open("times.json", "w"))
PY
for n in $sizes; do
  echo "$n $(peak_kb gnuplot -c chart.gp "q$n.txt" 'BENCH CORP' 38.5) $(peak_kb "$chart" -o vl-price.png --flow vl-flow.png "q$n.txt")" >> memory.txt
done

# Each shared library costs every start its loading: zlib and the C library are all it needs.
extra_libraries=$(ldd "$chart" | awk '{print $1}' | grep -Ev '^(linux-vdso|libz|libc|/lib64/ld-linux)' | sort -u | tr '\n' ' ' || true)
machine="$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores, $(uname -sr), load $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$rounds" "$sizes" "$machine" "$extra_libraries" <<'PY'
import json, statistics, sys
rounds, sizes, machine, extra_libraries = int(sys.argv[1]), [int(s) for s in sys.argv[2].split()], sys.argv[3], sys.argv[4].strip()
memory = {int(l.split()[0]): (int(l.split()[1]) / 1024, int(l.split()[2]) / 1024) for l in open("memory.txt")}
times = {int(n): t for n, t in json.load(open("times.json")).items()}
median = {n: [statistics.median(t) * 1000 for t in times[n]] for n in sizes}

print(f"machine: {machine}")
print(f"{'weeks':>6} | {'gnuplot ms':>10} {'vorlind-chart ms':>16} {'ratio':>6} | {'gnuplot MB':>10} {'vorlind-chart MB':>16} |"
      f" {'us per added week':>17} | {'floor ms':>8} {'x floor':>7} {'shifted ms':>10}")
prev = None
for n in sizes:
    gp, vl, fl, sh = median[n]
    per_week = "" if prev is None else \
        f"{(gp - median[prev][0]) * 1000 / (n - prev):7.1f} {(vl - median[prev][1]) * 1000 / (n - prev):8.2f}"
    print(f"{n:>6} | {gp:>10.1f} {vl:>16.1f} {gp / vl:>5.1f}x | {memory[n][0]:>10.1f} {memory[n][1]:>16.1f} |"
          f" {per_week:>17} | {fl:>8.1f} {vl / fl:>6.2f}x {sh:>10.1f}")
    prev = n
print("(us per added week: gnuplot, then vorlind-chart, from the size above; floor: a minimal C program,")
print(" statically linked, that reads the quote file and writes the same two pictures as vorlind-chart;")
print(" shifted: vorlind-chart built with 16 bytes of unrelated code before its own)")

def verdict(ok, text):
    print(f"  [{'met' if ok else 'MISSED'}] {text}")
print("targets:")
first, last = sizes[0], sizes[-1]
at52 = median[first][1] / median[first][2]
verdict(at52 <= 1.3, f"within 1.3 times of the floor at {first} weeks: {at52:.2f}x")
verdict(median[first][0] / median[first][1] >= 15, f"15 times faster than gnuplot at {first} weeks: "
        f"{median[first][0] / median[first][1]:.1f}x")
verdict(median[last][0] / median[last][1] >= 60, f"60 times faster than gnuplot at {last:,} weeks: "
        f"{median[last][0] / median[last][1]:.1f}x")
peak = max(memory[n][1] for n in sizes)
verdict(peak < 8, f"peak memory under 8 MB at every size: {peak:.1f} MB at the most")
swing = abs(median[last][3] - median[last][1]) / min(median[last][3], median[last][1])
verdict(swing <= 0.10, f"the shifted build within 10 % at {last:,} weeks: {median[last][1]:.1f} ms and "
        f"{median[last][3]:.1f} ms ({swing * 100:.1f} %)")
verdict(extra_libraries == "", "vorlind-chart loads zlib and the C library only" +
        (f" (and {extra_libraries})" if extra_libraries else ""))
PY
