#!/usr/bin/env bash
# Includes go one way: the program's folders see the PC only through the four platform
# headers; inside the platform, pc is the base, dos is on it, gfx on dos, and the front
# ends over all three, each front end on its own; each tool on its own. A wrong-way
# include fails the test.
set -u
top=${1:-.}
cd "$top" || exit 2

libraries='ncurses|curses|chafa|SDL|glib'
posix='png|unistd|fcntl|dirent|termios|poll|sys/'
status=0

# refuse FOLDER WHAT PATTERN: no include in FOLDER may match PATTERN.
refuse() {
  local folder=$1 what=$2 pattern=$3
  [ -d "$folder" ] || return 0
  local bad
  bad=$(grep -rnE "#include *[<\"]($pattern)" "$folder" --include='*.h' --include='*.cpp')
  if [ -n "$bad" ]; then
    echo "$folder reaches $what:"
    echo "$bad"
    status=1
  fi
}

for folder in app quotes daily charts textwin picker text; do
  refuse $folder "past the platform headers" "$libraries|$posix|platform/(pc|gfx|dos|frontends)/"
done
# The extended arithmetic stands on the standard library alone, so every machine has it.
refuse extended "past the standard library" "$libraries|$posix|platform/|quotes/|charts/|text/|app/"
refuse platform/pc "a layer above it" "$libraries|png|platform/(dos|gfx|frontends)/|platform/(disk|graphics)\.h"
refuse platform/dos "a layer above it" "$libraries|png|platform/(gfx|frontends)/|platform/graphics\.h"
refuse platform/gfx "a layer above it" "$libraries|platform/frontends/"
for folder in platform/frontends/*/; do
  name=$(basename "$folder")
  others=$(cd platform/frontends && ls -d */ 2>/dev/null | tr -d / | grep -vx "$name" | paste -sd'|')
  [ -n "$others" ] && refuse "${folder%/}" "another front end" "platform/frontends/($others)/"
done

# The tools share tools/cli/ and the program's folders; no tool includes another.
for folder in tools/*/; do
  name=$(basename "$folder")
  [ "$name" = cli ] && continue
  others=$(cd tools && ls -d */ 2>/dev/null | tr -d / | grep -vx -e "$name" -e cli | paste -sd'|')
  [ -n "$others" ] && refuse "${folder%/}" "another tool" "tools/($others)/"
done

[ $status -eq 0 ] && echo "layering: ok"
exit $status
