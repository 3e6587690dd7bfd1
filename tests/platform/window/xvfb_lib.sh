# Shared by the window tests under Xvfb: a private X server, failures, screenshots
# scaled back to the PC's pixels, waits.  Source it with $out set to the output folder.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Seconds a wait allows: generous, since other test runs may load the machine; a wait
# still fails at once when the program under test ($app_pid) or its window is gone.
deadline=${VORLIND_TEST_DEADLINE:-60}

# Starts Xvfb on a free display and exports DISPLAY; stopped on exit with the
# program under test ($app_pid) if that still runs.
start_xvfb() {
  local end=$((SECONDS + deadline)) try
  # Servers started side by side can race for a display number, and a client may then
  # not reach the one written: such a server is replaced by a new one. No reset when the
  # last client goes: a program started during a reset cannot open the display.
  while :; do
    rm -f "$out/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$out/display" 2>>"$out/xvfb.log" &
    xvfb=$!
    trap stop_xvfb EXIT
    try=$((SECONDS + 10))
    until [ -s "$out/display" ] || ! running "$xvfb" || [ "$SECONDS" -ge "$try" ]; do sleep 0.05; done
    if [ -s "$out/display" ]; then
      export DISPLAY=:$(cat "$out/display")
      until xwininfo -root >/dev/null 2>&1 || ! running "$xvfb" || [ "$SECONDS" -ge "$try" ]; do sleep 0.05; done
      running "$xvfb" && xwininfo -root >/dev/null 2>&1 && break
    fi
    stop_process "$xvfb"
    [ "$SECONDS" -lt "$end" ] || { fail "Xvfb gave no display within $deadline s: $(tail -3 "$out/xvfb.log")"; exit 1; }
  done
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER VORLIND_WINDOW_ALLOW_DUMMY
}
# Ends a process and waits for it, SIGKILL when it does not go within 5 s: a hung
# terminal must not keep the test (and ctest) waiting.
stop_process() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 100); do running "$1" || { wait "$1" 2>/dev/null; return 0; }; sleep 0.05; done
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
stop_xvfb() {
  [ -n "${app_pid:-}" ] && stop_process "$app_pid"
  stop_process "$xvfb"
}

# Running and not a zombie (kill -0 succeeds on a zombie).
running() { [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
# The program under test and its window are still there.
alive() {
  [ -z "${app_pid:-}" ] || running "$app_pid" || { gone_why="the program ended"; return 1; }
  [ -z "${wid:-}" ] || xwininfo -id "$wid" >/dev/null 2>&1 || window_again || { gone_why="its window is gone"; return 1; }
}
# until_ok COMMAND...: runs it until it succeeds (0), the deadline passes (1) or the
# program or its window is gone (2, said at once).
until_ok() {
  local end=$((SECONDS + deadline))
  until "$@"; do
    alive || { fail "$gone_why while waiting for: $*"; return 2; }
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# The window of the program just started, by its class: xdotool reads only WM_NAME,
# which Xlib writes with an encoding xdotool cannot read in a C.UTF-8 locale.
window_of() { wid=$(xdotool search --classname "$1" 2>/dev/null | head -1); [ -n "$wid" ]; }
# A program may replace its first window by another (kitty does at times; SDL under
# emulation is slow to open the second): the one it has now, waited for while the
# program runs. The old id stays until a new one is found.
window_again() {
  [ -n "${window_class:-}" ] || return 1
  local end=$((SECONDS + 20)) found
  while :; do
    found=$(xdotool search --classname "$window_class" 2>/dev/null | head -1)
    [ -n "$found" ] && xwininfo -id "$found" >/dev/null 2>&1 && { wid=$found; return 0; }
    [ -z "${app_pid:-}" ] || running "$app_pid" || return 1
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
find_window() {
  wid=
  window_class=$1
  until_ok window_of "$1" || { [ $? = 2 ] || fail "no window of $1 within $deadline s"; return 1; }
  focus
}
# Xvfb has no window manager: the keyboard goes to the window under the pointer unless
# it is given the focus, so the pointer goes there too.
focus() {
  xdotool mousemove --window "$wid" 5 5 2>/dev/null
  timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
}
title() { xprop -id "$wid" _NET_WM_NAME | sed 's/^[^"]*"\(.*\)"$/\1/'; }

# import waits without end for a window that goes away while it reads it.
shot() { timeout 20 import -window "$wid" "$out/$1.png"; }
# A screenshot scaled back to the PC's own pixels (nearest neighbour).
back() { convert "$out/$1.png" -filter point -resize "$2!" "$out/$1-back.png"; }
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
differing() { compare -metric AE "$1" "$2" "${3:-null:}" 2>&1; }
# Waits for the program under test to end and sets `status` (its exit status); one still
# running at the deadline is killed and fails.
await_end() {
  local end=$((SECONDS + deadline))
  while running "$app_pid" && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
  running "$app_pid" && { fail "still running $deadline s after $1"; kill -9 "$app_pid"; }
  wait "$app_pid"
  status=$?
  app_pid=
}
