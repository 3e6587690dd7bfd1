# Shared by the window tests under Xvfb: a private X server, failures, screenshots
# scaled back to the PC's pixels.  Source it with $out set to the output folder.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts Xvfb on a free display and exports DISPLAY; stopped on exit with the
# program under test ($app_pid) if that still runs.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
  xvfb=$!
  trap stop_xvfb EXIT
  for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(cat "$out/display")
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER VORLIND_WINDOW_ALLOW_DUMMY
}
stop_xvfb() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}

# The window of the program just started, by its class: xdotool reads only WM_NAME,
# which Xlib writes with an encoding xdotool cannot read in a C.UTF-8 locale.
find_window() {
  wid=$(timeout 10 xdotool search --sync --classname "$1" | head -1)
  [ -n "$wid" ] || { fail "no window of $1"; return 1; }
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}
title() { xprop -id "$wid" _NET_WM_NAME | sed 's/^[^"]*"\(.*\)"$/\1/'; }

shot() { import -window "$wid" "$out/$1.png"; }
# A screenshot scaled back to the PC's own pixels (nearest neighbour).
back() { convert "$out/$1.png" -filter point -resize "$2!" "$out/$1-back.png"; }
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
differing() { compare -metric AE "$1" "$2" "${3:-null:}" 2>&1; }
