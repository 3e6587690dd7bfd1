#!/usr/bin/env bash
# Faults of the surroundings, with the real vorlind in a real terminal (tmux): a chosen
# file deleted or made unreadable after the picker listed it, an unreadable folder, a
# folder of 20,000 entries, a FIFO, a socket and a symbolic-link loop where the picker
# lists, hostile quote files charted, a chart resized and made too small, the ending
# signals at the picker and at a chart (the terminal's modes back, no process left),
# and standard error sent to a file. Permission failures run the program as an
# unprivileged user, since CI runs as root.
#   faults_tmux_test.sh VORLIND FIXTURES_DIR SAMPLES_DIR OUT_DIR
set -u
vorlind=$1 fixtures=$2 samples=$3 out=$4
rm -rf "$out" && mkdir -p "$out"
# shellcheck source=../platform/terminal/tmux_lib.sh
. "$(dirname "$0")/../platform/terminal/tmux_lib.sh"
command -v setpriv >/dev/null || { echo "setpriv missing: skipped"; exit 77; }

# The folders the program lists live under /tmp, where an unprivileged user reaches them.
top=$(mktemp -d /tmp/vfaults.XXXXXX)
chmod 755 "$top"
trap 'T kill-server 2>/dev/null; chmod -R u+rwx "$top" 2>/dev/null; rm -rf "$top"' EXIT
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
[ "$(id -u)" = 0 ] || nobody=()

quote=$samples/ACME.TXT

# The program and its driver files where the unprivileged user reaches them: a clone may
# sit in a folder that only its owner may enter.
mkdir "$top/bin"
cp "$vorlind" "$(dirname "$vorlind")"/*.bgi "$(dirname "$vorlind")"/*.CHR "$top/bin/"
# An emulated cross build's program (scripts/emulated-programs.sh) has its body beside it.
[ ! -f "$vorlind.aarch64" ] || cp "$vorlind.aarch64" "$top/bin/"
chmod -R a+rX "$top/bin"
vorlind=$top/bin/$(basename "$vorlind")
# The program's own command line, or qemu-user's when it runs an emulated cross build.
running="^(/usr/bin/qemu-aarch64 -0 )?$vorlind( $vorlind\.aarch64)?\$"

# folder NAME: a fresh folder the program will be started in.
folder() {
  dir=$top/$1
  mkdir -p "$dir"
  chmod 755 "$dir"
}
# run_in DIR COLSxROWS [PREFIX...]: vorlind started in DIR, in a pane that outlives it.
run_in() {
  local d=$1 size=$2
  shift 2
  session "$size" "cd '$d' && $* env PATH='$(dirname "$vorlind")':/usr/bin:/bin LC_ALL=C.UTF-8 TERM=xterm-256color VORLIND_DISPLAY=terminal $vorlind $redirect; echo EXIT=\$?; stty -a >'$d/stty.after'; $hold"
  wait_for 'Select a File' || return 1
}
redirect=
listing() { screen | grep -E '^│.*(->|\\\.\.)' | head -1; }
# A chart is up once neither the splash nor the picker is, and the screen is not blank
# (a chart of few lines has few symbols: their count says nothing).
chart_up() {
  local now
  now=$(screen) && ! grep -qE 'Vorlind v2\.0|Select a File|please enlarge|^EXIT=' <<<"$now" &&
    [ "$(grep -c '[^ ]' <<<"$now")" -ge 3 ]
}
wait_chart() {
  until_ok chart_up && return 0
  fail "no chart"
  shot no-chart
  return 1
}
# A key after the price chart; one more when the flow chart followed it.
leave_chart() {
  T send-keys -t s x
  for _ in $(seq 20); do
    screen | grep -q 'Select a File' && return 0
    sleep 0.05
  done
  # Not back yet: the flow chart waits for its key (a second key at the picker is dropped).
  T send-keys -t s x
  wait_for 'Select a File'
}
# The pane's vorlind is gone and nothing it started is left.
none_left() {
  local pids
  pids=$(pgrep -f "$running" || true)
  for p in $pids; do
    [ "$(readlink "/proc/$p/cwd")" = "$dir" ] && fail "vorlind $p is still running"
  done
}
# The terminal as the program found it: echo and line mode back.
modes_back() {
  stty_written() { [ -s "$dir/stty.after" ]; }
  until_ok stty_written
  grep -qE '(^| )echo( |$)' "$dir/stty.after" && grep -qE '(^| )icanon( |$)' "$dir/stty.after" ||
    fail "echo or line mode not restored: $(tr '\n' ' ' <"$dir/stty.after" | head -c 200)"
}

# ---- a chosen file that is gone, or unreadable, when it is opened ---------------------
begin "file deleted after listing"
folder DELETED
cp "$quote" "$dir/ACME.TXT"
if run_in "$dir" 80x25 "${nobody[@]}"; then
  listing | grep -qF 'ACME.TXT' || fail "ACME.TXT not listed: $(listing)"
  rm "$dir/ACME.TXT"
  T send-keys -t s Right Enter
  wait_for 'ACME.TXT: No such file or directory' && wait_for '^ *│? *Press a key' && shot message
  screen | grep -qE 'C:\\tmp\\.*\\DELETED\\ACME\.TXT: No such file or directory' || fail "the path is not named: $(screen | grep -F ACME)"
  T send-keys -t s x
  expect_end 1
  screen | grep -qF 'ACME.TXT: No such file or directory' || fail "the message is not left on the normal screen"
  modes_back
fi

begin "file made unreadable after listing"
folder UNREAD
cp "$quote" "$dir/ACME.TXT"
if [ ${#nobody[@]} -eq 0 ] && [ "$(id -u)" = 0 ]; then
  fail "cannot drop privileges"
elif run_in "$dir" 80x25 "${nobody[@]}"; then
  chmod 000 "$dir/ACME.TXT"
  T send-keys -t s Right Enter
  wait_for 'ACME.TXT: Permission denied' && wait_for 'Press a key'
  T send-keys -t s Enter
  expect_end 1
fi

# ---- folders ----------------------------------------------------------------------------
begin "unreadable folder lists only .."
folder LOCKPAR
mkdir "$dir/LOCKED"
cp "$quote" "$dir/LOCKED/INSIDE.TXT"
chmod 311 "$dir/LOCKED"  # may be entered, not read
if run_in "$dir" 80x25 "${nobody[@]}"; then
  T send-keys -t s Right Enter
  wait_for 'LOCKED\\\*\.\* : Select a File' && shot inside
  [ "$(screen | grep -cE 'INSIDE|^│ *-> \\\.\. *│$')" = 1 ] || fail "lists more than ..: $(listing)"
  T send-keys -t s Enter
  wait_for 'LOCKPAR\\\*\.\* : Select a File' && ok "back out by .."
  T send-keys -t s Escape
  expect_end 0
fi

begin "folder deleted after listing"
folder GONEPAR
mkdir "$dir/SUB"
if run_in "$dir" 80x25; then
  rmdir "$dir/SUB"
  T send-keys -t s Right Enter
  wait_for 'SUB\\\*\.\*: No such file or directory' && wait_for 'Press a key'
  T send-keys -t s x
  expect_end 1
fi

begin "a folder of 20,000 entries"
folder BIG
python3 - "$dir/MANY" <<'EOF'
import os, sys
os.mkdir(sys.argv[1])
for i in range(20000):
    open(os.path.join(sys.argv[1], "F%05d.TXT" % i), "w").close()
EOF
cp "$quote" "$dir/MANY/ZZZZ.TXT"
if run_in "$dir" 80x25; then
  start=$(date +%s)
  T send-keys -t s Right Enter
  wait_for 'MANY\\\*\.\* : Select a File' && ok "listed in $(($(date +%s) - start)) s"
  listing | grep -qF 'F000' || fail "first entries: $(listing)"
  T send-keys -t s End
  wait_for 'ZZZZ\.TXT' && ok "End shows the last of 20,001"
  # Every other file is empty: only the last one charts.
  T send-keys -t s Enter
  wait_chart && ok "End chose the last entry"
  leave_chart
  T send-keys -t s Escape
  expect_end 0
fi

begin "FIFO, socket and link loop are never listed"
folder SPECIALS
cp "$quote" "$dir/ACME.TXT"
mkfifo "$dir/PIPE.TXT"
python3 -c "import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" "$dir/SOCK.TXT"
ln -s LOOP2.TXT "$dir/LOOP1.TXT"
ln -s LOOP1.TXT "$dir/LOOP2.TXT"
ln -s PIPE.TXT "$dir/TOPIPE.TXT"
ln -s "$dir" "$dir/SELF"
if run_in "$dir" 80x25; then
  names=$(listing | tr -s ' │' ' ')
  [ "$names" = " -> \\.. \\SELF ACME.TXT " ] || fail "listed: '$names'"
  T send-keys -t s Right Enter
  wait_for 'SELF\\\*\.\* : Select a File' && ok "a link to its own folder is a folder"
  T send-keys -t s Right Right Enter
  wait_chart && ok "charts beside them"
  leave_chart
  T send-keys -t s Escape
  expect_end 0
fi

# ---- hostile quote files, charted -------------------------------------------------------
begin "hostile files in the program"
folder HOSTILE
for f in exponents.txt zero-and-missing-denominators.txt binary-with-a-week.bin nul-bytes.txt; do
  cp "$fixtures/$f" "$dir/"
done
python3 -c "import sys; open(sys.argv[1], 'wb').write(b'12/5/88 1 2 3 4 ' * (1 << 16) + b'\n')" "$dir/dates.txt"
# Long names get aliases: the five files are the five items after "..".
if run_in "$dir" 80x25; then
  for k in 1 2 3 4 5; do
    keys=()
    for _ in $(seq "$k"); do keys+=(Down); done  # the next item, down its column
    T send-keys -t s "${keys[@]}" Enter
    wait_chart || break
    leave_chart || break
  done
  ok "five hostile files charted and back"
  T send-keys -t s Escape
  expect_end 0
fi

begin "a file without weeks ends the run normally"
folder EMPTY
: >"$dir/EMPTY.TXT"
if run_in "$dir" 80x25; then
  T send-keys -t s Right Enter
  expect_end 0
  screen | grep -qF "That's All Folks" || fail "no farewell"
fi

# ---- the terminal changes size ----------------------------------------------------------
# (The picker resized, too small and enlarged again: tests/e2e/terminal_tmux_test.sh.)
begin "resized at a chart"
folder RESIZE
cp "$quote" "$dir/ACME.TXT"
if run_in "$dir" 100x30; then
  T send-keys -t s Right Enter
  wait_chart
  T resize-window -t s -x 50 -y 15
  sleep 0.5
  screen | grep -q '^EXIT=' && fail "ended when made small at the chart"
  shot small-chart
  T resize-window -t s -x 90 -y 28
  wait_chart && ok "the chart again"
  T resize-window -t s -x 130 -y 45
  wait_chart && ok "larger still"
  leave_chart
  T send-keys -t s Escape
  expect_end 0
fi

# ---- ending signals ---------------------------------------------------------------------
for sig in INT TERM HUP; do
  for where in picker chart; do
    begin "SIG$sig at the $where"
    folder "$sig-${where:0:1}"
    cp "$quote" "$dir/ACME.TXT"
    run_in "$dir" 80x25 || continue
    if [ "$where" = chart ]; then
      T send-keys -t s Right Enter
      wait_chart || continue
    fi
    pid=$(pgrep -f "$running" | while read -r p; do [ "$(readlink "/proc/$p/cwd")" = "$dir" ] && echo "$p"; done | head -1)
    [ -n "$pid" ] || { fail "no process"; continue; }
    kill -s "$sig" "$pid"
    expect_end $((128 + $(kill -l "$sig")))
    modes_back
    none_left
  done
done

# ---- a read that never ends by itself ---------------------------------------------------
# 20 GB of holes: "Reading Data" is on the screen while it is read, and an ending signal
# ends the program in the middle of the read, the terminal restored.
begin "a signal in the middle of a long read"
folder SPARSE
truncate -s 20G "$dir/HUGE.TXT"
if run_in "$dir" 80x25; then
  T send-keys -t s Right Enter
  if wait_for 'Reading Data'; then
    pid=$(pgrep -f "$running" | while read -r p; do [ "$(readlink "/proc/$p/cwd")" = "$dir" ] && echo "$p"; done | head -1)
    kill -TERM "$pid"
    expect_end 143
    modes_back
    none_left
  fi
fi
rm -f "$dir/HUGE.TXT"

# ---- standard error to a file -----------------------------------------------------------
begin "standard error redirected to a file"
folder STDERR
cp "$quote" "$dir/ACME.TXT"
redirect="2>'$dir/errors.txt'"
if run_in "$dir" 80x25; then
  rm "$dir/ACME.TXT"
  T send-keys -t s Right Enter
  wait_for 'Press a key'
  T send-keys -t s x
  expect_end 1
  grep -qE 'C:\\tmp\\.*\\STDERR\\ACME\.TXT: No such file or directory' "$dir/errors.txt" ||
    fail "the file holds: $(head -c 300 "$dir/errors.txt")"
fi
redirect=

[ "$failures" -eq 0 ] && echo "faults in a real terminal: ok (screens in $out)"
exit $((failures > 0))
