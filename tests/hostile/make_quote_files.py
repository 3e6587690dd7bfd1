#!/usr/bin/env python3
"""Writes COUNT quote files F0001.TXT ... into FOLDER, each a year of weeks of its own
(a name, a purchase price, fractions and commas, every weekly flow non-zero), and
prints the headless keys that chart each of them once and then leave the picker:
    make_quote_files.py FOLDER COUNT [ITEMS_BEFORE]
ITEMS_BEFORE is the number of picker items ahead of the first file ("..", folders)."""
import os
import random
import sys

folder, count = sys.argv[1], int(sys.argv[2])
before = int(sys.argv[3]) if len(sys.argv) > 3 else 1
os.makedirs(folder, exist_ok=True)
for k in range(1, count + 1):
    rnd = random.Random(k)
    price = rnd.uniform(5, 200)
    lines = [f"**NAME** STOCK {k}", f"**PRICE** {int(price)} 3/8"]
    for week in range(52):
        price = max(1.0, price + (rnd.random() - 0.5) * price * 0.1) + 0.125  # never the same twice
        month, day = 1 + week * 7 // 31 % 12, 1 + week * 7 % 28
        vol = rnd.randrange(1000, 900000)
        lines.append(f"{month:02d}/{day:02d}/88 {vol:,} {price + 1:.3f} {int(price) - 1} 7/8 {price:.3f}")
    with open(os.path.join(folder, f"F{k:04d}.TXT"), "w") as f:
        f.write("\r\n".join(lines) + "\r\n")
# Each pass starts at the first item: down to file k, Enter, a key after each chart.
keys = "".join("{Down}" * (before + k - 1) + "{Enter}xx" for k in range(1, count + 1))
sys.stdout.write(keys + "{Esc}")
