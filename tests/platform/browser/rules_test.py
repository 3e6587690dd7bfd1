#!/usr/bin/python3
"""The browser front end's safety rules, each with its own request to a real vorlind:
the token, Host, Origin, methods, paths, sizes, the connection limit, the security
headers, key messages, and a page that stops reading."""
import json
import os
import re
import socket
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_lib import Vorlind, wait_for  # noqa: E402
import ws_client  # noqa: E402

BIN = os.environ["VORLIND_BIN"]
SAMPLES = os.path.join(os.environ["VORLIND_SOURCE"], "samples")


def get(v, path, headers=None):
    """(status, headers, body) of one GET with Host set unless given."""
    lines = dict({"Host": v.host, "Connection": "close"}, **(headers or {}))
    s = ws_client.request(v.host, path, ["%s: %s" % kv for kv in lines.items() if kv[1] is not None])
    status, head, rest = ws_client.read_head(s)
    body = rest
    try:
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            body += chunk
    except (ConnectionResetError, socket.timeout):
        pass
    s.close()
    return status, head, body


class Rules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.v = Vorlind(BIN, SAMPLES, files=("ACME.TXT", "BIGCAP.TXT", "FRACTION.TXT", "NONAME.TXT"))
        cls.cookie = "vorlind-%d=%s" % (cls.v.port, cls.v.token)

    @classmethod
    def tearDownClass(cls):
        cls.v.close()

    def assert_secure(self, head):
        self.assertIn("default-src 'self'", head.get("content-security-policy", ""))
        self.assertIn("frame-ancestors 'none'", head.get("content-security-policy", ""))
        self.assertEqual(head.get("x-content-type-options"), "nosniff")
        self.assertEqual(head.get("referrer-policy"), "no-referrer")

    def test_token_opens_and_moves_to_a_cookie(self):
        status, head, _ = get(self.v, "/?token=" + self.v.token)
        self.assertEqual(status, 303)
        self.assertEqual(head["location"], "/")
        cookie = head["set-cookie"]
        self.assertTrue(cookie.startswith(self.cookie + ";"), cookie)
        self.assertIn("HttpOnly", cookie)
        self.assertIn("SameSite=Strict", cookie)
        self.assert_secure(head)
        for path, kind in (("/", "text/html"), ("/page.js", "text/javascript"), ("/page.css", "text/css"),
                           ("/font.ttf", "font/ttf")):
            status, head, body = get(self.v, path, {"Cookie": self.cookie})
            self.assertEqual(status, 200, path)
            self.assertTrue(head["content-type"].startswith(kind), path)
            self.assertGreater(len(body), 100, path)
            self.assert_secure(head)

    def test_without_the_token_nothing_of_the_screen(self):
        wrong = self.v.token[:-1] + ("0" if self.v.token[-1] != "0" else "1")
        cases = {
            "no token": ("/", {}),
            "no token, the page's script": ("/page.js", {}),
            "wrong token": ("/?token=" + wrong, {}),
            "wrong cookie": ("/", {"Cookie": "vorlind-%d=%s" % (self.v.port, wrong)}),
            "a cookie of another port": ("/", {"Cookie": "vorlind-%d=%s" % (self.v.port + 1, self.v.token)}),
            "a longer token": ("/?token=" + self.v.token + "0", {}),
            "empty token": ("/?token=", {}),
        }
        for name, (path, headers) in cases.items():
            status, head, body = get(self.v, path, headers)
            self.assertEqual(status, 403, name)
            self.assertNotIn(b"Select", body, name)
            self.assertNotIn(b"<script", body, name)
            self.assert_secure(head)

    def test_host_must_name_this_server(self):
        port = self.v.port
        for host, allowed in (("127.0.0.1:%d" % port, True), ("localhost:%d" % port, True),
                              ("localhost:9999", True), ("[::1]:%d" % port, True),
                              ("evil.example:%d" % port, False), ("evil.example", False),
                              ("127.0.0.1.evil.example", False), (None, False)):
            status, head, _ = get(self.v, "/page.css", {"Host": host, "Cookie": self.cookie})
            self.assertEqual(status, 200 if allowed else 403, host)
            self.assert_secure(head)

    def test_websocket_needs_its_own_origin(self):
        for origin, opens in (("default", True), (None, False), ("http://evil.example", False),
                              ("https://" + self.v.host, False), ("null", False),
                              ("http://localhost:1", False)):
            ws = ws_client.WebSocket(self.v.host, self.v.token, origin)
            self.assertEqual(ws.status, 101 if opens else 403, origin)
            self.assert_secure(ws.headers)
            ws.close()

    def test_paths_never_reach_the_files(self):
        for path in ("/../../../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/%2E%2E%2Fetc%2Fpasswd",
                     "/..%2f..%2fetc/passwd", "/ACME.TXT", "/../q/ACME.TXT", "//etc/passwd", "/page.js/"):
            status, head, body = get(self.v, path, {"Cookie": self.cookie})
            self.assertEqual(status, 404, path)
            self.assertNotIn(b"root:", body, path)
            self.assertNotIn(b"ACME", body, path)
            self.assert_secure(head)

    def test_get_only_small_and_bodiless(self):
        s = ws_client.request(self.v.host, "/", [])
        s.close()
        for method in ("POST", "PUT", "DELETE", "HEAD", "OPTIONS"):
            s = socket.create_connection(("127.0.0.1", self.v.port), 10)
            s.sendall(("%s / HTTP/1.1\r\nHost: %s\r\nCookie: %s\r\nContent-Length: 0\r\n\r\n"
                       % (method, self.v.host, self.cookie)).encode())
            status, head, _ = ws_client.read_head(s)
            s.close()
            self.assertEqual(status, 405, method)
            self.assert_secure(head)
        status, head, _ = get(self.v, "/", {"Cookie": self.cookie, "X-Big": "a" * 9000})
        self.assertEqual(status, 431)
        self.assert_secure(head)
        status, _, _ = get(self.v, "/", {"Cookie": self.cookie, "X-Fits": "a" * 7000})
        self.assertEqual(status, 200)
        status, _, _ = get(self.v, "/", {"Cookie": self.cookie, "Content-Length": "5"})
        self.assertEqual(status, 400)

    def test_connections_beyond_sixteen_refused_and_all_closed_in_time(self):
        start = time.monotonic()
        idle = []
        for _ in range(100):
            s = socket.create_connection(("127.0.0.1", self.v.port), 10)
            idle.append(s)
        refused = 0
        for s in idle:
            s.settimeout(12)
            data = b""
            try:
                while True:
                    chunk = s.recv(4096)
                    if not chunk:
                        break
                    data += chunk
            except (ConnectionResetError, socket.timeout):
                pass
            if data.startswith(b"HTTP/1.1 503"):
                refused += 1
            else:
                self.assertEqual(data, b"")  # an idle one: closed at its deadline, unanswered
            s.close()
        self.assertEqual(refused, 84)
        self.assertLess(time.monotonic() - start, 10)
        status, _, _ = get(self.v, "/", {"Cookie": self.cookie})
        self.assertEqual(status, 200)

    def test_keys_only_one_at_a_time(self):
        other = ws_client.WebSocket(self.v.host, self.v.token)
        self.assertEqual(other.status, 101)
        for message in ("ab", "{Nope}", "{Up}{Down}", "x" * 65, "{", ""):
            ws = ws_client.WebSocket(self.v.host, self.v.token)
            self.assertEqual(ws.status, 101)
            ws.send_text(message)
            while True:
                opcode, payload = ws.receive()
                if opcode == 8:
                    break
            code = int.from_bytes(payload[:2], "big")
            self.assertIn(code, (1008, 1009) if len(message) > 64 else (1008,), repr(message))
            ws.close()
        # The others stay open and keep their screen.
        other.send_text("{Right}")
        opcode, _ = other.receive()
        self.assertEqual(opcode, 1)
        other.close()


class SlowReader(unittest.TestCase):
    """A page that stops reading holds up neither the program nor the other pages."""

    def test_a_client_that_never_reads(self):
        # AddressSanitizer keeps freed memory back for a while: keep that small, so that
        # the resident size still shows what the program holds.
        asan = os.environ.get("ASAN_OPTIONS")
        v = Vorlind(BIN, SAMPLES, env={"ASAN_OPTIONS": asan + ":quarantine_size_mb=1"} if asan else None)
        try:
            stuck = ws_client.WebSocket(v.host, v.token, rcvbuf=2048)
            self.assertEqual(stuck.status, 101)
            typist = ws_client.WebSocket(v.host, v.token)

            def after(key, done):
                """Types key, reads until a message satisfies done; the last text screen seen."""
                typist.send_text(key)
                deadline = time.monotonic() + 5
                while time.monotonic() < deadline:
                    opcode, payload = typist.receive()
                    if done(opcode, payload):
                        return json.loads(payload) if opcode == 1 else None
                raise AssertionError("nothing after " + key)

            def frame(opcode, _):
                return opcode == 2

            def picker(opcode, payload):
                return opcode == 1 and b"Select a File" in payload

            def rss():
                with open("/proc/%d/status" % v.process.pid) as f:
                    return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))

            # Into the chart and out, over and over: frames of several kB each.
            after("{Right}", lambda opcode, payload: opcode == 1)
            before = None
            for round_ in range(40):
                after("{Enter}", frame)  # the price chart
                after(" ", frame)  # the flow chart
                after(" ", picker)
                after("{Right}", lambda opcode, payload: opcode == 1)
                if round_ == 10:
                    before = rss()
            self.assertLess(rss() - before, 8 * 1024, "memory grew while a page did not read")
            last = after("{Left}", lambda opcode, payload: opcode == 1)
            # Reading again, the slow page gets the latest screen, not every frame.
            stuck.sock.settimeout(2)
            received, latest = 0, None
            try:
                while True:
                    opcode, payload = stuck.receive()
                    received += 1
                    if opcode == 1:
                        latest = json.loads(payload)
            except socket.timeout:
                pass
            self.assertIsNotNone(latest)
            self.assertEqual(latest["mode"], "text")
            self.assertEqual(latest["cursor"], last["cursor"])
            self.assertLess(received, 40 * 4)
        finally:
            v.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
