#!/usr/bin/env bash
# Takes the README's pictures from the real programs: vorlind in xterm under Xvfb (the
# splash and the picker, the drive chooser, a chart as sixel) and both charts from
# vorlind-chart. Usage: docs/screenshots.sh [BUILD_DIR]   (make screenshots runs it)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$src/build}")/bin
out=$src/docs/images
work=$(mktemp -d)
mkdir -p "$out"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
cleanup() {
  [ -n "${term_pid:-}" ] && kill "$term_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")

# xterm with the PC's sixteen colours (in the terminal's ANSI order) and sixel graphics.
colours=(000000 AA0000 00AA00 AA5500 0000AA AA00AA 00AAAA AAAAAA
         555555 FF5555 55FF55 FFFF55 5555FF FF55FF 55FFFF FFFFFF)
resources=(-xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256'
           -xrm 'XTerm*sixelScrolling: true')
for i in "${!colours[@]}"; do resources+=(-xrm "XTerm*color$i: #${colours[$i]}"); done

# The samples as a user keeps them, in /home/ann/stocks of a mount namespace of our own
# (so that the picker's title reads as it would for a user), else where they are.
mkdir -p "$work/stocks"
cp -r "$src/samples/." "$work/stocks/" && rm -f "$work/stocks/make-samples.py"
run='cd "$0" && exec vorlind'
if unshare -rm true 2>/dev/null; then
  run='mount -t tmpfs tmpfs /home && mkdir -p /home/ann && cp -r "$0" /home/ann/stocks &&
       cd /home/ann/stocks && exec vorlind'
  wrap=(unshare -rm)
else
  wrap=()
fi
LANG=C.UTF-8 xterm -u8 -fa 'DejaVu Sans Mono' -fs 12 -geometry 80x25 -bg black -fg '#AAAAAA' \
  -tn xterm-256color "${resources[@]}" -name vorlind-shot \
  -e env PATH="$bin:$PATH" VORLIND_DISPLAY=terminal "${wrap[@]}" sh -c "$run" "$work/stocks" &
term_pid=$!
# Found by its instance name: vorlind retitles the window at once.
wid=$(timeout 10 xdotool search --sync --classname '^vorlind-shot$' | head -1 || true)
[ -n "$wid" ] || { echo "screenshots: xterm did not open"; exit 1; }
xdotool windowfocus --sync "$wid" 2>/dev/null || true
shot() { sleep "$1"; import -window "$wid" "$out/$2"; echo "screenshots: docs/images/$2"; }
keys() { xdotool key --delay 80 "$@" 2>/dev/null; }

shot 1.5 picker.png
keys F1
shot 0.8 drives.png
keys Escape Down Down Down Return    # ACME.TXT: after .., 1990s and tech
shot 2.5 xterm-chart.png
keys space space Escape
wait "$term_pid" 2>/dev/null || true
term_pid=

"$bin/vorlind-chart" -o "$out/price.png" --flow "$out/flow.png" "$work/stocks/ACME.TXT"
"$bin/vorlind-chart" --adapter cga -o "$out/price-cga.png" "$work/stocks/ACME.TXT"
echo "screenshots: docs/images/price.png flow.png price-cga.png"

# The browser front end: the ACME chart in a Chromium page (headless, a fresh profile).
PATH="$bin:$PATH" /usr/bin/python3 - "$bin/vorlind" "$work" "$out/browser.png" <<'PY'
import re, subprocess, sys, tempfile, time
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
vorlind, work, shot = sys.argv[1:]
run = subprocess.Popen([vorlind, "--display", "browser", "--listen", "127.0.0.1:0"], cwd=work + "/stocks",
                       stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
url = re.search(r"http://\S+", run.stderr.readline()).group(0)
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-sync",
            "--disable-background-networking", "--disable-component-update", "--window-size=960,860",
            "--user-data-dir=" + tempfile.mkdtemp(dir=work)):
    options.add_argument(arg)
page = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    page.get(url)
    time.sleep(1.5)
    ActionChains(page).send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ENTER).perform()
    time.sleep(1.5)
    page.save_screenshot(shot)
finally:
    page.quit()
    run.terminate()
    run.wait()
PY
echo "screenshots: docs/images/browser.png"
