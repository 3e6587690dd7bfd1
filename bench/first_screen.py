#!/usr/bin/env python3
"""vorlind in a pseudo-terminal, as a user starts it: the time to its first screen, and
the time from Enter on a folder of 20,000 entries to that folder's first page.

Usage: bench/first_screen.py BUILD [RUNS]
A screen counts as shown when the program has written it whole: the time of the last
byte before it falls silent (it then waits for a key). Prints the medians of two places
to start in, taking turns: a home folder (.../home/ann, its folders and dot files, the
quote archive "Archive" among them), as a user starts it, which the targets are for;
and a fresh folder right in /tmp whose name is no 8.3 name, so that its DOS form needs
/tmp read whole: that figure grows with the number of names in /tmp, and with how often
other programs change them while it runs."""
import fcntl
import os
import pty
import random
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


def make_big(big):
    os.mkdir(big)
    for i in range(ENTRIES):
        if i < 100:
            os.mkdir(os.path.join(big, "D%04d" % i))
        else:
            name = "acme-weekly-%05d.txt" % i if i % 5 == 0 else "Q%05d.%s" % (i, "DAT" if i % 3 == 0 else "TXT")
            open(os.path.join(big, name), "w").close()


def make_home(root):
    """root/home/ann as a home folder is; "Archive" is its first folder after "..". """
    home = os.path.join(root, "home", "ann")
    os.makedirs(home)
    for d in ("Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos", "Stock Quotes 2023",
              ".cache", ".config", ".local", ".ssh"):
        os.mkdir(os.path.join(home, d))
    for f in (".bashrc", ".profile", ".bash_history", "notes.txt", "portfolio-2023.csv", "ACME.TXT"):
        open(os.path.join(home, f), "w").close()
    make_big(os.path.join(home, "Archive"))
    return home, b"archive"


def make_in_tmp():
    """A fresh folder right in /tmp, its name no 8.3 name; "big" is its one folder."""
    start = tempfile.mkdtemp(prefix="vf", dir="/tmp")
    make_big(os.path.join(start, "big"))
    return start, b"big"


def short_root():
    """A folder in /tmp with an 8.3 name: its DOS form needs no listing of /tmp."""
    for _ in range(100):
        root = "/tmp/vf%06x" % random.randrange(1 << 24)
        try:
            os.mkdir(root)
            return root
        except FileExistsError:
            pass
    raise SystemExit("first_screen: no free folder name in /tmp")


def one_run(vorlind, root, big, env):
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
    os.write(fd, b"\x1b[B")  # Down: onto the big folder, the first after ".."
    read_burst(fd)
    entered = time.monotonic()
    os.write(fd, b"\r")
    shown, page = read_burst(fd)
    if shown is None or big not in page.lower():
        raise SystemExit("first_screen: Enter on the big folder showed no page of it")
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
    root = short_root()
    places = []
    try:
        places.append(("a home folder", make_home(root)))
        places.append(("a fresh folder in /tmp (%d names there)" % len(os.listdir("/tmp")), make_in_tmp()))
        for _, (start, big) in places:
            one_run(vorlind, start, big, env)  # warm-up: the disk's caches hold the folder afterwards
        results = [[] for _ in places]
        for _ in range(runs):
            for i, (_, (start, big)) in enumerate(places):
                results[i].append(one_run(vorlind, start, big, env))
    finally:
        shutil.rmtree(root, ignore_errors=True)
        for _, (start, _) in places[1:]:
            shutil.rmtree(start, ignore_errors=True)
    print(f"vorlind in an 80 x 25 pseudo-terminal, median of {runs} runs, started in each place in turn:")
    for (place, _), r in zip(places, results):
        screen = statistics.median(x[0] for x in r) * 1000
        page = statistics.median(x[1] for x in r) * 1000
        if place == places[0][0]:
            print(f"started in {place}:")
            print(f"  [{'met' if screen < 12 else 'MISSED'}] first screen (start to the picker shown): {screen:.1f} ms (target under 12 ms)")
            print(f"  [{'met' if page < 50 else 'MISSED'}] Enter on a folder of {ENTRIES:,} entries to its first page: "
                  f"{page:.1f} ms (target under 50 ms)")
        else:
            print(f"started in {place}:")
            print(f"  first screen: {screen:.1f} ms; Enter on a folder of {ENTRIES:,} entries to its first page: {page:.1f} ms")


if __name__ == "__main__":
    main()
