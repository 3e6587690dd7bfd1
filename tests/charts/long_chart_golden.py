#!/usr/bin/env python3
"""The longest charts against their golden pictures, pixel by pixel.

At 32,767 weeks some 56 weeks share each column and 6,553 week numbers overlap, which
is where the drawing saves most; every pixel and the palette must stay what the plain
drawing gives. The quote file is made here by a fixed generator; VORLIND_UPDATE_GOLDEN=1
rewrites the golden pictures from the tool's output.
    long_chart_golden.py VORLIND_CHART GOLDEN_DIR SCRATCH_DIR
"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

tool, golden, scratch = sys.argv[1:4]
os.makedirs(scratch, exist_ok=True)


def quote_file(path, weeks, seed):
    # A 31-bit linear congruential walk: the same file on every machine.
    state = seed

    def rand():
        nonlocal state
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        return state / 0x80000000

    price, lines = 40.0, ["**NAME** LONG RUN HOLDINGS", "**PRICE** 38.5"]
    for i in range(weeks):
        price = max(2.0, price + (rand() - 0.49) * 1.5)
        high, low = price + rand() * 1.2, max(1.0, price - rand() * 1.2)
        volume = 1000 + int(rand() * 9000)
        week = i % 52
        lines.append(f"{int(week / 4.4) + 1:02d}/{week % 4 * 7 + 1:02d}/{(1988 + i // 52) % 100:02d}"
                     f" {volume} {high:.3f} {low:.3f} {price:.3f}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def indexes(path):
    """Width, height, palette and the colour index of every pixel of a palette PNG."""
    data, at, idat, palette = open(path, "rb").read(), 8, b"", b""
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 3), path
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        at += 12 + n
    raw, rows, above = zlib.decompress(idat), bytearray(), bytearray(width)
    for y in range(height):
        start = y * (width + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + width])
        for x in range(width):
            a = row[x - 1] if x else 0
            b, c = above[x], above[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows += row
        above = row
    return width, height, palette, bytes(rows)


failures = []
for weeks, adapter in ((32767, "vga"), (32767, "cga"), (3000, "ega")):
    case = f"{weeks}-{adapter}"
    quotes = os.path.join(scratch, f"long-{weeks}.txt")
    quote_file(quotes, weeks, 7)
    outputs = {kind: os.path.join(scratch, f"{case}-{kind}.png") for kind in ("price", "flow")}
    run = subprocess.run([tool, "--adapter", adapter, "-o", outputs["price"], "--flow",
                          outputs["flow"], quotes], capture_output=True, timeout=600)
    if run.returncode != 0:
        failures.append(f"{case}: exit {run.returncode}: {run.stderr.decode(errors='replace')}")
        continue
    for kind, made in outputs.items():
        expected = os.path.join(golden, f"long_{case}_{kind}_expected.png")
        if os.environ.get("VORLIND_UPDATE_GOLDEN") == "1":
            shutil.copyfile(made, expected)
            continue
        if not os.path.exists(expected):
            failures.append(f"{case} {kind}: no golden picture {expected}")
            continue
        want, got = indexes(expected), indexes(made)
        if want[:3] != got[:3]:
            failures.append(f"{case} {kind}: size or palette differ from {expected}")
            continue
        width, differ = want[0], [i for i, (a, b) in enumerate(zip(want[3], got[3])) if a != b]
        if differ:
            where = ", ".join(f"({i % width},{i // width}) {want[3][i]}->{got[3][i]}" for i in differ[:8])
            failures.append(f"{case} {kind}: {len(differ)} pixels differ, first {where}; see {made}")

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
