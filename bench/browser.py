#!/usr/bin/python3
"""The browser front end on loopback, with a WebSocket client of the benchmark's own, on
ACME.TXT: a key to the changed screen (Down in the picker; Space from the price chart
to the flow chart), the size of a chart frame on the wire, and the program's CPU time
while two pages stay open and idle.
Usage: bench/browser.py [BUILD]   (IDLE_SECONDS, default 60; ROUNDS, default 50)"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "platform", "browser"))
from browser_lib import Vorlind  # noqa: E402
import ws_client  # noqa: E402

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build"))
samples = os.path.join(here, "..", "samples")
idle_seconds = float(os.environ.get("IDLE_SECONDS", "60"))
rounds = int(os.environ.get("ROUNDS", "50"))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def until(ws, done):
    """Bytes on the wire (payloads) until a message satisfies done."""
    size = 0
    while True:
        opcode, payload = ws.receive()
        size += len(payload)
        if done(opcode, payload):
            return size


def text(opcode, _):
    return opcode == 1


def frame(opcode, _):
    return opcode == 2


def picker(opcode, payload):
    return opcode == 1 and b"Select a File" in payload


v = Vorlind(os.path.join(build, "bin"), samples, files=("ACME.TXT", "BIGCAP.TXT", "FRACTION.TXT", "NONAME.TXT"))
try:
    page = ws_client.WebSocket(v.host, v.token)
    until(page, picker)

    down = []
    for i in range(rounds):
        key = "{Down}" if i % 2 == 0 else "{Up}"
        start = time.perf_counter()
        page.send_text(key)
        until(page, text)
        down.append((time.perf_counter() - start) * 1000)

    page.send_text("{Right}")  # ACME.TXT
    until(page, text)
    space, frames = [], []
    for _ in range(max(1, rounds // 2)):
        page.send_text("{Enter}")
        frames.append(until(page, frame))  # the whole price chart, with its header
        start = time.perf_counter()
        page.send_text(" ")
        frames.append(until(page, frame))  # the flow chart drawn over it
        space.append((time.perf_counter() - start) * 1000)
        page.send_text(" ")
        until(page, picker)
        page.send_text("{Right}")
        until(page, text)

    second = ws_client.WebSocket(v.host, v.token)
    until(second, picker)
    before = cpu_seconds(v.process.pid)
    time.sleep(idle_seconds)
    idle_ms = (cpu_seconds(v.process.pid) - before) * 1000
finally:
    v.close()


def row(what, value, unit, target):
    mark = "ok" if value < target else "OVER"
    print("| %-46s | %9.2f %-2s | %8s | %-4s |" % (what, value, unit, "< %g %s" % (target, unit), mark))


print("| %-46s | %12s | %8s |      |" % ("browser front end, ACME.TXT, loopback", "measured", "target"))
print("|%s|%s|%s|%s|" % ("-" * 48, "-" * 14, "-" * 10, "-" * 6))
row("Down in the picker to its screen (median)", statistics.median(down), "ms", 5)
row("Down in the picker to its screen (95th pct.)", sorted(down)[int(len(down) * 0.95) - 1], "ms", 5)
row("Space, price to flow chart (median)", statistics.median(space), "ms", 20)
row("Space, price to flow chart (slowest)", max(space), "ms", 20)
row("largest chart frame on the wire", max(frames) / 1000, "KB", 20)
row("CPU in %g s idle, two pages open" % idle_seconds, idle_ms, "ms", 50)
