#!/usr/bin/env bash
# Lets the arm64 programs of a cross build run on this machine without binfmt: each arm64
# executable NAME becomes NAME.aarch64 and NAME a small script that runs it under
# qemu-user, so that tests, scripts and programs that start other programs all work.
# unwrap puts the programs back (before installing or packaging them).
#   scripts/emulated-programs.sh wrap|unwrap BUILD_DIR
set -euo pipefail
action=$1 build=$2
is_arm64_elf() {  # ELF magic, then e_machine 183 (AArch64) at offset 18
  [ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] &&
    [ "$(od -An -j18 -N2 -tu2 "$1" | tr -d ' ')" = 183 ]
}
qemu=$(command -v qemu-aarch64) || { echo "emulated-programs: qemu-aarch64 is missing (qemu-user)" >&2; exit 1; }
count=0
while IFS= read -r -d '' file; do
  case $action in
    wrap)
      [[ $file == *.aarch64 ]] && continue
      if is_arm64_elf "$file"; then
        mv -f "$file" "$file.aarch64"
      elif [ ! -f "$file.aarch64" ]; then
        continue
      fi
      # -0 keeps the name the program was started by; a link leads to the real program.
      # A test that copies a program elsewhere copies NAME.aarch64 with it.
      printf '#!/bin/sh\nexec %s -0 "$0" "$(/usr/bin/readlink -f "$0").aarch64" "$@"\n' "$qemu" >"$file"
      chmod +x "$file"
      count=$((count + 1)) ;;
    unwrap)
      [[ $file == *.aarch64 ]] || continue
      mv -f "$file" "${file%.aarch64}"
      count=$((count + 1)) ;;
    *) echo "usage: $0 wrap|unwrap BUILD_DIR" >&2; exit 2 ;;
  esac
done < <(find "$build" -type f -perm -u+x -not -path '*/CMakeFiles/*' -print0)
echo "emulated-programs: $action $count programs in $build"
