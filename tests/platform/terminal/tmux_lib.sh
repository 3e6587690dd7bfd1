# Shared by the terminal tests in tmux (sourced): a private tmux server per case, the
# screen read back as text and with its SGR codes, waits, and the checks of an end.
# The sourcing script sets `out` (a folder for screens) first.
command -v tmux >/dev/null || { echo "tmux missing: skipped"; exit 77; }

# Seconds a wait allows: generous, since other test runs may load the machine; a wait
# still fails at once when the program or its terminal is gone.
deadline=${VORLIND_TEST_DEADLINE:-60}
# A pane's last command after the program: keeps its screen readable until this script
# ends, however it ends, and then goes too.
hold="while kill -0 $$ 2>/dev/null; do sleep 0.5; done"

# A server of our own per case: a fresh one never races the end of the last.
cases=0
sock=vorlind-term-$$-0
T() { tmux -L "$sock" -f /dev/null "$@"; }
new_server() {
  T kill-server 2>/dev/null
  cases=$((cases + 1))
  sock=vorlind-term-$$-$cases
}
trap 'T kill-server 2>/dev/null' EXIT

failures=0
base=0
case_name=
# begin NAME: a new case; ok_if_clean reports it ok when it had no failure.
begin() {
  case_name=$1
  base=$failures
}
fail() { echo "FAIL [$case_name]: $*"; failures=$((failures + 1)); }
ok() { echo "ok   [$case_name] $*"; }
ok_if_clean() { [ "$failures" = "$base" ] && ok "$@"; }

# session COLSxROWS COMMAND: a detached session of that size, no status line.
session() {
  new_server
  T new-session -d -x "${1%x*}" -y "${1#*x}" -s s "$2"
  T set -g status off
}
# An interactive shell with job control, as a user's: Ctrl-C and Ctrl-Z go to the
# foreground job only.
shell_session() {
  session "$1" "env PS1='$ ' LC_ALL=C.UTF-8 bash --norc --noprofile -i"
  wait_for '^\$( |$)'
}

# in_shell NAME COMMAND READY: a case whose COMMAND is typed into such a shell; waits
# until the screen shows READY.
in_shell() {
  begin "$1"
  shell_session 80x25
  T send-keys -t s "$2" Enter
  wait_for "$3"
}

screen() { T capture-pane -t s -p; }
colours() { T capture-pane -t s -p -e; }
shot() { screen >"$out/$case_name-$1.txt"; colours >"$out/$case_name-$1.ansi"; }
pane() { T display -p -t s "#{$1}"; }
# The process the pane's shell started.
child_pid() { pgrep -P "$(pane pane_pid)" | head -1; }

# Polls the screen until it matches (grep -E). Fails at once when the terminal is gone or
# the program has ended (its pane shows EXIT=) without showing it, else after the deadline.
wait_for() {
  local end=$((SECONDS + deadline)) now
  while :; do
    if ! now=$(screen 2>&1); then
      fail "the terminal is gone while waiting for /$1/: $now"
      return 1
    fi
    grep -qE -- "$1" <<<"$now" && return 0
    if grep -qE '^EXIT=[0-9]+$' <<<"$now"; then
      fail "the program ended ($(grep -E '^EXIT=' <<<"$now" | head -1)) without showing /$1/"
      shot ended
      return 1
    fi
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.05
  done
  fail "never showed /$1/ within $deadline s"
  shot timeout
  return 1
}
# until_ok COMMAND...: runs it until it succeeds (0) or the deadline passes (1).
until_ok() {
  local end=$((SECONDS + deadline))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}
# Polls the screen until it holds still for a moment and differs from file BEFORE (if
# given); the screen then shows what a key wait presented.
wait_still() {
  local end=$((SECONDS + deadline)) last= now
  while [ "$SECONDS" -lt "$end" ]; do
    now=$(screen 2>&1) || { fail "the terminal is gone: $now"; return 1; }
    if [ "$now" = "$last" ] && { [ -z "${1:-}" ] || [ "$now" != "$(cat "$1")" ]; }; then return 0; fi
    last=$now
    sleep 0.25
  done
  fail "the screen never settled within $deadline s"
  return 1
}

# Keys typed while the program still restores the terminal may be flushed with its
# input, so the shell is asked for the status only once the program has gone.
program_gone() { [ -z "$(child_pid)" ]; }
ask_status() {
  until_ok program_gone || fail "the program still runs $deadline s after its end began"
  T send-keys -t s 'echo EXIT=$?' Enter
}
# Ctrl-C to the shell's foreground job ends the program by SIGINT: status 130.
expect_ctrl_c_end() {
  T send-keys -t s C-c
  ask_status
  expect_end 130
}

# expect_end STATUS: the pane shows EXIT=STATUS on the normal screen, cursor visible.
expect_end() {
  wait_for "^EXIT=$1$" || return
  [ "$(pane alternate_on)" = 0 ] || fail "still on the alternate screen"
  [ "$(pane cursor_flag)" = 1 ] || fail "cursor left hidden"
  ok "exit $1, normal screen, cursor visible"
}
