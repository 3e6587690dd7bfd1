#!/usr/bin/env python3
"""The ACME.TXT charts as symbol art in tmux, read back cell by cell.

In each terminal of the table (sizes, TERM=xterm and TERM=screen with 8 colours,
LC_ALL=C, NO_COLOR)
the price chart and then the flow chart over it must show the name, the date, every
price label and every week number as text in the cells over their pixels; the trend
and the purchase line in every column they cross; bars that end above the purchase
line above it in the cells too; with 8 colours the trend, volume and price bars in
three colours; outside UTF-8 no byte above 0x7F; and after Escape the farewell with
the one line that names the better ways (not with NO_COLOR).

Usage: chart_cells_test.py VORLIND VORLIND_CHART SAMPLES_DIR OUT_DIR
"""
import json
import math
import os
import re
import shutil
import subprocess
import sys
import time

vorlind, chart_tool, samples, out = (os.path.abspath(a) for a in sys.argv[1:5])
if shutil.which("tmux") is None:
    print("tmux missing: skipped")
    sys.exit(77)
shutil.rmtree(out, ignore_errors=True)
os.makedirs(os.path.join(out, "q"))
shutil.copy(os.path.join(samples, "ACME.TXT"), os.path.join(out, "q"))

HINT = "Charts shown as symbols. Sharper: VORLIND_DISPLAY=window or kitty/sixel images."
# Terminal colours of the chart's palette entries (the program's 16-colour plan: volume
# #FF0055, bars #AA55FF, trend #AA5555, purchase line light grey), as foreground and
# background parameters: the nearest of 256, or each its own of the 8.
COLOURS = {
    256: {"volume": ("38;5;197", "48;5;197"), "bars": ("38;5;135", "48;5;135"),
          "trend": ("38;5;131", "48;5;131"), "purchase": ("38;5;248", "48;5;248")},
    8: {"volume": ("31", "41"), "bars": ("35", "45"), "trend": ("32", "42"),
        "purchase": ("37", "47")},
}

failures = 0


def fail(case, what):
    global failures
    failures += 1
    print(f"FAIL [{case}]: {what}")


# ---- the chart's geometry, as the chart code places things on 640 x 350 ------------

series = json.loads(subprocess.run([chart_tool, "--json", os.path.join(out, "q", "ACME.TXT")],
                                   check=True, capture_output=True, text=True).stdout)
weeks = series["weeks"]
n = series["number_weeks"]
purchase, purchase_week = series["purchase_price"], series["purchase_week"]
maxprice = 1.1 * max([purchase] + [w[k] for w in weeks for k in ("hi", "low", "last")])
gridstep = math.floor(maxprice / 6.0)
yscale = 309 / maxprice
xstep = 579 / (n + 3)


def yp(v):
    return 329 - int(v * yscale)


def xp(p):
    return 40 + int(p * xstep + 0.5)


labels = []
k = 1
while k * gridstep < maxprice:
    labels.append(k * gridstep)
    k += 1
week_numbers = list(range(5, n, 5))


def symbol_box(cols, rows, cell_w, cell_h):
    """Cells of the chart: 4:3 in the terminal less its last row, centred."""
    avail = rows - 1
    r = avail
    c = r * cell_h * 4 // (3 * cell_w)
    if c > cols:
        c = cols
        r = c * cell_w * 3 // (4 * cell_h)
    return {"columns": c, "rows": r, "column": (cols - c) // 2, "row": (avail - r) // 2}


# ---- tmux ---------------------------------------------------------------------------

# A server of our own per run: a fresh one never races the end of the last.
sock = f"vorlind-cells-{os.getpid()}"


def tmux(*args, check=True):
    return subprocess.run(["tmux", "-L", sock, "-f", "/dev/null", *args], check=check,
                          capture_output=True, text=True).stdout


def screen(escapes=False):
    return tmux("capture-pane", "-t", "s", "-p", *(["-e"] if escapes else []))


# Seconds a wait allows: generous, since other test runs may load the machine.
DEADLINE = float(os.environ.get("VORLIND_TEST_DEADLINE", "60"))


def wait_for(pattern, seconds=DEADLINE):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if re.search(pattern, screen()):
            return True
        time.sleep(0.05)
    return False


def settle():
    """Until two captures a little apart agree (the frame is written in one go)."""
    last = None
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        now = screen(True)
        if now == last:
            return now
        last = now
        time.sleep(0.1)
    return last


SGR = re.compile(r"\x1b\[([0-9;]*)m")


def cells_of(capture):
    """Rows of (text, fg, bg) from capture-pane -e (tmux states each change)."""
    rows = []
    fg = bg = ""
    for line in capture.split("\n"):
        row = []
        pos = 0
        for m in SGR.finditer(line + "\x1b[m"):
            for ch in line[pos:m.start()]:
                row.append((ch, fg, bg))
            pos = m.end()
            params = m.group(1).split(";") if m.group(1) else ["0"]
            i = 0
            while i < len(params):
                p = int(params[i] or 0)
                if p in (38, 48) and i + 1 < len(params):
                    width = 3 if params[i + 1] == "5" else 5
                    value = ";".join(params[i:i + width])
                    if p == 38:
                        fg = value
                    else:
                        bg = value
                    i += width
                    continue
                if p == 0:
                    fg = bg = ""
                elif 30 <= p <= 37 or 90 <= p <= 97:
                    fg = str(p)
                elif 40 <= p <= 47 or 100 <= p <= 107:
                    bg = str(p)
                elif p == 39:
                    fg = ""
                elif p == 49:
                    bg = ""
                i += 1
        rows.append(row)
    return rows


# ---- the checks of one chart screen --------------------------------------------------


def check_chart(case, capture, box, depth, flow):
    rows = cells_of(capture)
    C, R = box["columns"], box["rows"]

    def col(x):
        return box["column"] + (2 * x + 1) * C // 1280

    def row(y):
        return box["row"] + (2 * y + 1) * R // 700

    def text(r):
        return "".join(c[0] for c in rows[r]) if r < len(rows) else ""

    def covers(r, s, x):
        """s stands on row r in cells that include the cell over pixel column x."""
        line = text(r)
        for m in re.finditer(re.escape(s), line):
            if m.start() <= col(x) < m.end() and not line[m.end():m.end() + 1].isdigit() and \
                    not line[max(m.start() - 1, 0):m.start()].isdigit():
                return True
        return False

    def coloured(c, r, which):
        if depth is None or r >= len(rows) or c >= len(rows[r]):
            return False
        ch, fg, bg = rows[r][c]
        want_fg, want_bg = COLOURS[depth][which]
        return (fg == want_fg and ch != " ") or bg == want_bg

    what = "flow" if flow else "price"
    # The name and the date centred over x = 320; the small font is 9 high, triplex 2 is 8.
    if not covers(row(9 // 4 + 5), "ACME CORP", 320):
        fail(case, f"{what}: no ACME CORP over its pixels: {text(row(7))!r}")
    if not covers(row(9 + 8), "12/26/88", 320):
        fail(case, f"{what}: no 12/26/88 over its pixels: {text(row(17))!r}")
    for level in labels:
        if not covers(row(yp(level)), "%d" % level, 20):
            fail(case, f"{what}: price label {level} not on row {row(yp(level))}: {text(row(yp(level)))!r}")
    for k in week_numbers:
        if not covers(row(339), str(k), xp(k)):
            fail(case, f"{what}: week number {k} not under its bar: {text(row(339))!r}")
    if depth is None:
        return
    for c in range(col(xp(3)), col(xp(n + 2)) + 1):
        if not any(coloured(c, r, "trend") for r in range(box["row"], box["row"] + R)):
            fail(case, f"{what}: the trend is missing in column {c}")
    line_row = row(yp(purchase))
    for c in range(col(xp(purchase_week)), col(xp(n)) + 1):
        if not coloured(c, line_row, "purchase"):
            fail(case, f"{what}: the purchase line is missing in column {c}, row {line_row}")
    # Bars wholly above the purchase line, with neighbours that are too (their close
    # ticks reach two pixels aside), stay above its row.
    for i in range(1, n - 1):
        if all(weeks[j]["low"] > purchase and yp(weeks[j]["low"]) < yp(purchase) for j in (i - 1, i, i + 1)):
            c = col(xp(i + 1))
            for r in range(line_row + 1, box["row"] + R):
                ch, fg, _ = rows[r][c] if c < len(rows[r]) else (" ", "", "")
                if fg == COLOURS[depth]["bars"][0] and ch != " ":
                    fail(case, f"{what}: week {i}'s bar reaches below the purchase line (row {r})")


# ---- the runs -----------------------------------------------------------------------

RUNS = [
    # name, size, environment, colours (None: not checked), UTF-8
    ("tmux-80x25", (80, 25), {}, 256, True),
    ("tmux-120x40", (120, 40), {}, 256, True),
    ("xterm-8-colours", (80, 25), {"TERM": "xterm"}, 8, True),
    ("screen-8-colours", (120, 40), {"TERM": "screen"}, 8, True),
    ("lc-all-c", (80, 25), {"LC_ALL": "C"}, 256, False),
    ("no-color", (80, 25), {"NO_COLOR": "1"}, 256, True),
]

for number, (name, (cols, lines), env, depth, utf8) in enumerate(RUNS):
    tmux("kill-server", check=False)
    sock = f"vorlind-cells-{os.getpid()}-{number}"
    raw = os.path.join(out, name + ".raw")
    winsize = os.path.join(out, name + ".winsize")
    environment = " ".join(f"{k}={v}" for k, v in {"LC_ALL": "C.UTF-8", **env}.items())
    command = (f"python3 -c 'import fcntl,termios,struct; print(*struct.unpack(\"HHHH\", "
               f"fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8))))' >'{winsize}'; "
               f"cd '{out}/q' && env PATH='{os.path.dirname(vorlind)}':$PATH VORLIND_DISPLAY=terminal "
               f"{environment} '{vorlind}'; echo EXIT=$?; "
               f"while kill -0 {os.getpid()} 2>/dev/null; do sleep 0.5; done")
    tmux("new-session", "-d", "-x", str(cols), "-y", str(lines), "-s", "s", command)
    tmux("set", "-g", "status", "off")
    tmux("pipe-pane", "-t", "s", "-o", f"cat >'{raw}'")
    if not wait_for("Select a File|\\*\\.\\* : "):
        fail(name, "no picker")
        continue
    with open(winsize) as f:
        _, _, xpixel, ypixel = (int(v) for v in f.read().split())
    cell_w, cell_h = (xpixel // cols, ypixel // lines) if xpixel and ypixel else (10, 20)
    box = symbol_box(cols, lines, cell_w, cell_h)
    tmux("send-keys", "-t", "s", "Right", "Enter")
    if not wait_for("ACME CORP"):
        fail(name, "no price chart")
        continue
    price = settle()
    open(os.path.join(out, name + "-price.ansi"), "w").write(price)
    check_chart(name, price, box, depth, False)
    tmux("send-keys", "-t", "s", "Space")
    end = time.monotonic() + DEADLINE
    while screen(True) == price and time.monotonic() < end:
        time.sleep(0.05)
    flow = settle()
    open(os.path.join(out, name + "-flow.ansi"), "w").write(flow)
    check_chart(name, flow, box, depth, True)
    if flow == price:
        fail(name, "the flow chart changed nothing")
    if depth == 8:
        used = {int(p) for m in SGR.finditer(price) for p in m.group(1).split(";") if p}
        if not used <= set(range(30, 38)) | set(range(40, 48)) | {0, 1, 39, 49}:
            fail(name, f"colours beyond 8: {sorted(used)}")
    tmux("send-keys", "-t", "s", "Space")
    if not wait_for("Select a File"):
        fail(name, "no picker after the charts")
    tmux("send-keys", "-t", "s", "Escape")
    if not wait_for("EXIT=0"):
        fail(name, "did not end")
        continue
    end = screen()
    hint = HINT in end
    if hint == ("NO_COLOR" in env):
        fail(name, f"farewell hint {'shown' if hint else 'missing'}: {end.splitlines()[:4]}")
    tmux("pipe-pane", "-t", "s")
    if not utf8:
        with open(raw, "rb") as f:
            high = sum(b > 0x7F for b in f.read())
        if high:
            fail(name, f"{high} bytes above 0x7F outside a UTF-8 locale")
    print(f"ok   [{name}]" if failures == 0 else f"--   [{name}]")

tmux("kill-server", check=False)
print(f"{failures} failure(s); screens in {out}")
sys.exit(1 if failures else 0)
