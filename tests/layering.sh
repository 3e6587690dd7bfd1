#!/usr/bin/env bash
# The program's folders see the PC only through the four platform headers: no
# front-end library, no POSIX header, no platform internals.
set -u
top=${1:-.}
cd "$top" || exit 2
bad=$(grep -rnE '#include *[<"](ncurses|curses|chafa|SDL|png|unistd|fcntl|dirent|termios|sys/|glib|platform/(pc|gfx|dos|frontends)/)' \
  app quotes charts textwin picker 2>/dev/null)
if [ -n "$bad" ]; then
  echo "program code reaches past the platform headers:"
  echo "$bad"
  exit 1
fi
echo "layering: ok"
