#!/usr/bin/env bash
# The terminal's title in a real terminal (tmux keeps it as the pane title): the user's
# own title first, then the real name of the highlighted entry (an alias's long name, a
# name with control bytes shown escaped), the charted file, and the user's title back
# after Escape, Ctrl-C, SIGTERM and Ctrl-Z.
#   terminal_title_test.sh VORLIND SAMPLES_DIR OUT_DIR
set -u
vorlind=$1 samples=$2 out=$3
rm -rf "$out" && mkdir -p "$out/q"
# shellcheck source=../platform/terminal/tmux_lib.sh
. "$(dirname "$0")/../platform/terminal/tmux_lib.sh"

# \.., ACME.TXT, then the two long names under their aliases, in the picker's order.
q=$out/q
cp "$samples/ACME.TXT" "$q/"
cp "$samples/ACME.TXT" "$q/acme-weekly-2023.txt"
cp "$samples/ACME.TXT" "$q/bad"$'\e'"]2;pwned"$'\a'".txt"
run="cd '$q' && PATH='$(dirname "$vorlind")':\$PATH LC_ALL=C.UTF-8 VORLIND_DISPLAY=terminal $vorlind"

title() { pane pane_title; }
titled() { [ "$(title)" = "$1" ]; }
# wait_title TEXT: the pane's title is TEXT within the deadline.
wait_title() {
  until_ok titled "$1" && return 0
  fail "title is '$(title)', not '$1'"
  return 1
}
# A shell whose title is the user's own, then vorlind at its picker.
start() {
  in_shell "$1" "printf '\\033]2;my shell\\007'" '\$' || return 1
  wait_title "my shell" || return 1
  T send-keys -t s "$run" Enter
  wait_for 'Select a File'
}

start highlight || exit 1
wait_title "Vorlind - $(basename "$out") - $(dirname "$out")" && ok "\\.. names the folder it opens"
T send-keys -t s Right
wait_title "Vorlind - ACME.TXT - $q" && ok "ACME.TXT"
T send-keys -t s Right
wait_title "Vorlind - acme-weekly-2023.txt - $q" && ok "an alias shows its real name"
T send-keys -t s Right
wait_title 'Vorlind - bad\x1b]2;pwned\x07.txt - '"$q" && ok "control bytes shown escaped"
T send-keys -t s Left Left Enter
wait_for '[▌▐█▀▄]' && wait_title "Vorlind - ACME.TXT - $q" && ok "the charted file"
T send-keys -t s Space Space
wait_for 'Select a File'
T send-keys -t s Escape
wait_for "That's All Folks" && wait_title "my shell" && ok "Escape gives the user's title back"

start ctrl-c || exit 1
T send-keys -t s Right
wait_title "Vorlind - ACME.TXT - $q"
T send-keys -t s C-c
wait_title "my shell" && ok "Ctrl-C gives the user's title back"

start sigterm || exit 1
T send-keys -t s Right Enter
wait_title "Vorlind - ACME.TXT - $q"
kill -TERM "$(child_pid)"
wait_title "my shell" && ok "SIGTERM during a chart gives the user's title back"

start ctrl-z || exit 1
T send-keys -t s Right
wait_title "Vorlind - ACME.TXT - $q"
T send-keys -t s C-z
wait_for 'Stopped' && wait_title "my shell" && ok "Ctrl-Z gives the user's title back"
T send-keys -t s fg Enter
wait_title "Vorlind - ACME.TXT - $q" && ok "fg names the file again"
T send-keys -t s Escape
wait_for "That's All Folks" && wait_title "my shell"

[ "$failures" -eq 0 ] && echo "terminal title: ok"
exit $((failures > 0))
