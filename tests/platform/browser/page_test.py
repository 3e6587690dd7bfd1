#!/usr/bin/python3
"""The browser front end in a real browser (Chromium, headless): the picker read from the
page row by row, keys typed in the page, both charts' pixels against vorlind-chart's
PNG on the 16- and the 4-colour adapters, two pages at once, a cut connection, the box
lines at 100 % and 200 %, the closing text, monochrome, the touch keys, a program gone."""
import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_lib import (DEADLINE, Vorlind, canvas_pixels, chromium, png_rgb, quit_chromium,  # noqa: E402
                         screen_text, wait_for)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

BIN = os.environ["VORLIND_BIN"]
SAMPLES = os.path.join(os.environ["VORLIND_SOURCE"], "samples")
FILES = ("ACME.TXT", "BIGCAP.TXT")


def headless(folder, keys, env=None):
    """The screens (trailing blanks cut, as text) and the closing text of a headless run."""
    screens = os.path.join(folder, "..", "screens.txt")
    run = subprocess.run([os.path.join(BIN, "vorlind")], cwd=folder, input=keys, capture_output=True, text=True,
                         env=dict(os.environ, PATH=BIN + ":" + os.environ["PATH"], VORLIND_DISPLAY="headless",
                                  VORLIND_HEADLESS_SCREENS=screens, **(env or {})), timeout=120)
    with open(screens) as f:
        text = f.read()
    os.remove(screens)
    shown = [chunk.split("\n", 1)[1] for chunk in text.split("--- screen ")[1:]]
    return shown, run.stdout


def rows_of(text):
    return [row.rstrip(" ") for row in text.split("\n")]


def press(driver, *keys):
    ActionChains(driver).send_keys(*keys).perform()


def wait_screen(driver, expected, what):
    want = rows_of(expected.rstrip("\n"))
    want += [""] * (25 - len(want))
    wait_for(lambda: (lambda t: t is not None and rows_of(t) == want)(screen_text(driver)), DEADLINE, what)


def expect_chart(test, driver, png, what):
    width, height, rgb = png_rgb(png)
    got = wait_for(lambda: (lambda p: p if p and (p[0], p[1]) == (width, height) and
                            p[2][0::4] == rgb[0::3] and p[2][1::4] == rgb[1::3] and p[2][2::4] == rgb[2::3]
                            else None)(canvas_pixels(driver)), DEADLINE, what)
    test.assertEqual(got[2][3::4], b"\xff" * (width * height), what)


def line_unbroken(test, shot, box, row, first_column, last_column, horizontal, what):
    """Along the frame's line from one cell to another, the brightest scan line (or
    column) of the box line glyphs is lit at every device pixel: no seam between cells."""
    width, height, rgb = shot
    left, top, box_width, box_height = box
    cell_w, cell_h = box_width / 80, box_height / 25

    def level(x, y):
        at = 3 * (y * width + x)
        return rgb[at] + rgb[at + 1] + rgb[at + 2]

    if horizontal:
        xs = range(int(left + first_column * cell_w + 1), int(left + (last_column + 1) * cell_w - 1))
        ys = range(int(top + row * cell_h), int(top + (row + 1) * cell_h))
        best = max(ys, key=lambda y: sum(level(x, y) for x in xs))
        values = [level(x, best) for x in xs]
    else:
        column = first_column
        ys = range(int(top + (row[0] + 0.5) * cell_h), int(top + (row[1] + 0.5) * cell_h))
        xs = range(int(left + column * cell_w), int(left + (column + 1) * cell_w))
        best = max(xs, key=lambda x: sum(level(x, y) for y in ys))
        values = [level(best, y) for y in ys]
    peak = sorted(values)[len(values) // 2]
    test.assertGreater(peak, 150, what)
    dim = [i for i, v in enumerate(values) if v < 0.8 * peak]
    test.assertEqual(dim, [], what + ": a gap in the line")


def frame_unbroken(test, driver, what):
    text = screen_text(driver)
    rows = text.split("\n")
    top = next(i for i, r in enumerate(rows) if "Select a File" in r)
    box = driver.execute_script(
        "const r = document.getElementById('screen').getBoundingClientRect(), d = devicePixelRatio;"
        "return [r.left * d, r.top * d, r.width * d, r.height * d];")
    shot = png_rgb(driver.get_screenshot_as_png())
    first_text = rows[top].index(" C:")
    line_unbroken(test, shot, box, top, 1, first_text - 1, True, what + ", top edge")
    line_unbroken(test, shot, box, top + 2, 1, rows[top + 2].index(" <") - 1, True, what + ", bottom edge")
    line_unbroken(test, shot, box, (top, top + 2), 0, 0, False, what + ", left edge")
    line_unbroken(test, shot, box, (top, top + 2), 79, 79, False, what + ", right edge")


class Run(unittest.TestCase):
    """One vorlind, two pages, from the picker to the charts and the end."""

    @classmethod
    def setUpClass(cls):
        cls.v = Vorlind(BIN, SAMPLES, files=FILES)
        cls.screens, cls.farewell = headless(cls.v.folder, "{Down}{Down}{Up}{Esc}")
        cls.a = chromium()
        cls.b = chromium()

    @classmethod
    def tearDownClass(cls):
        quit_chromium(cls.a)
        quit_chromium(cls.b)
        cls.v.close()

    def test_1_picker_read_row_by_row(self):
        self.a.get(self.v.url)
        wait_screen(self.a, self.screens[0], "the picker")
        text = screen_text(self.a)
        self.assertEqual(len(text.split("\n")), 25)
        for row in text.split("\n"):
            self.assertEqual(len(row), 80, repr(row))
        self.assertIn("\u2550", text)  # box lines as the terminal maps them
        self.assertTrue(self.a.title.startswith("Vorlind - "), self.a.title)
        self.assertNotIn("token", self.a.current_url)  # moved to a cookie
        self.assertEqual(self.a.execute_script("return document.cookie"), "")  # HttpOnly

    def test_2_keys_walk_the_picker_on_every_page(self):
        self.b.get(self.v.url)
        wait_screen(self.b, self.screens[0], "the second page")
        press(self.a, Keys.ARROW_DOWN)  # no click first: the page has the keyboard
        wait_screen(self.a, self.screens[1], "Down on the first page")
        wait_screen(self.b, self.screens[1], "Down seen on the second page")
        # The window's title: the entry in view and its folder.
        wait_for(lambda: self.b.title == "Vorlind - ACME.TXT - " + self.v.folder, DEADLINE, "the title")
        press(self.b, Keys.ARROW_DOWN)
        wait_screen(self.a, self.screens[2], "Down typed on the second page")
        press(self.a, Keys.ARROW_UP)
        wait_screen(self.b, self.screens[3], "Up")

    def test_3_charts_are_the_pngs_of_vorlind_chart(self):
        price, flow = os.path.join(self.v.work, "price.png"), os.path.join(self.v.work, "flow.png")
        subprocess.run([os.path.join(BIN, "vorlind-chart"), "-o", price, "--flow", flow,
                        os.path.join(self.v.folder, "ACME.TXT")], check=True, cwd=self.v.folder,
                       env=dict(os.environ, PATH=BIN + ":" + os.environ["PATH"]))
        press(self.a, Keys.ENTER)
        expect_chart(self, self.a, price, "the price chart")
        expect_chart(self, self.b, price, "the price chart on the second page")
        self.assertEqual(self.a.execute_script(
            "return getComputedStyle(document.getElementById('screen')).imageRendering"), "pixelated")
        press(self.a, " ")
        expect_chart(self, self.a, flow, "the flow chart")
        press(self.a, " ")
        wait_for(lambda: "Select a File" in (screen_text(self.a) or ""), DEADLINE, "the picker again")

    def test_4_a_cut_connection_gets_the_screen_back(self):
        before = screen_text(self.a)
        self.a.execute_script("socket.close()")
        press(self.b, Keys.ARROW_RIGHT)
        wait_for(lambda: screen_text(self.b) != before, DEADLINE, "the second page moves on")
        wait_for(lambda: screen_text(self.a) == screen_text(self.b), DEADLINE, "the cut page catches up")

    def test_5_box_lines_join_at_100_and_200_percent(self):
        frame_unbroken(self, self.a, "100 %")
        big = chromium(scale=2)
        try:
            big.get(self.v.url)
            wait_for(lambda: "Select a File" in (screen_text(big) or ""), DEADLINE, "the picker at 200 %")
            frame_unbroken(self, big, "200 %")
        finally:
            quit_chromium(big)

    def test_6_the_closing_text(self):
        press(self.a, Keys.ESCAPE)
        for page in (self.a, self.b):
            wait_screen(page, self.farewell + "\nVorlind has ended.\n", "the closing text")
        self.assertEqual(self.v.process.wait(10), 0)


class FourColours(unittest.TestCase):
    def test_cga_charts_and_the_end_by_a_signal(self):
        v = Vorlind(BIN, SAMPLES, env={"VORLIND_ADAPTER": "cga"})
        page = chromium()
        try:
            price, flow = os.path.join(v.work, "price.png"), os.path.join(v.work, "flow.png")
            subprocess.run([os.path.join(BIN, "vorlind-chart"), "--adapter", "cga", "-o", price, "--flow", flow,
                            os.path.join(v.folder, "ACME.TXT")], check=True, cwd=v.folder,
                           env=dict(os.environ, PATH=BIN + ":" + os.environ["PATH"]))
            page.get(v.url)
            wait_for(lambda: "Select a File" in (screen_text(page) or ""), DEADLINE, "the picker")
            press(page, Keys.ARROW_RIGHT, Keys.ENTER)
            expect_chart(self, page, price, "the CGA price chart")
            press(page, " ")
            expect_chart(self, page, flow, "the CGA flow chart")
            v.process.send_signal(signal.SIGTERM)
            self.assertEqual(v.process.wait(10), -signal.SIGTERM)
            wait_screen(page, "Vorlind has ended.\n", "the end by a signal: no closing text")
        finally:
            quit_chromium(page)
            v.close()


class Monochrome(unittest.TestCase):
    def test_no_color_shows_a_monochrome_screen(self):
        v = Vorlind(BIN, SAMPLES, env={"NO_COLOR": "1"})
        page = chromium()
        try:
            page.get(v.url)
            wait_for(lambda: "Select a File" in (screen_text(page) or ""), DEADLINE, "the picker")
            colours = page.execute_script(
                "const seen = new Set(); for (const s of document.querySelectorAll('#screen span')) {"
                "  seen.add(getComputedStyle(s).color); seen.add(getComputedStyle(s).backgroundColor); }"
                "return [...seen];")
            grey = {"rgb(0, 0, 0)", "rgb(170, 170, 170)", "rgb(255, 255, 255)"}
            self.assertTrue(set(colours) <= grey, colours)
        finally:
            quit_chromium(page)
            v.close()


class TouchAndLost(unittest.TestCase):
    def test_touch_keys_then_a_vanished_program(self):
        v = Vorlind(BIN, SAMPLES)
        page = chromium()
        try:
            page.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
            page.get(v.url)
            wait_for(lambda: "Select a File" in (screen_text(page) or ""), DEADLINE, "the picker")
            keys = page.find_element("id", "keys")
            self.assertTrue(keys.is_displayed())
            self.assertLessEqual(page.execute_script(
                "return document.getElementById('box').getBoundingClientRect().bottom"), keys.rect["y"] + 0.5)
            button = page.find_element("css selector", "#keys button[data-key='{Right}']")
            x, y = button.rect["x"] + button.rect["width"] / 2, button.rect["y"] + button.rect["height"] / 2
            page.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
            page.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            wait_for(lambda: page.title == "Vorlind - ACME.TXT - " + v.folder, DEADLINE, "the tapped Right")
            v.process.kill()  # gone without a word: the page retries, then says so
            status = page.find_element("id", "status")
            wait_for(lambda: status.is_displayed(), DEADLINE, "the notice")
            self.assertIn("Vorlind cannot be reached", status.text)
        finally:
            quit_chromium(page)
            v.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
