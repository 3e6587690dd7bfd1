#!/usr/bin/env python3
"""Hostile quote files through vorlind-chart: CSV, JSON and both PNG files.

Every file a user's folder may hold (binaries, NUL bytes, CR-only line ends, a megabyte
line, 40,000 weeks, exponents past the double range, zero and missing denominators,
only markers, empty, a 200-character name) must give the series the reader's rules give
or the message that is due, within a time bound, and never a crash.
    hostile_quotes_test.py VORLIND_CHART FIXTURE_DIR SCRATCH_DIR
"""
import csv
import io
import json
import math
import os
import struct
import subprocess
import sys
import zlib

tool, fixtures, scratch = sys.argv[1:4]
os.makedirs(scratch, exist_ok=True)
failures = []
INF = math.inf
NO_WEEK = b"holds no week"


def fail(case, message):
    failures.append(f"{case}: {message}")


def generated(name, data):
    path = os.path.join(scratch, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def run(args):
    try:
        p = subprocess.run([tool] + args, capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        return None
    return p


def png_size(path):
    """Width, height, bit depth and colour type of a PNG, after checking every chunk's CRC."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at, header = 8, None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            return None
        if kind == b"IHDR":
            header = struct.unpack(">IIBB", body[:10])
        at += 12 + length
        if kind == b"IEND":
            return header
    return None


def csv_rows(text):
    rows = list(csv.reader(io.StringIO(text.decode(), newline="")))
    if not rows or rows[0] != ["week", "date", "vol", "hi", "low", "last", "trend", "flow"]:
        return None
    return [[float(v) for v in row[2:]] for row in rows[1:]]


def same(a, b):
    return (a is None and not math.isfinite(b)) or (a is not None and (a == b or (math.isnan(a) and math.isnan(b))))



def check(case, path, status=0, weeks=None, count=None, name=None, purchase="any", err=b""):
    """weeks: the expected [vol, hi, low, last] of every week; count: the number alone;
    status None: whatever the file holds, a clean 0 (weeks) or 1 (none)."""
    csv = run(["--csv", path])
    js = run(["--json", path])
    for label, p in (("csv", csv), ("json", js)):
        if p is None:
            return fail(case, f"{label}: no end within 60 s")
        if status is None and p.returncode == 1 and p.stderr.count(b"\n") == 1 and NO_WEEK in p.stderr:
            continue
        if p.returncode != (status or 0):
            return fail(case, f"{label}: exit status {p.returncode}, not {status}: {p.stderr[:300]!r}")
        if err not in p.stderr or (err == b"" and p.stderr):
            return fail(case, f"{label}: standard error {p.stderr[:300]!r}, wanted {err!r}")
    if csv.returncode != 0:
        if csv.stdout or js.stdout:
            fail(case, "output although the file holds no week")
        return
    rows = csv_rows(csv.stdout)
    doc = json.loads(js.stdout)
    if rows is None or len(rows) != doc["number_weeks"] or len(doc["weeks"]) != len(rows):
        return fail(case, "CSV and JSON disagree on the weeks")
    for row, week in zip(rows, doc["weeks"]):
        for v, key in zip(row, ("vol", "hi", "low", "last", "trend", "flow")):
            if not same(week[key], v):
                return fail(case, f"CSV {v} and JSON {week[key]} for {key}")
    if weeks is not None and [r[:4] for r in rows] != weeks:
        fail(case, f"weeks {[r[:4] for r in rows][:6]}, wanted {weeks[:6]}")
    if count is not None and len(rows) != count:
        fail(case, f"{len(rows)} weeks, wanted {count}")
    if name is not None and doc["name"] != name:
        fail(case, f"name {doc['name']!r}, wanted {name!r}")
    if purchase != "any" and doc["purchase_price"] != purchase:
        fail(case, f"purchase price {doc['purchase_price']}, wanted {purchase}")
    for adapter, size in (("vga", (640, 350)), ("cga", (320, 200))):
        price, flow = (os.path.join(scratch, f"{case}-{adapter}-{k}.png") for k in ("price", "flow"))
        for f in (price, flow):
            if os.path.exists(f):
                os.remove(f)
        p = run(["--adapter", adapter, "-o", price, "--flow", flow, path])
        if p is None or p.returncode != 0:
            fail(case, f"charts ({adapter}): {'no end' if p is None else p.returncode} {p and p.stderr[:300]!r}")
            continue
        for f in (price, flow):
            header = png_size(f)
            if header is None or header[:2] != size or header[2:] != (8, 3):
                fail(case, f"{os.path.basename(f)}: not an 8-bit indexed PNG of {size}: {header}")


def fixture(name):
    return os.path.join(fixtures, name)


check("empty", fixture("empty.txt"), status=1, err=NO_WEEK)
check("only markers", fixture("only-markers.txt"), status=1, err=NO_WEEK)
check("binary data around one week", fixture("binary-with-a-week.bin"), weeks=[[1000, 12, 11, 11.5]])
# A NUL ends the text of its line: the rest of that line is not read.
check("NUL bytes", fixture("nul-bytes.txt"), weeks=[[1000, 0, 0, 0], [3000, 14, 13, 13.5]])
# A carriage return alone ends no line: both records are one line, the second's date a fraction.
check("CR-only line ends", fixture("cr-only-line-ends.txt"), weeks=[[1000, 12, 11.958, 1100]])
check("Ctrl-Z ends a text file", fixture("ctrl-z-ends-the-file.txt"), weeks=[[1000, 12, 11, 11.5], [1100, 13, 12, 12.5]])
check("exponents past the double range", fixture("exponents.txt"), name="EXPONENTS", purchase=None,
      weeks=[[INF, 12, 11, 11.5], [1000, 0, 11, 11.5], [1000, 12, 11, INF], [11, 11.5, 0, 0], [1000, 12, 11, INF]])
check("zero and missing denominators", fixture("zero-and-missing-denominators.txt"),
      weeks=[[1000, 12, 11.875, 12.25], [1000, 11.875, 12.25, 0], [1000, 12, 11, 12], [1000, 12, 11, 0]])
# The name line is read 79 characters at a time: the name is its first read after the marker.
check("name line of 200 characters", fixture("name-line-200.txt"), weeks=[[1000, 12, 11, 11.5]],
      name="".join(chr(ord("A") + i % 26) for i in range(70)))
check("tabs are not blanks", fixture("tab-separated.txt"), status=1, err=NO_WEEK)
check("UTF-16", fixture("utf-16.txt"), status=1, err=NO_WEEK)
check("no final new line", fixture("no-final-newline.txt"), weeks=[[1000, 12, 11, 11.5], [1100, 13, 12, 12]])
check("words and signs are not numbers", fixture("words-for-numbers.txt"), weeks=[[11, 11.5, 0, 0], [5, 5, 5, 5]])

# Made here: too large to keep in the tree.
megabyte = b"x" * (1 << 20)
check("a line of a megabyte", generated("megabyte-line.txt",
      b"01/05/88 1000 12 11 11.5 " + megabyte + b"\n01/12/88 1100 13 12 12.5\n"),
      weeks=[[1000, 12, 11, 11.5], [1100, 13, 12, 12.5]])
dated = generated("megabyte-of-dates.txt", b"12/5/88 1 2 3 4 " * (1 << 16) + b"\n")
check("a megabyte line of dates", dated)  # each 79-character read is a week of its own
p = run(["--csv", dated])
if p is not None and not (10000 < len(p.stdout.splitlines()) <= 32768):
    fail("a megabyte line of dates", f"{len(p.stdout.splitlines())} CSV lines")
lines = b"".join(b"01/05/88 %d 12 11 11.5\n" % i for i in range(40000))
check("40,000 data lines", generated("40000-weeks.txt", lines), count=32767,
      err=b"warning: only the first 32767 weeks were read")
# 64 KB of every byte value in a scrambled order, Ctrl-Z left out so that all of it is read.
binary = bytes(b for b in ((i * 2654435761 >> 13) & 0xFF for i in range(1 << 16)) if b != 0x1A)
check("binary data", generated("binary.bin", binary), status=None)
exact = b"01/05/88 1000 12 11 11.5".ljust(79) + b"\n" + b"01/12/88 1100 13 12 12.5".ljust(80) + b"\n"
check("lines of 79 and 80 characters", generated("79-and-80.txt", exact), weeks=[[1000, 12, 11, 11.5], [1100, 13, 12, 12.5]])

for f in failures:
    print("FAIL:", f)
print(f"hostile quote files: {'ok' if not failures else f'{len(failures)} failure(s)'}")
sys.exit(1 if failures else 0)
