#!/bin/sh
# vorlind on the headless display picks a daily sample in the picker and charts it, and
# charts one named on its command line.
set -eu
bin=${VORLIND_BIN:?}
source=${VORLIND_SOURCE:?}
dir=$(mktemp -d /tmp/vdXXXXXX)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/q"
cp "$source/samples/ACME.TXT" "$source/samples/wayne.csv" "$dir/q"
cd "$dir/q"

fail() { echo "daily run: $*" >&2; exit 1; }

# "..", ACME.TXT, wayne.csv: the price chart, a key, the flow chart, a key, Escape.
status=0
printf '%s' '{Down}{Down}{Enter}xx{Esc}' | VORLIND_DISPLAY=headless VORLIND_HEADLESS_SCREENS="$dir/screens" \
  PATH="$bin:$PATH" timeout 120 vorlind >"$dir/out" 2>"$dir/err" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$dir/err")"
grep -qE -- '-> \\\.\. +ACME\.TXT +wayne\.csv' "$dir/screens" || fail "listing: $(grep -- '->' "$dir/screens")"
# Two chart screens (price, then flow), then the picker again.
kinds=$(sed -n 's/^--- screen [0-9]*, \(graphics\|cursor\).*/\1/p' "$dir/screens" | tr '\n' ' ')
case "$kinds" in
  *"cursor graphics graphics cursor ") ;;
  *) fail "screens: $kinds" ;;
esac
[ "$(grep -c '^--- screen [0-9]*, graphics' "$dir/screens")" -eq 2 ] || fail "screens: $kinds"
# Named on the command line, it is charted first too.
rm -f "$dir/screens"
printf '%s' 'xx{Esc}' | VORLIND_DISPLAY=headless VORLIND_HEADLESS_SCREENS="$dir/screens" \
  PATH="$bin:$PATH" timeout 120 vorlind wayne.csv >"$dir/out" 2>"$dir/err" || fail "vorlind wayne.csv: $(cat "$dir/err")"
[ "$(grep -c '^--- screen [0-9]*, graphics' "$dir/screens")" -eq 2 ] || fail "vorlind wayne.csv drew no charts"
echo "daily run: ok"
