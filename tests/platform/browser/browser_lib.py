"""Runs vorlind with the browser front end and drives Chromium against it."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


class Vorlind:
    """vorlind --display browser in a folder of its own, on a port of its own."""

    def __init__(self, bin_dir, samples, files=("ACME.TXT",), env=None, listen="127.0.0.1:0", args=()):
        self.work = tempfile.mkdtemp(prefix="vorlind-browser-")
        self.folder = os.path.join(self.work, "q")
        os.mkdir(self.folder)
        for name in files:
            shutil.copy(os.path.join(samples, name), self.folder)
        full_env = dict(os.environ, PATH=bin_dir + ":" + os.environ["PATH"], LC_ALL="C.UTF-8")
        full_env.pop("VORLIND_DISPLAY", None)
        full_env.pop("NO_COLOR", None)
        full_env.update(env or {})
        command = [os.path.join(bin_dir, "vorlind"), "--display", "browser"]
        if listen is not None:
            command += ["--listen", listen]
        self.process = subprocess.Popen(command + list(args), cwd=self.folder, env=full_env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        line = self.process.stderr.readline()
        match = re.match(r"Vorlind is at (http://([^/]+)/\?token=(\S+))$", line.strip())
        if not match:
            self.process.kill()
            raise RuntimeError("no address line: %r" % line)
        self.url, self.host, self.token = match.group(1), match.group(2), match.group(3)
        self.port = int(self.host.rsplit(":", 1)[1])
        self.base = "http://" + self.host

    def end(self, sig=signal.SIGTERM, timeout=10):
        if self.process.poll() is None:
            self.process.send_signal(sig)
        elif self.process.returncode not in (0, -signal.SIGTERM, -signal.SIGKILL):
            # Ended by itself with a fault (a sanitizer's report, say): show what it said.
            sys.stderr.write("vorlind ended with %d:\n%s" % (self.process.returncode, self.process.stderr.read()))
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        return self.process.returncode

    def close(self):
        self.end(signal.SIGKILL)
        for stream in (self.process.stdout, self.process.stderr):
            stream.close()
        shutil.rmtree(self.work, ignore_errors=True)


def chromium(scale=1, size=(1024, 768)):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="vorlind-chromium-")
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile, "--window-size=%d,%d" % size,
                "--force-device-scale-factor=%s" % scale):
        options.add_argument(arg)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.profile_dir = profile
    return driver


def quit_chromium(driver):
    driver.quit()
    shutil.rmtree(driver.profile_dir, ignore_errors=True)


# Seconds a wait allows: generous, since other test runs may load the machine.
DEADLINE = float(os.environ.get("VORLIND_TEST_DEADLINE", "60"))


def wait_for(predicate, timeout=DEADLINE, what="a condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def screen_text(driver):
    return driver.execute_script(
        "const s = document.getElementById('screen');"
        "return s && s.tagName !== 'CANVAS' ? s.innerText : null;")


def wait_text(driver, needle, timeout=DEADLINE):
    return wait_for(lambda: (lambda t: t if t is not None and needle in t else None)(screen_text(driver)),
                    timeout, repr(needle))


def canvas_pixels(driver):
    """[width, height, RGBA bytes] of the screen's canvas, or None."""
    result = driver.execute_script(
        "const c = document.getElementById('screen');"
        "if (!c || c.tagName !== 'CANVAS') return null;"
        "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        "let s = ''; for (let i = 0; i < d.length; i += 4096)"
        "  s += String.fromCharCode.apply(null, d.subarray(i, i + 4096));"
        "return [c.width, c.height, btoa(s)];")
    if result is None:
        return None
    import base64
    return result[0], result[1], base64.b64decode(result[2])


def png_rgb(source):
    """width, height and the RGB bytes of a PNG file (or its bytes), by ImageMagick."""
    if isinstance(source, str):
        with open(source, "rb") as f:
            source = f.read()
    data = source
    size = subprocess.run(["identify", "-format", "%w %h", "png:-"], input=data, capture_output=True, check=True)
    width, height = map(int, size.stdout.split())
    rgb = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=data, capture_output=True, check=True)
    assert len(rgb.stdout) == width * height * 3
    return width, height, rgb.stdout
