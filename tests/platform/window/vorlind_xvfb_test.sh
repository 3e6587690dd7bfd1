#!/usr/bin/env bash
# The real program in its window under Xvfb: from the picker to both charts and back
# to the farewell, keys typed with xdotool. Each chart's screenshot, scaled back, must
# be the picture vorlind-chart draws from the same file; the window closed during a
# chart walks out to the farewell; no display is one line and exit status 1.
#   vorlind_xvfb_test.sh VORLIND VORLIND_CHART X_CLOSE SAMPLES OUT_DIR
set -u
vorlind=$1 chart=$2 x_close=$3 samples=$4 out=$5
rm -rf "$out" && mkdir -p "$out"
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb
unset VORLIND_DISPLAY VORLIND_ADAPTER

# One quote file alone, so that End in the picker chooses it; in a short folder,
# since the picker's DOS path holds 79 characters.
quotes=$(mktemp -d /tmp/vorlind-xvfb.XXXXXX)
trap 'stop_xvfb; rm -rf "$quotes"' EXIT
cp "$samples/ACME.TXT" "$quotes/"
cd "$quotes" || exit 1
export PATH="$(dirname "$vorlind"):$PATH"  # the driver and font files
farewell=$'Vorlind\nThat\'s All Folks'

# Screenshots until two in a row are the same: the program waits for a key.
# A window still black has not been drawn yet (a slow start: an emulated build).
held_still() {
  sleep 0.2
  mv "$out/$1.png" "$out/$1-before.png"
  shot "$1" && [ "$(differing "$out/$1.png" "$out/$1-before.png")" = 0 ] &&
    [ "$(convert "$out/$1.png" -format '%[max]' info:)" != 0 ]
}
settle() {
  shot "$1"
  until_ok held_still "$1"
  rm -f "$out/$1-before.png"
  back "$1" "$2"
}
# Screenshots until one, scaled back, is the picture REF; says how far it is off.
await_picture() {
  local name=$1 size=$2 ref=$3 off=unknown
  picture_shown() {
    shot "$name" && back "$name" "$size" && off=$(differing "$out/$name-back.png" "$ref" "$out/$name-diff.png") &&
      [ "$off" = 0 ]
  }
  until_ok picture_shown
  echo "$name: $off pixels differ from $(basename "$ref")"
  [ "$off" = 0 ] || fail "$name: the window does not show $(basename "$ref") (see $out/$name-diff.png)"
}
start() {
  "$vorlind" >"$out/$1.out" 2>"$out/$1.err" </dev/null &
  app_pid=$!
  find_window vorlind
}
wait_title() {
  titled() { [ "$(title)" = "$1" ]; }
  until_ok titled "$1" || fail "the window is titled '$(title)', not '$1'"
}
finish() {
  await_end "$1"
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
  [ "$(cat "$out/$1.out")" = "$farewell" ] || fail "$1: printed '$(cat "$out/$1.out")', not the farewell"
  [ ! -s "$out/$1.err" ] || fail "$1: said '$(cat "$out/$1.err")'"
}

"$chart" -o "$out/ref-price.png" --flow "$out/ref-flow.png" ACME.TXT || fail "vorlind-chart failed"
"$chart" --adapter cga -o "$out/ref-price-cga.png" ACME.TXT || fail "vorlind-chart --adapter cga failed"

# No terminal and no VORLIND_DISPLAY: the window, named for the program.
start vga || exit 1
# Named for what is highlighted: "\.." the folder it opens, then the real file. The title
# comes with the picker: a slow start (an emulated build) is not caught still and black.
wait_title "Vorlind - $(basename "$(dirname "$quotes")") - $(dirname "$(dirname "$quotes")")"
picker_cases=("316 63 0000AA splash window, light grey on blue"
  "8 322 AAAAAA picker highlight, blue on light grey" "316 160 000000 the screen between")
# A screen still being drawn can hold still for a moment on a loaded machine: the picker
# is taken once it also shows its colours where they belong (reported if it never does).
picker_colours() {
  local case x y rgb what
  for case in "${picker_cases[@]}"; do
    read -r x y rgb what <<<"$case"
    [ "$(pixel "$out/picker-back.png" "$x" "$y")" = "$rgb" ] || return 1
  done
}
picker_drawn() { held_still picker && back picker 640x350 && picker_colours; }
shot picker
until_ok picker_drawn
rm -f "$out/picker-before.png"
for case in "${picker_cases[@]}"; do
  read -r x y rgb what <<<"$case"
  [ "$(pixel "$out/picker-back.png" "$x" "$y")" = "$rgb" ] || fail "$what: $(pixel "$out/picker-back.png" "$x" "$y"), not $rgb"
done
focus; xdotool key End
wait_title "Vorlind - ACME.TXT - $quotes"
focus; xdotool key Return
await_picture price 640x350 "$out/ref-price.png"
wait_title "Vorlind - ACME.TXT - $quotes"
focus; xdotool key space
await_picture flow 640x350 "$out/ref-flow.png"
focus; xdotool key space
# Until the flow chart has gone: a settled screen may still be the chart.
await_picture picker-again 640x350 "$out/picker-back.png"
focus; xdotool key Escape
finish vga

# Closed during a chart: the program walks out through its key waits.
VORLIND_DISPLAY=window VORLIND_ADAPTER=cga start cga || exit 1
settle cga-picker 640x350
focus; xdotool key End Return
await_picture price-cga 320x200 "$out/ref-price-cga.png"
"$x_close" "$wid" || fail "could not send the close"
finish cga

# No display: one line, exit status 1.
while IFS='|' read -r env_case said; do
  env -u DISPLAY $env_case "$vorlind" >"$out/none.out" 2>"$out/none.err" </dev/null
  status=$?
  [ "$status" -eq 1 ] || fail "$env_case: exit status $status"
  [ "$(cat "$out/none.err")" = "vorlind: $said" ] || fail "$env_case: said '$(cat "$out/none.err")'"
done <<'CASES'
VORLIND_DISPLAY=window|no display (DISPLAY and WAYLAND_DISPLAY are not set)
VORLIND_DISPLAY=window DISPLAY=:999|no display (DISPLAY=:999 cannot be opened)
DISPLAY=:999|no display (DISPLAY=:999 cannot be opened)
|no terminal and no display (VORLIND_DISPLAY=headless reads keys from standard input)
CASES

[ "$failures" -eq 0 ] && echo "vorlind in its window under Xvfb: ok (screenshots in $out)"
exit $((failures > 0))
