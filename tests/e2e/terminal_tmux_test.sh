#!/usr/bin/env bash
# The real vorlind in a real terminal (tmux on a private socket), driven with keys:
# splash and picker, into a sub-folder and back by "..", F1 and the drive window, a
# sample, the price chart (symbol art), a key, the flow chart, a key, the picker
# again, Escape, the farewell on the normal screen; the same at 80 x 24; resize and
# the too-small notice; each signal from the picker and from a chart; Ctrl-Z and fg.
#   terminal_tmux_test.sh VORLIND SAMPLES_DIR OUT_DIR
set -u
vorlind=$1 samples=$2 out=$3
rm -rf "$out" && mkdir -p "$out/q"
# shellcheck source=../platform/terminal/tmux_lib.sh
. "$(dirname "$0")/../platform/terminal/tmux_lib.sh"

# A small tree of our own, so the picker's listing is known: \.., \1990s, ACME.TXT.
cp -r "$samples/1990s" "$samples/ACME.TXT" "$out/q/"
run="cd '$out/q' && PATH='$(dirname "$vorlind")':\$PATH LC_ALL=C.UTF-8 VORLIND_DISPLAY=terminal"

# start NAME COLSxROWS: vorlind in a fresh pane that outlives it, at the picker.
start() {
  begin "$1"
  session "$2" "$run $vorlind; echo EXIT=\$?; $hold"
  wait_for 'Select a File' || return 1
}
picker_title() { screen | grep -F 'Select a File' | head -1; }
art_rows() { screen | grep -c '[▌▐█▀▄▆▂▖▗▘▝]'; }
# The chart is up once the screen is mostly symbol art and the picker is gone.
chart_up() { [ "$(art_rows)" -gt 15 ] && ! screen | grep -q 'Select a File'; }
wait_chart() {
  until_ok chart_up && return 0
  fail "no chart"
  shot no-chart
  return 1
}

# ---- a whole run ----------------------------------------------------------------------
whole_run() {
  start "$1" "$2" || return
  shot picker
  screen | grep -qF '╒' || fail "no splash or picker frame"
  screen | grep -qE '^│-> \\\.\. +\\1990s +ACME\.TXT' || fail "listing: $(screen | grep -F -- '->')"
  T send-keys -t s Right Enter
  wait_for 'q\\1990s\\\*\.\* : Select a File' && ok "into \\1990s"
  shot sub-folder
  T send-keys -t s Enter
  wait_for 'q\\\*\.\* : Select a File' && ok "back by .."
  T send-keys -t s F1
  wait_for 'DRIVE' && ok "F1: the drive window"
  shot drives
  T send-keys -t s Escape
  wait_for 'Select a File'
  T send-keys -t s Right Right Enter
  wait_chart && ok "price chart ($(art_rows) rows of symbol art)"
  shot price
  T send-keys -t s Space
  wait_still "$out/$case_name-price.txt"
  shot flow
  cmp -s "$out/$case_name-price.txt" "$out/$case_name-flow.txt" && fail "the flow chart changed nothing"
  T send-keys -t s Space
  wait_for 'Select a File' && ok "back in the picker"
  screen | grep -qE '[▌▐▀▄▆▂]' && fail "chart left over in the picker"
  T send-keys -t s Escape
  expect_end 0
  # Charts were symbols here: one line after the farewell names the better ways.
  screen | head -4 | tr '\n' '|' |
    grep -qF "Vorlind|That's All Folks|Charts shown as symbols. Sharper: VORLIND_DISPLAY=window or kitty/sixel images.|EXIT=0|" ||
    fail "farewell text: $(screen | head -4 | tr '\n' '|')"
  shot end
  ok_if_clean "whole run at $2"
}
whole_run run-80x25 80x25
# On 80 x 24 the picker has the keyboard and stays whole: rows 2 to 25.
whole_run run-80x24 80x24
sed -n 24p "$out/run-80x24-picker.txt" | grep -q '^╘═.*< F1 > Change Disks' || fail "80x24: picker frame not on the last row"
grep -qF 'Select a File' "$out/run-80x24-picker.txt" || fail "80x24: picker title hidden"

# ---- larger than the PC: nothing of a chart left around the picker ----------------------
start centred-return 120x40 || true
T send-keys -t s Right Right Enter
wait_chart
T send-keys -t s Space Space
wait_for 'Select a File'
wait_still
left=$(screen | head -7 | grep -c '[^ ]')
[ "$left" = 0 ] && ok "the rows above the picker are blank again" || {
  fail "$left rows above the picker keep the chart: $(screen | head -7 | grep '[^ ]' | head -2 | tr -s ' ')"
  shot left-over
}
T send-keys -t s Escape
expect_end 0

# ---- a terminal without an alternate screen: the farewell on a clean screen ----------
begin vt100
session 80x25 "$run TERM=vt100 $vorlind; echo EXIT=\$?; $hold"
wait_for 'Select a File' && T send-keys -t s Escape
expect_end 0
screen | head -3 | tr '\n' '|' | grep -qF "Vorlind|That's All Folks|EXIT=0|" ||
  fail "farewell not on a clean screen: $(screen | grep -v '^$' | tail -3 | tr '\n' '|')"

# ---- resize and the too-small notice ----------------------------------------------------
start resize 80x25
T resize-window -t s -x 70 -y 20
wait_for 'Terminal is 70x20; please enlarge it to at least 80x24' && ok "notice at 70x20"
T send-keys -t s Right  # keys still work while the notice shows
T resize-window -t s -x 120 -y 40
wait_for '^ {20}╒.*Select a File' && ok "picker centred at 120x40"
screen | grep -q enlarge && fail "notice left on the screen"
shot centred
T send-keys -t s Right Enter
wait_chart && ok "chart after the notice"
[ "$(art_rows)" -gt 30 ] || fail "chart does not fill 120x40 ($(art_rows) rows)"
T resize-window -t s -x 80 -y 25
fits_80x25() { [ "$(art_rows)" -le 24 ]; }
until_ok fits_80x25 && ok "chart drawn again at 80x25" || fail "chart not redrawn at 80x25"
shot chart-80x25
T send-keys -t s Escape Escape
wait_for 'Select a File'
T send-keys -t s Escape
expect_end 0

# ---- signals from the picker and from a chart, Ctrl-C, Ctrl-Z --------------------------
for sig in INT TERM HUP; do
  for where in picker chart; do
    start "$sig-$where" 80x25 || continue
    if [ $where = chart ]; then
      T send-keys -t s Right Right Enter
      wait_chart
    fi
    kill "-$sig" "$(child_pid)"
    expect_end $((128 + $(kill -l "$sig")))
  done
done

in_shell ctrl-c "$run $vorlind" 'Select a File'
expect_ctrl_c_end

in_shell ctrl-z "$run $vorlind" 'Select a File'
T send-keys -t s Right Right Enter
wait_chart
T send-keys -t s C-z
wait_for 'Stopped' && [ "$(pane alternate_on)" = 0 ] && ok "stopped from a chart, normal screen"
T send-keys -t s fg Enter
wait_chart && ok "chart drawn again after fg"
T send-keys -t s Space Space
wait_for 'Select a File'
T send-keys -t s C-z
wait_for 'Stopped'
T send-keys -t s fg Enter
wait_for 'Select a File' && ok "picker drawn again after fg"
T send-keys -t s Escape
wait_for "That's All Folks"
ask_status
expect_end 0

echo "$failures failure(s); screens in $out"
[ "$failures" = 0 ]
