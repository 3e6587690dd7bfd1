#!/usr/bin/env bash
# The window front end's end: the time from Escape in the picker to the end of the
# process, under Xvfb, over several runs. Target: under 100 ms.
#   bench/window_escape.sh BUILD_DIR [RUNS]     (default 10 runs)
set -eu
build=$(cd "$1" && pwd)
runs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 0; }; done
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
times=()
for _ in $(seq "$runs"); do
  (cd "$here/../samples" && PATH="$build/bin:$PATH" VORLIND_DISPLAY=window exec "$build/bin/vorlind" \
    </dev/null >/dev/null 2>&1) &
  app=$!
  wid=
  until [ -n "$wid" ]; do wid=$(xdotool search --classname vorlind 2>/dev/null | head -1); sleep 0.05; done
  sleep 0.5  # the picker is up and waiting for a key
  xdotool mousemove --window "$wid" 5 5 windowfocus --sync "$wid"
  start=$(date +%s%N)
  xdotool key Escape
  wait "$app"
  times+=($((($(date +%s%N) - start) / 1000000)))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
worst=$(tail -1 <<<"$sorted")
verdict=ok
[ "$median" -lt 100 ] || verdict="OVER the 100 ms target"
echo "Escape to the end of the window: median $median ms, worst $worst ms over $runs runs ($verdict)"
