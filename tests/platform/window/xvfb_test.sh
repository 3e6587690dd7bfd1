#!/usr/bin/env bash
# The window front end on a real X server (Xvfb): keys typed with xdotool, screenshots
# of the text screen and of both graphics modes, the graphics screenshots scaled back
# and compared with the framebuffer, resize, the window close, and no display.
#   xvfb_test.sh WINDOW_DEMO X_CLOSE X_ERROR_PROBE OUT_DIR
set -u
demo=$1 x_close=$2 x_error_probe=$3 out=$4
rm -rf "$out" && mkdir -p "$out"
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb

ready_count() { grep -c '^ready' "$out/demo.out"; }
# Waits until the demo has printed its n-th "ready" (it is then about to wait for keys:
# what it shows may still be on its way, so screenshots are polled too).
wait_ready() {
  ready_at_least() { [ "$(ready_count)" -ge "$1" ]; }
  until_ok ready_at_least "$1" && return 0
  [ $? = 2 ] || fail "the demo never got ready ($1)"
  return 1
}
# Types keys and waits until the demo has read them and waits again.
press() {
  local before
  before=$(ready_count)
  focus
  xdotool key "$@"
  wait_ready $((before + 1))
}
keys_seen() { sed -n 's/^keys: //p' "$out/demo.out" | tr '\n' ' ' | sed 's/ $//'; }

start_demo() {
  "$demo" "$@" >"$out/demo.out" 2>"$out/demo.err" &
  app_pid=$!
  find_window window_demo || exit 1
}

start_demo "$out/frame.ppm"
wait_ready 1
read -r w h < <(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
echo "window ${w}x${h}"
[ $((w * 3)) -eq $((h * 4)) ] || fail "the window opens at ${w}x${h}, not 4:3"

# Keys: every extended key of the table, Enter, Tab, Ctrl+letter, text, a lone modifier.
press F1 F10 shift+Tab Home End Prior Next Up Down Left Right Insert Delete \
  Return Tab BackSpace ctrl+b a shift+a Shift_L KP_Up
expected="0 59 0 68 0 15 0 71 0 79 0 73 0 81 0 72 0 80 0 75 0 77 0 82 0 83 13 9 8 2 97 65 0 72"
all_keys_seen() { [ "$(keys_seen)" = "$expected" ]; }
until_ok all_keys_seen || fail "keys: got '$(keys_seen)', expected '$expected'"
# A key that is not on the keyboard map: xdotool maps it to a spare key code first, and
# on a loaded server the key may go before the new map has arrived, unseen; it is typed
# again then (a key seen wrongly still fails).
expected="$expected 129"
for _ in 1 2 3; do
  xdotool key udiaeresis
  until_ok all_keys_seen && break
  [ "$(keys_seen)" = "${expected% 129}" ] || break
done
all_keys_seen || fail "keys: got '$(keys_seen)', expected '$expected'"

# The text screen: PC colours in the swatch row, scaled back to 640 x 350.
swatches=("7 AAAAAA" "1 0000AA" "4 AA0000" "6 AA5500" "9 5555FF" "14 FFFF55" "15 FFFFFF")
swatch_pixel() { pixel "$out/text-back.png" $(((40 + 2 * $1) * 8 + 4)) $((21 * 14 + 7)); }
swatches_shown() {
  shot text && back text 640x350 || return 1
  for case in "${swatches[@]}"; do
    read -r n rgb <<<"$case"
    [ "$(swatch_pixel "$n")" = "$rgb" ] || return 1
  done
}
if ! until_ok swatches_shown; then
  for case in "${swatches[@]}"; do
    read -r n rgb <<<"$case"
    [ "$(swatch_pixel "$n")" = "$rgb" ] || fail "text colour $n shows as $(swatch_pixel "$n"), not $rgb"
  done
fi

# Graphics: the screenshot, scaled back, is the framebuffer the demo drew.
chart_shown() {
  shot "$1" && back "$1" "$2" &&
    lines=$(differing "$out/$1-back.png" "$out/frame.ppm" "$out/$1-diff.png") && [ "$lines" = 0 ]
}
compare_chart() {
  local name=$1 size=$2 lines
  until_ok chart_shown "$name" "$size"
  echo "$name: $lines pixels differ"
  [ "$lines" = "0" ] || fail "$name: $lines pixels differ from the framebuffer (see $out/$name-diff.png)"
}
press g && compare_chart chart640 640x350
press c && compare_chart chart320 320x200

# Resize to a wide window: the picture stays 4:3 between black bars, and is redrawn.
xdotool windowsize "$wid" 1200 600
wide_shown() {
  shot wide && [ "$(pixel "$out/wide.png" 150 300)" = "000000" ] && [ "$(pixel "$out/wide.png" 200 1)" = "AAAAAA" ] &&
    convert "$out/wide.png" -crop 800x600+200+0 +repage -filter point -resize '320x200!' "$out/wide-back.png" &&
    [ "$(differing "$out/wide-back.png" "$out/frame.ppm")" = 0 ]
}
if ! until_ok wide_shown; then
  [ "$(pixel "$out/wide.png" 150 300)" = "000000" ] || fail "no letterbox bar at the left"
  [ "$(pixel "$out/wide.png" 200 1)" = "AAAAAA" ] || fail "the top frame line is not at the picture's edge"
  fail "wide: $(differing "$out/wide-back.png" "$out/frame.ppm") pixels differ from the framebuffer"
fi

press t && shot text-again

# Closing the window ends the demo as Escape would: farewell, exit status 0.
"$x_close" "$wid" || fail "could not send the close"
await_end "the close"
[ "$status" -eq 0 ] || fail "closing the window: exit status $status"
grep -q '^keys: 27$' "$out/demo.out" || fail "closing the window gave no Escape"
grep -q '^farewell$' "$out/demo.out" || fail "no farewell after the close"

# A program that never leaves on Escape still ends, with status 0.
start_demo --stubborn
wait_ready 1
"$x_close" "$wid"
await_end "the close"
[ "$status" -eq 0 ] || fail "stubborn program after the close: exit status $status"

# An X error about a window already gone: SDL's wake-up message to its destroyed window
# is no reason to end (it ended the run from inside SDL_Quit, and then crashed); any
# other error still ends the run as Xlib ends it, without a crash.
timeout 20 "$x_error_probe" send >"$out/probe.out" 2>"$out/probe.err"
status=$?
[ "$status" -eq 0 ] || fail "a message to a gone window: exit status $status ($(head -1 "$out/probe.err"))"
[ "$(tr '\n' ' ' <"$out/probe.out")" = "survived farewell " ] || fail "a message to a gone window: said '$(cat "$out/probe.out")'"
for mode in map quit; do
  timeout 20 "$x_error_probe" $mode >"$out/probe.out" 2>"$out/probe.err"
  status=$?
  [ "$status" -eq 1 ] || fail "another X error ($mode): exit status $status, not 1"
  grep -q BadWindow "$out/probe.err" || fail "another X error ($mode): no X error message"
  ! grep -q survived "$out/probe.out" || fail "another X error ($mode) was ignored"
done

# No display: one line that says why, exit status 1, no invisible window.
while IFS='|' read -r env_case why; do
  env -u DISPLAY $env_case "$demo" >"$out/nodisplay.out" 2>"$out/nodisplay.err" </dev/null
  status=$?
  [ "$status" -eq 1 ] || fail "$env_case: exit status $status"
  said=$(cat "$out/nodisplay.err")
  [ "$said" = "window_demo: no display ($why)" ] || fail "$env_case: said '$said'"
done <<'CASES'
DISPLAY=|DISPLAY and WAYLAND_DISPLAY are not set
DISPLAY=:999|DISPLAY=:999 cannot be opened
SDL_VIDEODRIVER=offscreen|SDL's "offscreen" video driver shows no window
CASES

[ "$failures" -eq 0 ] && echo "window under Xvfb: ok (screenshots in $out)"
exit $((failures > 0))
