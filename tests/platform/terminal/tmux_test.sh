#!/usr/bin/env bash
# The terminal front end in a real terminal (tmux on a private socket), through the
# stand-in program term_demo: glyphs, colours, keys in their escape-sequence variants,
# the 24-row view, the too-small notice, resize, graphics round trips, monochrome,
# 8 colours, a non-UTF-8 locale, every signal, Ctrl-Z and fg, the ways out.
#   tmux_test.sh TERM_DEMO OUT_DIR
set -u
demo=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
# shellcheck source=tmux_lib.sh
. "$(dirname "$0")/tmux_lib.sh"

# Sends keys (tmux names, one key each) and waits until the demo has read them all
# and waits again.
waits=0
press() {
  T send-keys -t s "$@"
  waits=$((waits + $#))
  wait_for "wait $waits( |$)"
}
keys_line() { screen | sed -n 's/.*keys: *\([0-9A-F ]*[0-9A-F]\).*/\1/p' | head -1; }
expect_keys() {
  local got
  got=$(keys_line)
  [ "$got" = "$1" ] && ok "keys $1" || fail "keys: got \"$got\", want \"$1\""
}

# start NAME COLSxROWS [VAR=value ...]: the demo in a fresh pane that outlives it.
start() {
  begin "$1"
  local size=$2
  shift 2
  session "$size" "env LC_ALL=C.UTF-8 VORLIND_DISPLAY=terminal $* $demo; echo EXIT=\$?; $hold"
  waits=1
  wait_for "wait 1( |$)" || return 1
}

# ---- text: every CP437 byte a glyph, PC colour order --------------------------------
start glyphs 80x25
shot text
screen | grep -qF '║  ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼ ║' || fail "control glyphs 01-0F"
screen | grep -qF '║░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐ ║' || fail "box drawing B0-BF"
screen | grep -qF '║≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ ' || fail "F0-FF"
screen | grep -qF '←[2J•¢♪◙!' || fail "ESC, BEL, CSI, CR, LF bytes must show as glyphs"
# Backgrounds 0..7 of " Ab " are blue green cyan red magenta brown grey in PC order.
line=$(colours | sed -n 6p)
order=$(printf '%s' "$line" | grep -oE $'\e\\[4[0-7]m Ab' | grep -oE '4[0-7]' | tr '\n' ' ')
[ "$order" = "44 42 46 41 45 43 47 " ] || fail "background order: $order"
colours | sed -n 8p | grep -qE $'\e\\[5m(\e\\[[0-9;]*m)*BLINK' || fail "blink"
# Foregrounds 0..15: the SGR codes in force at the first block of each colour.
fg_codes() {
  colours | sed -n 4p | grep -oE $'(\e\\[[0-9;]*m)+█' | sed 's/█$//' | tr -d '\033[' | sed 's/m$//; s/m/;/g' | tr '\n' ' '
}
[ "$(fg_codes)" = "30 34 32 36 31 35 33 37 90 94 92 96 91 95 93 97 " ] || fail "foregrounds in PC order: $(fg_codes)"
ok_if_clean "glyphs and colours"
press b
[ "$(pane cursor_flag)" = 1 ] || fail "cursor shown on request"
press h
[ "$(pane cursor_flag)" = 0 ] || fail "cursor hidden on request"

# ---- keys: curses codes, raw variants, swallowed sequences, lone Escape --------------
press z
press F1 BTab Home End PPage NPage Up Down Left Right Tab Enter BSpace x
expect_keys "00 3B 00 0F 00 47 00 4F 00 49 00 51 00 48 00 50 00 4B 00 4D 09 0D 08 78"
press z
# Forms that terminfo entries miss: CSI A, SS3 A, CSI H/F, SS3 H/F, CSI 1~/4~, 7~/8~, CSI Z, SS3 P, CSI 11~, linux F1.
hex() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' ' '; }
raw() {
  for seq in "$@"; do
    # shellcheck disable=SC2046
    T send-keys -t s -H $(hex "$seq")
    waits=$((waits + 1))
    wait_for "wait $waits( |$)"
  done
}
raw $'\e[A' $'\eOA' $'\e[H' $'\e[F' $'\eOH' $'\eOF' $'\e[1~'
expect_keys "00 48 00 48 00 47 00 4F 00 47 00 4F 00 47"
press z
raw $'\e[4~' $'\e[7~' $'\e[8~' $'\e[Z' $'\eOP' $'\e[11~' $'\e[[A'
expect_keys "00 4F 00 47 00 4F 00 0F 00 3B 00 3B 00 3B"
press z
# Swallowed whole, never an Escape (which would end the demo): modifiers, F12, Alt-x,
# focus, mouse, paste framing, a late terminal reply.
for seq in $'\e[1;5A' $'\e[15;2~' $'\e[24~' $'\ex' $'\e[I' $'\e[<0;12;5M' $'\e[200~' $'\e[?62;c' $'\e_Gi=31;OK\e\\'; do
  # shellcheck disable=SC2046
  T send-keys -t s -H $(hex "$seq")
  sleep 0.1
done
press a
expect_keys "61"
# A lone Escape ends the demo: farewell on the normal screen, exit status 0.
T send-keys -t s Escape
expect_end 0
screen | head -3 | tr '\n' '|' | grep -qF "Vorlind|That's All Folks|EXIT=0|" || fail "farewell text: $(screen | head -3)"
shot end

# ---- 80 x 24: the window that has the keyboard stays whole ---------------------------
start rows24 80x24
shot picker
[ "$(screen | head -1 | cut -c1-5)" != "  TOP" ] || fail "top row shown although the bottom window has the keyboard"
screen | sed -n 19p | grep -qF 'BOTTOM WINDOW' || fail "bottom window's frame not on row 19"
screen | sed -n 24p | grep -qE '^╚═+╝$' || fail "bottom frame not on the last row"
ok_if_clean "rows 2 to 25 shown"
# Too small: a notice until it grows; larger: centred, nothing of the notice left.
T resize-window -t s -x 60 -y 20
wait_for 'Terminal is 60x20; please enlarge it to at least 80x24' && ok "notice at 60x20"
shot small
T resize-window -t s -x 100 -y 30
wait_for '^ {10}╔══ BOTTOM WINDOW' && ok "centred at 100x30"
screen | grep -q 'enlarge' && fail "the notice stayed on the screen"
screen | sed -n 3p | grep -qF '            TOP ROW' || fail "top row not at line 3, column 13"
shot large
press a
expect_keys "61"

# ---- graphics round trip, resize while a chart is shown -------------------------------
start graphics 80x25
colours | grep -v 'wait\|keys' >"$out/graphics-before.ansi"
T send-keys -t s g
# The first chart may be drawn twice (the terminal is asked what it can show): the
# whole picture is waited for, not its first glyph.
art_drawn() { blocks=$(screen | grep -o '[▀▄▌▐▆▂█▘▝▖▗─]' | wc -l); [ "$blocks" -gt 200 ]; }
until_ok art_drawn && shot chart
[ "$blocks" -gt 200 ] && ok "symbol art ($blocks block glyphs)" || fail "no chart drawn ($blocks block glyphs)"
screen | grep -qE 'TOP ROW|BOTTOM' && fail "text left under the chart"
T resize-window -t s -x 120 -y 40
art_rows_over_30() { [ "$(screen | grep -c '[▌▐█▀▄▆▂]')" -gt 30 ]; }
until_ok art_rows_over_30
art_rows=$(screen | grep -c '[▌▐█▀▄▆▂]')
[ "$art_rows" -gt 30 ] && ok "chart redrawn at 120x40 ($art_rows rows)" || fail "chart not redrawn on resize ($art_rows rows)"
shot chart-120x40
T resize-window -t s -x 80 -y 25
wait_still
press x
colours | grep -v 'wait\|keys' >"$out/graphics-after.ansi"
cmp -s "$out/graphics-before.ansi" "$out/graphics-after.ansi" && ok "text screen identical after the chart" ||
  fail "text screen differs after a graphics round trip (see $out/graphics-*.ansi)"
expect_keys "67 78"
# A signal while a chart is shown.
T send-keys -t s c
wait_for '▌'
kill -TERM "$(child_pid)"
expect_end 143

# ---- signals, Ctrl-Z and fg, fatal path ----------------------------------------------
for sig in INT TERM HUP QUIT; do
  start "signal-$sig" 80x25
  kill "-$sig" "$(child_pid)"
  expect_end $((128 + $(kill -l "$sig")))
done
start fatal 80x25
T send-keys -t s f
expect_end 1
screen | head -1 | grep -qF 'C:\DEMO\FATAL.TXT: the demo took its fatal path' || fail "fatal message lost: $(screen | head -1)"

# Ctrl-C and Ctrl-Z go to the whole foreground job: an interactive shell with job
# control runs the demo, as a user's shell does.
in_shell ctrl-c "VORLIND_DISPLAY=terminal $demo" "wait 1( |$)"
expect_ctrl_c_end

in_shell ctrl-z "VORLIND_DISPLAY=terminal $demo" "wait 1( |$)"
waits=1
press a
T send-keys -t s C-z
wait_for 'Stopped' && [ "$(pane alternate_on)" = 0 ] && ok "stopped on the normal screen" || fail "Ctrl-Z"
shot stopped
T send-keys -t s 'fg' Enter
wait_for 'BOTTOM WINDOW' && ok "screen drawn again after fg"
press b
expect_keys "61 62"
T send-keys -t s Escape
wait_for "That's All Folks"
ask_status
expect_end 0

# ---- monochrome, 8 colours, non-UTF-8 locale ------------------------------------------
start mono 80x25 NO_COLOR=1
shot mono
colours | grep -qE $'\e\\[(3[0-7]|4[0-7]|9[0-7])m' && fail "colour sent although NO_COLOR is set"
colours | grep -qE $'\e\\[7m(\e\\[[0-9;]*m)*reverse' || fail "light background as reverse video"
colours | grep -qE $'\e\\[4m(\e\\[[0-9;]*m)*underline' || fail "foreground 1 as underline"
colours | grep -qE $'\e\\[1m(\e\\[[0-9;]*m)*bright' || fail "bright as bold"
ok_if_clean "monochrome view"

# A terminal without colours gives the same monochrome view.
start colourless 80x25 TERM=vt100
shot vt100
colours | grep -qE $'\e\\[(3[0-7]|4[0-7]|9[0-7])m' && fail "colour sent to a terminal without colours"
colours | grep -qE $'\e\\[7m(\e\\[[0-9;]*m)*reverse' || fail "light background as reverse video"
ok_if_clean "monochrome view without colours"

start eight 80x25 TERM=screen
shot eight
colours | grep -qE $'\e\\[(9[0-7]|38;5)' && fail "bright colours sent to an 8-colour terminal"
# Bold comes on once before the bright half and stays.
[ "$(fg_codes)" = "30 34 32 36 31 35 33 37 1;30 34 32 36 31 35 33 37 " ] || fail "8-colour foregrounds: $(fg_codes)"
line=$(colours | sed -n 6p)
order=$(printf '%s' "$line" | grep -oE $'\e\\[4[0-7]m Ab' | grep -oE '4[0-7]' | tr '\n' ' ')
[ "$order" = "44 42 46 41 45 43 47 " ] || fail "8-colour background order: $order"
ok_if_clean "8 colours, bright as bold"

start ascii 80x25 LC_ALL=C
shot ascii
screen | LC_ALL=C grep -qP '[\x00-\x08\x0b-\x1f\x7f]' && fail "control character on screen"
colours | sed -n 2p | grep -qF $'\x0elqqqq' || fail "frame not in the terminal's line-drawing set"
screen | grep -qF 'C u e a a a a c e e e i i i A A' || fail "accented letters as base letters"
ok_if_clean "legible without UTF-8"

# ---- TERM unset or unknown ---------------------------------------------------------------
for term in "" nonexistent-terminal; do
  begin "TERM=${term:-unset}"
  if [ -z "$term" ]; then setting="-u TERM"; else setting="TERM=$term"; fi
  session 80x25 "env $setting VORLIND_DISPLAY=terminal $demo 2>&1; echo EXIT=\$?; $hold"
  wait_for '^EXIT=1$' && [ "$(screen | grep -c .)" = 2 ] && ok "$(screen | head -1)" ||
    fail "want one line and exit 1: $(screen | head -3)"
done

echo "$failures failure(s); screens in $out"
[ "$failures" = 0 ]
