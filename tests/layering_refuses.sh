#!/usr/bin/env bash
# layering.sh must refuse each wrong-way include, in a small tree of its own.
set -u
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
# folder | an include that goes the wrong way from it
while IFS='|' read -r folder include; do
  rm -rf "$tmp"/*
  mkdir -p "$tmp/$folder" "$tmp/platform/frontends/terminal" "$tmp/platform/frontends/window" \
    "$tmp/tools/cli" "$tmp/tools/vorlind-chart" "$tmp/tools/vorlind-import"
  printf '#include %s\n' "$include" > "$tmp/$folder/wrong.cpp"
  if "$check" "$tmp" >/dev/null; then
    echo "not refused: $include in $folder"
    failed=1
  fi
done <<'CASES'
picker|"platform/pc/machine.h"
app|<ncurses.h>
platform/pc|"platform/dos/paths.h"
platform/pc|"platform/frontends/front_ends.h"
platform/pc|"platform/graphics.h"
platform/dos|"platform/gfx/surface.h"
platform/gfx|"platform/frontends/terminal/image.h"
platform/gfx|<SDL2/SDL.h>
platform/frontends/window|"platform/frontends/terminal/keys.h"
tools/vorlind-import|"tools/vorlind-chart/options.h"
CASES
# and a tree that goes the right way passes
rm -rf "$tmp"/*
mkdir -p "$tmp/platform/gfx" "$tmp/platform/frontends/window" "$tmp/tools/cli" "$tmp/tools/vorlind-chart"
printf '#include "platform/dos/paths.h"\n#include "platform/pc/machine.h"\n' > "$tmp/platform/gfx/right.cpp"
printf '#include "platform/gfx/surface.h"\n' > "$tmp/platform/frontends/window/right.cpp"
printf '#include "tools/cli/options.h"\n' > "$tmp/tools/vorlind-chart/right.cpp"
"$check" "$tmp" >/dev/null || { echo "refused a right-way include"; failed=1; }
exit $failed
