#!/usr/bin/env bash
# The real vorlind with terminal graphics under Xvfb: xterm with sixel, or kitty. The
# price chart's screenshot holds exactly the palette's colours (for sixel in its
# whole-percent steps) in the proportions of vorlind-chart's picture, a larger window
# gets a larger chart (within xterm's size limit), the flow chart follows, the picker
# comes back with no chart pixel left, and the farewell is on the normal screen.
#   terminal_graphics_test.sh xterm|kitty VORLIND VORLIND_CHART SAMPLES_DIR OUT_DIR
set -u
terminal=$1 vorlind=$2 chart=$3 samples=$4 out=$5
for tool in Xvfb "$terminal" xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
rm -rf "$out" && mkdir -p "$out/q"
cp "$samples/ACME.TXT" "$out/q/"
# shellcheck source=../platform/window/xvfb_lib.sh
. "$(dirname "$0")/../platform/window/xvfb_lib.sh"
ok() { echo "ok   $*"; }
start_xvfb

# The palette's colours as the terminal shows them: kitty exactly, sixel registers in
# whole percent per channel.
sixel_rgb() {  # reads "r g b" lines (0..255), writes RRGGBB as shown
  while read -r r g b; do
    if [ "$terminal" = kitty ]; then
      printf '%02X%02X%02X\n' "$r" "$g" "$b"
    else
      printf '%02X%02X%02X\n' $(((($r * 100 + 127) / 255 * 255 + 50) / 100)) \
        $(((($g * 100 + 127) / 255 * 255 + 50) / 100)) $(((($b * 100 + 127) / 255 * 255 + 50) / 100))
    fi
  done
}
# Colour histogram of a picture: "count RRGGBB" per colour, most frequent first.
histogram() {
  convert "$1" -depth 8 -format %c histogram:info:- |
    sed -n 's/^ *\([0-9]*\):.*#\([0-9A-F]\{6\}\).*/\1 \2/p' | sort -rn
}
"$chart" -o "$out/price-reference.png" --flow "$out/flow-reference.png" "$out/q/ACME.TXT" || { fail "vorlind-chart"; exit 1; }
convert "$out/flow-reference.png" -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
  sort -u | sixel_rgb | sort -u >"$out/palette.txt"
[ "$(wc -l <"$out/palette.txt")" -ge 4 ] || { fail "reference chart has too few colours"; exit 1; }

status=$out/status
# After the program the terminal stays open (for the last screenshot) while this script
# runs, and no longer; nothing of it writes to this script's output, which ctest reads to
# its end.
program="cd '$out/q' && PATH='$(dirname "$vorlind")':\$PATH LC_ALL=C.UTF-8 VORLIND_DISPLAY=terminal '$vorlind'; echo \$? >'$status'; while kill -0 $$ 2>/dev/null; do sleep 0.5; done"
if [ "$terminal" = kitty ]; then
  LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o initial_window_width=80c -o initial_window_height=25c \
    -o remember_window_size=no -T vorlind-e2e sh -c "$program" >"$out/kitty.log" 2>&1 </dev/null &
else
  xterm -ti vt340 -tn xterm-256color -fa 'DejaVu Sans Mono' -fs 12 -geometry 80x25+0+0 -T vorlind-e2e \
    -e sh -c "$program" >"$out/xterm.log" 2>&1 </dev/null &
fi
app_pid=$!
# What the terminal said, when it went away under the test.
gone() { fail "$terminal is gone ($gone_why); its log: $(tail -5 "$out/$terminal.log" | tr '\n' ' ')"; exit 1; }
gone_why="no window"
find_window "$terminal" || gone
# For the checks: the window without xterm's 2-pixel inner border, and without the
# strips beyond the last whole cell, both in xterm's own background colour (white;
# kitty's is black).
cut_window() {
  if grep -q FFFFFF "$out/palette.txt"; then
    convert "$out/$1-window.png" -shave 2x2 "$out/$1.png"
  else
    convert "$out/$1-window.png" -shave 2x2 -fill black -opaque white "$out/$1.png"
  fi
}
# shot NAME [PATTERN [BEFORE]]: waits until the window holds still (two equal
# screenshots), its histogram matches PATTERN, it differs from screenshot BEFORE and,
# when `shot_until` names a command, that command succeeds on NAME. Fails at once when
# the terminal is gone, and when the program has ended before a screen it was to show.
shot() {
  local last="" now before="" end=$((SECONDS + deadline))
  [ -n "${3:-}" ] && before=$(md5sum <"$out/$3-window.png")
  while :; do
    alive || gone
    if [ "$SECONDS" -ge "$end" ]; then
      # What follows builds on this screen: nothing more to learn from it.
      fail "$1: the window never showed what was expected within $deadline s; last screen $out/$1-window.png"
      exit 1
    fi
    sleep 0.25
    timeout 20 import -window "$wid" "$out/$1-window.png" 2>/dev/null || continue
    now=$(md5sum <"$out/$1-window.png")
    if [ "$now" = "$last" ] && [ "$now" != "$before" ] &&
      { [ -z "${2:-}" ] || histogram "$out/$1-window.png" | grep -qE "$2"; } &&
      { [ -z "${shot_until:-}" ] || { cut_window "$1" && "$shot_until" "$1"; }; }; then break; fi
    if [ -n "${2:-}" ] && [ -s "$status" ]; then
      fail "$1: the program ended (status $(cat "$status")) before showing it; last screen $out/$1-window.png"
      exit 1
    fi
    last=$now
  done
  cut_window "$1"
}
# A histogram line of a colour the chart has: the chart is up.
chart_up=" ($(paste -sd'|' "$out/palette.txt" | sed 's/000000|\?//'))$"
key() { focus && xdotool key "$@"; }

# check_chart NAME REFERENCE: every colour of the screenshot is a palette colour (or the
# terminal's black), each colour takes the share of the chart it takes in the
# reference, and the chart is not lost.
check_chart() {
  histogram "$out/$1.png" >"$out/$1.hist"
  local total chart_pixels
  total=$(awk '{ s += $1 } END { print s }' "$out/$1.hist")
  chart_pixels=$(awk '$2 != "000000" { s += $1 } END { print s + 0 }' "$out/$1.hist")
  [ "$chart_pixels" -gt 2000 ] || { fail "$1: no chart on the screen ($chart_pixels of $total px)"; return; }
  local stray
  stray=$(awk 'NR == FNR { p[$1] = 1; next } !($2 in p) && $2 != "000000" { print $2 " (" $1 " px)" }' \
    "$out/palette.txt" "$out/$1.hist" | head -5)
  [ -z "$stray" ] && ok "$1: only palette colours" || fail "$1: colours not in the palette: $stray"
  # Share of each non-black colour among the chart's pixels, against the reference.
  histogram "$out/$2-reference.png" | while read -r n c; do
    echo "$n $(echo "$((16#${c:0:2})) $((16#${c:2:2})) $((16#${c:4:2}))" | sixel_rgb)"
  done >"$out/$1.reference-hist"
  awk 'NR == FNR { if ($2 != "000000") { r[$2] += $1; rt += $1 } next }
       $2 != "000000" { s[$2] += $1; st += $1 }
       END { for (c in r) { d = r[c] / rt - s[c] / st; if (d < 0) d = -d;
             if (d > 0.05) printf "%s %.3f vs %.3f\n", c, s[c] / st, r[c] / rt } }' \
    "$out/$1.reference-hist" "$out/$1.hist" >"$out/$1.share"
  [ -s "$out/$1.share" ] && fail "$1: colour shares differ from the reference: $(head -3 "$out/$1.share")" ||
    ok "$1: colour shares as in the reference"
}
chart_box() {  # width x height of the chart's frame: what is not black
  convert "$out/$1.png" -bordercolor black -border 1 -trim -format '%wx%h' info:
}

# The PC's blue in the terminal's own colours: the picker is up.
if [ "$terminal" = kitty ]; then blue=0D73CC; else blue=0000EE; fi
shot picker " $blue$"
key Right Return  # ACME.TXT, after ".."
shot price "$chart_up"
check_chart price price
small=$(chart_box price)
echo "price chart ${small} px in an 80x25 $terminal"

# A much larger window: the chart grows (in xterm within the size it accepts).
# The chart drawn before the resize holds still too until the program has redrawn it.
grown() { local box; box=$(chart_box "$1") && [ "${box%x*}" -gt "${small%x*}" ]; }
shrunk() { local box; box=$(chart_box "$1") && [ "${box%x*}" -lt "${large%x*}" ]; }
xdotool windowsize "$wid" 1250 1000
shot_until=grown shot price-large "$chart_up"
check_chart price-large price
large=$(chart_box price-large)
echo "price chart ${large} px after the resize"
[ "${large%x*}" -gt "${small%x*}" ] && ok "larger window, larger chart" || fail "chart did not grow: $small -> $large"
xdotool windowsize "$wid" 804 504
shot_until=shrunk shot price-again "$chart_up"

key space
shot flow "$chart_up" price-again
check_chart flow flow
key space
shot picker-again " $blue$"
# The picker is drawn in the terminal's own colours; no image pixel may be left.
histogram "$out/picker-again.png" >"$out/picker-again.hist"
left=$(awk 'NR == FNR { if ($1 != "000000" && $1 != "FFFFFF") p[$1] = 1; next } ($2 in p) { s += $1 } END { print s + 0 }' \
  "$out/palette.txt" "$out/picker-again.hist")
[ "$left" -lt 50 ] && ok "picker again, no chart pixels left" || fail "$left chart pixels left over the picker"
key Escape
status_written() { [ -s "$status" ]; }
until_ok status_written
[ "$(cat "$status" 2>/dev/null)" = 0 ] && ok "exit status 0" || fail "exit status $(cat "$status" 2>/dev/null)"
shot end
# Back on the normal screen in the terminal's own colours (xterm black on white,
# kitty white on black), the farewell on it.
if [ "$terminal" = xterm ]; then own=FFFFFF; else own=000000; fi
[ "$(histogram "$out/end-window.png" | head -1 | cut -d' ' -f2)" = $own ] && ok "normal screen in the terminal's colours" ||
  fail "the screen after the end is not the terminal's own"
left=$(awk 'NR == FNR { if ($1 != "000000" && $1 != "FFFFFF") p[$1] = 1; next } ($2 in p) { s += $1 } END { print s + 0 }' \
  "$out/palette.txt" <(histogram "$out/end-window.png"))
[ "$left" -lt 50 ] || fail "$left chart pixels left on the normal screen"

echo "$failures failure(s); screenshots in $out"
[ "$failures" = 0 ]
