#!/usr/bin/env bash
# Memory of a long run: vorlind (headless) charts N different files in one process,
# both charts each, then leaves. Peak RSS after 10 files and after 500 should be the
# same: what one file and its charts take is given back before the next.
#   bench/memory_run.sh BUILD_DIR [COUNT...]     (default counts: 10 500)
set -eu
build=$(cd "$1" && pwd)
shift
counts=("${@:-10 500}")
read -r -a counts <<<"${counts[*]}"
vorlind=$build/bin/vorlind
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%8s %14s %10s\n' files peak_rss_kb seconds
for n in "${counts[@]}"; do
  rm -rf "$work/q" && mkdir "$work/q"
  "$(dirname "$0")/../tests/hostile/make_quote_files.py" "$work/q" "$n" >"$work/keys"
  (cd "$work/q" && VORLIND_DISPLAY=headless PATH="$build/bin:$PATH" \
    /usr/bin/time -f '%M %e' -o "$work/time" "$vorlind" <"$work/keys" >/dev/null)
  read -r rss seconds <"$work/time"
  printf '%8s %14s %10s\n' "$n" "$rss" "$seconds"
done
