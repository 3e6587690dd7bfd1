#!/usr/bin/env python3
"""Measurement, not a test: vorlind on a pseudo-terminal of 80 x 25 (TERM=xterm-256color).

Reports the time from start to the first screen (the file picker drawn), the bytes sent
for each arrow key in the picker, and the time from a lone Escape to the farewell text,
with ESCDELAY unset and set.

    pty_timing.py VORLIND FOLDER      (FOLDER: where the picker opens, e.g. samples/)
"""
import fcntl
import os
import select
import struct
import subprocess
import sys
import termios
import time


def start(vorlind, folder, extra_env):
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8", VORLIND_DISPLAY="terminal",
               PATH=os.path.dirname(vorlind) + ":" + os.environ.get("PATH", ""))
    env.pop("ESCDELAY", None)
    env.update(extra_env)
    began = time.monotonic()
    proc = subprocess.Popen([vorlind], cwd=folder, env=env, stdin=slave, stdout=slave, stderr=slave,
                            start_new_session=True)
    os.close(slave)
    return proc, master, began


def read_until(master, wanted, timeout=5.0):
    """Reads until `wanted` was seen; returns (bytes read, time it was seen)."""
    got = b""
    deadline = time.monotonic() + timeout
    while wanted not in got and time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                got += os.read(master, 65536)
            except OSError:
                break
    return got, time.monotonic()


def drain(master, quiet=0.3):
    """Reads until nothing came for `quiet` seconds; returns the bytes."""
    got = b""
    while True:
        ready, _, _ = select.select([master], [], [], quiet)
        if not ready:
            return got
        try:
            got += os.read(master, 65536)
        except OSError:
            return got


def main():
    vorlind, folder = sys.argv[1], sys.argv[2]
    starts = []
    for _ in range(9):
        proc, master, began = start(vorlind, folder, {})
        _, seen = read_until(master, b"Select")
        starts.append((seen - began) * 1000)
        drain(master)
        os.write(master, b"\x1b")
        read_until(master, b"That's All Folks")
        proc.wait()
        os.close(master)
    starts.sort()
    print(f"start to first screen: median {starts[len(starts) // 2]:.1f} ms "
          f"(min {starts[0]:.1f}, max {starts[-1]:.1f}) of {len(starts)} runs")

    proc, master, _ = start(vorlind, folder, {})
    read_until(master, b"Select")
    drain(master)
    for name, seq in (("Down", b"\x1b[B"), ("Down", b"\x1b[B"), ("Right", b"\x1b[C"), ("Up", b"\x1b[A"),
                      ("Left", b"\x1b[D"), ("End", b"\x1b[F"), ("Home", b"\x1b[H")):
        os.write(master, seq)
        print(f"{name}: {len(drain(master))} bytes sent")
    os.write(master, b"\x1b")
    read_until(master, b"That's All Folks")
    proc.wait()
    os.close(master)

    for env in ({}, {"ESCDELAY": "100"}):
        times = []
        for _ in range(5):
            proc, master, _ = start(vorlind, folder, env)
            read_until(master, b"Select")
            drain(master)
            pressed = time.monotonic()
            os.write(master, b"\x1b")
            _, seen = read_until(master, b"That's All Folks")
            times.append((seen - pressed) * 1000)
            proc.wait()
            os.close(master)
        times.sort()
        label = "ESCDELAY=" + env["ESCDELAY"] if env else "ESCDELAY unset"
        print(f"lone Escape to farewell, {label}: median {times[len(times) // 2]:.1f} ms")


if __name__ == "__main__":
    main()
