#!/usr/bin/env python3
"""The same bytes from two builds of vorlind-chart: CSV, JSON, both PNG files, messages
and exit status, for every sample, every hostile file and files made to stress the
arithmetic, on the four-colour and the sixteen-colour screens.
    same_outputs.py SCRATCH REFERENCE_TOOL TOOL [EMULATOR ARG...]
TOOL runs through EMULATOR when one is given (another machine's build under qemu-user)."""
import os
import random
import subprocess
import sys

scratch, reference, tool = sys.argv[1:4]
emulator = sys.argv[4:]
source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
os.makedirs(scratch, exist_ok=True)


def made(name, lines):
    path = os.path.join(scratch, name)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def stress_files():
    rnd = random.Random(22)
    # The longest series: a random walk in eighths and free decimals, every flow non-zero.
    lines, price = ["**NAME** STRESS", "**PRICE** 12 5/8"], 40.0
    for week in range(32770):
        price = max(0.01, price * (1 + (rnd.random() - 0.5) * 0.08))
        whole = int(price)
        frac = f"{whole} {rnd.randrange(1, 8)}/8" if week % 3 == 0 else f"{price:.{rnd.randrange(0, 7)}f}"
        lines.append(f"{1 + week % 12:02d}/{1 + week % 28:02d}/{week % 100:02d} "
                     f"{rnd.randrange(1, 10**rnd.randrange(1, 12)):,} {price * 1.05:.5f} {price * 0.95:.4f} {frac}")
    yield made("stress-32767.txt", lines)
    # Ends of the double range: overflowing flows, infinities that cancel, subnormals.
    rows = ["1e308 1e308 1e307 1.7e308", "1e308 1e308 1e308 1e308", "5e-324 1e-310 2e-320 3e-315",
            "1e400 1e400 0 1e400", "1e400 1e400 0 1e400", "3 1/3 1/7 2/3", "1 0.1 0.2 0.3",
            "99999999999999999999 1e-300 1e-301 1e-299", "7 1e16 1e16 1e16", "7 1 1 1"]
    yield made("extremes.txt", [f"01/{1 + i:02d}/88 {r}" for i, r in enumerate(rows * 3)])
    # Prices whose thirds, sevenths and thirteenths fall near a half in the last bit.
    lines = [f"02/{1 + w % 28:02d}/90 {w * 37 + 1} {w + 1} {w} 1/3" if w % 2 else
             f"02/{1 + w % 28:02d}/90 {w * 13 + 7} {w / 7:.17g} {w / 13:.17g} {(w + 0.5) / 3:.17g}"
             for w in range(1, 400)]
    yield made("thirds.txt", lines)


def inputs():
    for top in (os.path.join(source, "samples"), os.path.join(source, "tests/data/quotes/bad")):
        for folder, _, names in sorted(os.walk(top)):
            for name in sorted(names):
                if not name.endswith(".py"):
                    yield os.path.join(folder, name)
    yield from stress_files()


def outputs(command, path, adapter, tag):
    results = []
    for mode in ("--csv", "--json"):
        p = subprocess.run(command + ["--adapter", adapter, mode, path], capture_output=True, timeout=600)
        results.append((mode, p.returncode, p.stdout, p.stderr))
    price = os.path.join(scratch, f"{tag}-price.png")
    flow = os.path.join(scratch, f"{tag}-flow.png")
    for f in (price, flow):
        if os.path.exists(f):
            os.remove(f)
    p = subprocess.run(command + ["--adapter", adapter, "-o", price, "--flow", flow, path],
                       capture_output=True, timeout=600)
    pngs = [open(f, "rb").read() if os.path.exists(f) else None for f in (price, flow)]
    results.append(("png", p.returncode, pngs, p.stderr))
    return results


failures, count = [], 0
for path in inputs():
    for adapter in ("vga", "cga"):
        ours = outputs(emulator + [tool], path, adapter, "chart")
        theirs = outputs([reference], path, adapter, "chart")
        count += 1
        for (mode, status, out, err), (_, ref_status, ref_out, ref_err) in zip(ours, theirs):
            if (status, out, err) != (ref_status, ref_out, ref_err):
                failures.append(f"{os.path.relpath(path, source)} {adapter} {mode}: differs")

for f in failures:
    print(f)
print(f"same outputs: {count - len(failures)} of {count} file and screen pairs alike")
sys.exit(1 if failures else 0)
