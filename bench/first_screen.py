#!/usr/bin/env python3
"""vorlind in a pseudo-terminal, as a user starts it: the time to its first screen, and
the time from Enter on a folder of 20,000 entries to that folder's first page.

Usage: bench/first_screen.py BUILD [RUNS]
A screen counts as shown when the program has written it whole: the time of the last
byte before it falls silent (it then waits for a key). Prints the medians."""
import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import sys
import tempfile
import termios
import time

SILENCE = 0.15  # seconds without output: the program waits for a key
ENTRIES = 20000


def read_burst(fd, timeout=5.0):
    """Everything written until SILENCE passes without output; (time of last byte, bytes)."""
    data, last, start = b"", None, time.monotonic()
    while True:
        wait = SILENCE if last is not None else timeout - (time.monotonic() - start)
        ready, _, _ = select.select([fd], [], [], max(wait, 0))
        if not ready:
            return last, data
        try:
            chunk = os.read(fd, 1 << 16)
        except OSError:
            return last, data
        if not chunk:
            return last, data
        data += chunk
        last = time.monotonic()


def make_tree(root):
    # The folder started in holds one subfolder, "big": ".." comes first, "big" second.
    big = os.path.join(root, "big")
    os.mkdir(big)
    for i in range(ENTRIES):
        if i < 100:
            os.mkdir(os.path.join(big, "D%04d" % i))
        else:
            name = "acme-weekly-%05d.txt" % i if i % 5 == 0 else "Q%05d.%s" % (i, "DAT" if i % 3 == 0 else "TXT")
            open(os.path.join(big, name), "w").close()


def one_run(vorlind, root, env):
    started = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(root)
        os.execve(vorlind, [vorlind], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 640, 400))
    shown, screen = read_burst(fd)
    if shown is None or b"Select a File" not in screen:
        raise SystemExit("first_screen: vorlind showed no picker")
    first_screen = shown - started
    os.write(fd, b"\x1b[B")  # Down: onto "big"
    read_burst(fd)
    entered = time.monotonic()
    os.write(fd, b"\r")
    shown, page = read_burst(fd)
    if shown is None or b"big" not in page.lower():
        raise SystemExit("first_screen: Enter on big showed no page of it")
    first_page = shown - entered
    os.write(fd, b"\x1b")  # Escape: the picker gives up, the program ends
    read_burst(fd)
    os.close(fd)
    os.waitpid(pid, 0)
    return first_screen, first_page


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    vorlind = os.path.join(build, "bin", "vorlind")
    env = dict(os.environ, TERM="xterm-256color", PATH=os.path.join(build, "bin") + ":" + os.environ.get("PATH", ""))
    env.pop("VORLIND_DISPLAY", None)
    root = tempfile.mkdtemp(prefix="vf", dir="/tmp")
    try:
        make_tree(root)
        one_run(vorlind, root, env)  # warm-up: the disk's caches hold the folder afterwards
        results = [one_run(vorlind, root, env) for _ in range(runs)]
    finally:
        shutil.rmtree(root, ignore_errors=True)
    screen = statistics.median(r[0] for r in results) * 1000
    page = statistics.median(r[1] for r in results) * 1000
    print(f"vorlind in an 80 x 25 pseudo-terminal, median of {runs} runs:")
    print(f"  [{'met' if screen < 12 else 'MISSED'}] first screen (start to the picker shown): {screen:.1f} ms (target under 12 ms)")
    print(f"  [{'met' if page < 50 else 'MISSED'}] Enter on a folder of {ENTRIES:,} entries to its first page: "
          f"{page:.1f} ms (target under 50 ms)")


if __name__ == "__main__":
    main()
