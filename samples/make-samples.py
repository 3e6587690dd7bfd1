#!/usr/bin/env python3
"""Makes the sample quote files and daily price tables of samples/ (deterministic: run it
again, get the same files)."""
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


# --- daily price tables, as brokers and data sites export them ----------------------

def easter(year):
    """Easter Sunday (the Gregorian computus)."""
    a, b, c = year % 19, year // 100, year % 100
    d, e = b // 4, b % 4
    f = (b + 8) // 25
    g = (b - f + 1) // 3
    h = (19 * a + b - d - g + 15) % 30
    i, k = c // 4, c % 4
    l = (32 + 2 * e + 2 * i - h - k) % 7
    m = (a + 11 * h + 22 * l) // 451
    month = (h + l - 7 * m + 114) // 31
    return datetime.date(year, month, (h + l - 7 * m + 114) % 31 + 1)


def nth_weekday(year, month, weekday, n):
    """The n-th weekday (0 Monday) of the month; n = -1 the last."""
    if n > 0:
        day = datetime.date(year, month, 1)
        day += datetime.timedelta((weekday - day.weekday()) % 7 + 7 * (n - 1))
        return day
    day = datetime.date(year + (month == 12), month % 12 + 1, 1) - datetime.timedelta(1)
    return day - datetime.timedelta((day.weekday() - weekday) % 7)


def observed(day):
    """A US holiday on a Saturday is kept on the Friday before, on a Sunday the Monday after."""
    if day.weekday() == 5:
        return day - datetime.timedelta(1)
    if day.weekday() == 6:
        return day + datetime.timedelta(1)
    return day


def us_holidays(year):
    """The days the New York exchanges close."""
    days = {nth_weekday(year, 1, 0, 3), nth_weekday(year, 2, 0, 3), easter(year) - datetime.timedelta(2),
            nth_weekday(year, 5, 0, -1), observed(datetime.date(year, 7, 4)), nth_weekday(year, 9, 0, 1),
            nth_weekday(year, 11, 3, 4), observed(datetime.date(year, 12, 25))}
    new_year = datetime.date(year, 1, 1)
    if new_year.weekday() != 5:  # a Saturday New Year closes no Friday of the year before
        days.add(observed(new_year))
    if year >= 2022:
        days.add(observed(datetime.date(year, 6, 19)))
    return days


def german_holidays(year):
    """The days the Frankfurt exchange closes."""
    return {datetime.date(year, 1, 1), easter(year) - datetime.timedelta(2), easter(year) + datetime.timedelta(1),
            datetime.date(year, 5, 1), datetime.date(year, 12, 24), datetime.date(year, 12, 25),
            datetime.date(year, 12, 26), datetime.date(year, 12, 31)}


def trading_days(first, last, holidays):
    day = first
    while day <= last:
        if day.weekday() < 5 and day not in holidays(day.year):
            yield day
        day += datetime.timedelta(1)


def daily_walk(rng, days, start, drift, volatility, volume):
    """Open, high, low, close and volume of each trading day of a geometric random walk."""
    price = start
    for day in days:
        opening = max(0.5, price * math.exp(rng.gauss(0, volatility / 3)))
        close = max(0.5, opening * math.exp(rng.gauss(drift, volatility)))
        high = max(opening, close) * (1 + abs(rng.gauss(0, volatility / 2)))
        low = min(opening, close) * (1 - abs(rng.gauss(0, volatility / 2)))
        vol = int(volume * math.exp(rng.gauss(0, 0.4)) * (1 + 20 * abs(close / price - 1)))
        yield day, round(opening, 2), round(high, 2), round(max(low, 0.01), 2), round(close, 2), vol
        price = close


def write_table(name, header, rows, crlf=False):
    with open(os.path.join(HERE, name), "w", newline="") as f:
        for line in [header] + rows:
            f.write(line + ("\r\n" if crlf else "\n"))


def daily_tables():
    # The layout of the big data sites: ISO dates, oldest first, an adjusted close that a
    # dividend of 1.5 % each December moves.
    rng = random.Random(101)
    days = trading_days(datetime.date(2019, 1, 2), datetime.date(2024, 12, 31), us_holidays)
    rows = []
    walk = list(daily_walk(rng, days, 48.0, 0.0004, 0.016, 3_200_000))
    for day, o, h, l, c, v in walk:
        dividends = sum(1 for year in range(day.year, 2025) if datetime.date(year, 12, 15) > day)
        adj = round(c * 0.985 ** dividends, 6)
        rows.append(f"{day.isoformat()},{o:.2f},{h:.2f},{l:.2f},{c:.2f},{adj},{v}")
    write_table("wayne.csv", "Date,Open,High,Low,Close,Adj Close,Volume", rows)

    # A US exchange's site: month first with four-digit years, dollar signs, newest first,
    # DOS line ends.
    rng = random.Random(102)
    days = trading_days(datetime.date(2020, 1, 2), datetime.date(2024, 12, 31), us_holidays)
    rows = [f"{d.month:02d}/{d.day:02d}/{d.year},${c:.2f},{v},${o:.2f},${h:.2f},${l:.2f}"
            for d, o, h, l, c, v in daily_walk(rng, days, 131.0, 0.0006, 0.021, 1_100_000)]
    write_table("spacely.csv", "Date,Close/Last,Volume,Open,High,Low", rows[::-1], crlf=True)

    # A European bank's export: semicolons, day first with dots, decimal commas, the
    # Frankfurt calendar.
    rng = random.Random(103)
    days = trading_days(datetime.date(2020, 1, 2), datetime.date(2024, 12, 30), german_holidays)
    dec = lambda v: f"{v:.2f}".replace(".", ",")
    rows = [f"{d.day:02d}.{d.month:02d}.{d.year};{dec(o)};{dec(h)};{dec(l)};{dec(c)};{v}"
            for d, o, h, l, c, v in daily_walk(rng, days, 62.0, 0.0002, 0.014, 240_000)]
    write_table("stark.csv", "Date;Open;High;Low;Close;Volume", rows)

    # A bulk download: bracketed names, YYYYMMDD dates, the ticker in every row.
    rng = random.Random(104)
    days = trading_days(datetime.date(2021, 1, 4), datetime.date(2024, 12, 31), us_holidays)
    rows = [f"TYRELL,D,{d.strftime('%Y%m%d')},000000,{o:.2f},{h:.2f},{l:.2f},{c:.2f},{v}"
            for d, o, h, l, c, v in daily_walk(rng, days, 22.0, 0.0008, 0.03, 5_000_000)]
    write_table("tyrell.csv", "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>", rows)


if __name__ == "__main__":
    main()
    daily_tables()
