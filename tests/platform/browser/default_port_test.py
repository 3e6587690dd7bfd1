#!/usr/bin/python3
"""The default port and its fallbacks, in a network namespace of the test's own so that
no other program's ports count: 8735 when free, the next free one up to 8744, and a
message and status 1 when all ten are taken. There too, since nothing outside can reach
it: all addresses, with the warning, and any address literal as the Host."""
import os
import socket
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_lib import Vorlind  # noqa: E402

if os.environ.get("VORLIND_NETNS") != "1":
    if subprocess.run(["unshare", "-n", "true"], stderr=subprocess.DEVNULL).returncode != 0:
        print("default port: skipped, no network namespace here")
        sys.exit(77)
    os.execvp("unshare", ["unshare", "-n", "env", "VORLIND_NETNS=1", sys.executable] + sys.argv)

subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
BIN = os.environ["VORLIND_BIN"]
SAMPLES = os.path.join(os.environ["VORLIND_SOURCE"], "samples")
failures = 0


def check(what, ok):
    global failures
    if not ok:
        print("FAIL", what)
        failures += 1


def hold(port):
    s = socket.socket()
    s.bind(("127.0.0.1", port))
    s.listen()
    return s


def first_port(taken):
    held = [hold(p) for p in taken]
    v = Vorlind(BIN, SAMPLES, listen=None)
    try:
        return v.port, v.host
    finally:
        v.close()
        for s in held:
            s.close()


check("free: 8735", first_port([]) == (8735, "127.0.0.1:8735"))
check("8735 taken: 8736", first_port([8735])[0] == 8736)
check("8735 to 8743 taken: 8744", first_port(range(8735, 8744))[0] == 8744)

held = [hold(p) for p in range(8735, 8745)]
run = subprocess.run([os.path.join(BIN, "vorlind"), "--display", "browser"], stdin=subprocess.DEVNULL,
                     capture_output=True, text=True, timeout=60, env=dict(os.environ, PATH=BIN + ":" + os.environ["PATH"]))
check("all ten taken: status 1", run.returncode == 1)
check("all ten taken: the message", "the ports 8735 to 8744 are taken" in run.stderr)
check("all ten taken: no address", "Vorlind is at" not in run.stderr)
for s in held:
    s.close()

v = Vorlind(BIN, SAMPLES, listen="0.0.0.0:0")
try:
    warning = v.process.stderr.readline()
    check("all addresses: the warning", "whoever reaches it with the token sees the screens" in warning)
    import ws_client
    for host, allowed in (("10.1.2.3", True), ("[fe80::1]", True), ("127.0.0.1", True), ("evil.example", False)):
        s = ws_client.request(v.host, "/page.css?token=" + v.token, ["Host: %s:%d" % (host, v.port)])
        status = ws_client.read_head(s)[0]
        s.close()
        check("all addresses: Host %s" % host, status == (200 if allowed else 403))
finally:
    v.close()
loopback = Vorlind(BIN, SAMPLES, listen="127.0.0.1:0")
try:
    loopback.process.send_signal(15)  # on loopback nothing follows the address line
    loopback.process.wait(10)
    check("loopback: no warning", loopback.process.stderr.read() == "")
finally:
    loopback.close()

print("default port: ok" if failures == 0 else "default port: %d failures" % failures)
sys.exit(1 if failures else 0)
