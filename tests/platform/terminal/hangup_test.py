#!/usr/bin/env python3
"""A terminal that vanishes without a SIGHUP (its pty closed, and it was not the
program's controlling terminal) must end the program as a hang-up would, not leave it
spinning on failed reads.

    hangup_test.py TERM_DEMO
"""
import fcntl
import os
import select
import signal
import struct
import subprocess
import sys
import termios
import time

demo = sys.argv[1]
master, slave = os.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8", VORLIND_DISPLAY="terminal")
# A session of its own that never takes the pty as controlling terminal: no SIGHUP.
proc = subprocess.Popen([demo], env=env, stdin=slave, stdout=slave, stderr=slave, start_new_session=True)
os.close(slave)
seen = b""
# Generous: other test runs may load the machine.
deadline = time.monotonic() + 60
while b"wait 1" not in seen and time.monotonic() < deadline:
    if select.select([master], [], [], 0.1)[0]:
        seen += os.read(master, 65536)
if b"wait 1" not in seen:
    proc.kill()
    sys.exit("FAIL: the demo never showed its screen")
os.close(master)
try:
    status = proc.wait(timeout=30)
except subprocess.TimeoutExpired:
    proc.kill()
    sys.exit("FAIL: still running 30 s after its terminal went away")
if status != -signal.SIGHUP:
    sys.exit(f"FAIL: ended with {status}, not by SIGHUP")
print("ok   ended by SIGHUP after its terminal went away")
