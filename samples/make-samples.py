#!/usr/bin/env python3
"""Makes the sample quote files of samples/ (deterministic: run it again, get the same files)."""
import datetime
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))


def fraction(price, denominator):
    """12.375 -> '12 3/8'; whole prices stay whole; the fraction is reduced."""
    whole = int(price)
    part = round((price - whole) * denominator)
    if part == denominator:
        whole, part = whole + 1, 0
    if part == 0:
        return f"{whole:,}"
    d = denominator
    while part % 2 == 0 and d % 2 == 0:
        part, d = part // 2, d // 2
    return f"{whole:,} {part}/{d}"


def decimal(price):
    return f"{price:,.2f}"


def walk(rng, weeks, start, drift, volatility, volume):
    """Weekly high, low, last and volume of a geometric random walk."""
    price = start
    for _ in range(weeks):
        change = math.exp(rng.gauss(drift, volatility))
        close = max(1.0, price * change)
        high = max(price, close) * (1 + abs(rng.gauss(0, volatility / 2)))
        low = min(price, close) * (1 - abs(rng.gauss(0, volatility / 2)))
        vol = int(volume * math.exp(rng.gauss(0, 0.45)) * (1 + 4 * abs(change - 1)))
        yield high, max(low, 0.5), close, vol
        price = close


def write(name, lines, crlf=False):
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    ending = "\r\n" if crlf else "\n"
    with open(path, "w", newline="") as f:
        for line in lines:
            assert len(line) < 79, (name, line)
            f.write(line + ending)


def quotes(name, security, seed, first, weeks, start, layout="slash", prices="fraction", denominator=8,
           drift=0.001, volatility=0.04, volume=120000, purchase=None, header=True, name_marker=True, crlf=False):
    rng = random.Random(seed)
    lines = []
    if header:
        lines.append(f"{security} weekly quotes: date volume high low last")
    if name_marker:
        lines.append(f"**NAME** {security}")
    day = first
    for i, (high, low, last, vol) in enumerate(walk(rng, weeks, start, drift, volatility, volume)):
        if purchase is not None and i == purchase[0]:
            lines.append(f"**PRICE** {purchase[1]}")
        if prices == "fraction":
            values = [fraction(v, denominator) for v in (high, low, last)]
        else:
            values = [decimal(v) for v in (high, low, last)]
        if layout == "slash":
            date = f"{day.month:02d}/{day.day:02d}/{day.year % 100:02d} "
        else:
            date = f"{day.year % 100:02d}{day.month:02d}{day.day:02d}, "
        lines.append(date + " ".join([f"{vol:,}"] + values))
        day += datetime.timedelta(weeks=1)
    write(name, lines, crlf)


def main():
    monday = datetime.date
    # The main sample: a year of fractions, thousands commas, both markers, DOS line ends.
    quotes("ACME.TXT", "ACME CORP", 1, monday(1988, 1, 4), 52, 24.5, purchase=(10, "24 3/8"), crlf=True)
    quotes("ONEWEEK.TXT", "ACME CORP", 2, monday(1988, 1, 4), 1, 24.5)
    # About twenty years in the comma date layout, decimal prices.
    quotes("LONGRUN.TXT", "CONSOLIDATED WIDGETS INC", 3, monday(1985, 1, 7), 1000, 8.0, layout="comma",
           prices="decimal", drift=0.0015, volatility=0.035, purchase=(400, "22.50"))
    # A price in the thousands: commas inside prices and in the purchase marker.
    quotes("BIGCAP.TXT", "BERKSHIRE MILLS CL A", 4, monday(1991, 1, 7), 104, 1250.0, denominator=4,
           volatility=0.02, volume=900, purchase=(0, "1,250 1/2"))
    # Sixteenths, no purchase marker, no header line.
    quotes("FRACTION.TXT", "TINY TECH", 5, monday(1996, 7, 1), 52, 6.5, denominator=16, volatility=0.07,
           volume=450000, header=False)
    # No markers at all: a chart without a title.
    quotes("NONAME.TXT", "NONAME", 6, monday(1989, 3, 6), 26, 15.0, header=False, name_marker=False)
    # Long names: the picker shows them by their short aliases.
    quotes("acme-weekly-2023.txt", "ACME CORP", 7, monday(2023, 1, 2), 52, 61.0, prices="decimal",
           volatility=0.03, volume=2500000, purchase=(20, "58.75"))
    quotes("globex-1987-crash.txt", "GLOBEX CORPORATION", 8, monday(1987, 6, 1), 40, 42.0, volatility=0.05,
           purchase=(12, "45"))
    # A tree to walk.
    quotes("1990s/INITECH.TXT", "INITECH INC", 9, monday(1990, 1, 1), 520, 12.0, drift=0.003,
           purchase=(100, "15 1/4"))
    quotes("1990s/GLOBEX.TXT", "GLOBEX CORPORATION", 10, monday(1992, 1, 6), 260, 30.0, layout="comma",
           denominator=16)
    quotes("1990s/UMBRELLA.TXT", "UMBRELLA PHARMACEUTICAL", 11, monday(1995, 1, 2), 156, 45.0,
           volatility=0.06, purchase=(52, "52 1/2"))
    quotes("tech/HOOLI.TXT", "HOOLI", 12, monday(2004, 8, 16), 520, 85.0, prices="decimal", drift=0.004,
           volume=5000000)
    quotes("tech/PIEDPIPR.TXT", "PIED PIPER", 13, monday(2014, 4, 7), 104, 10.0, prices="decimal",
           volatility=0.09, volume=800000, purchase=(30, "14.20"))
    quotes("tech/old/CYBERDYN.TXT", "CYBERDYNE SYSTEMS", 14, monday(1984, 10, 22), 312, 5.0, drift=0.006,
           volatility=0.08)


if __name__ == "__main__":
    main()
