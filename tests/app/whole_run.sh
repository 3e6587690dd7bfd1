#!/bin/sh
# A whole run of vorlind on the headless display: the picker, two files charted (the
# first with its flow chart), back to the picker each time, Escape to the farewell.
set -eu
bin=${VORLIND_BIN:?}
source=${VORLIND_SOURCE:?}
dir=$(mktemp -d /tmp/vwXXXXXX)
trap 'rm -rf "$dir"' EXIT
cp "$source/samples/ACME.TXT" "$source/samples/ONEWEEK.TXT" "$dir"
cd "$dir"

fail() { echo "whole run: $*" >&2; exit 1; }

# "..", ACME.TXT, ONEWEEK.TXT. ACME: price chart, key, flow chart, key. ONEWEEK has no
# flow, so one key after its chart.
keys='{Down}{Enter}xx{Down}{Down}{Enter}x{Esc}'
status=0
printf '%s' "$keys" | VORLIND_DISPLAY=headless VORLIND_HEADLESS_SCREENS="$dir/screens" \
  PATH="$bin:$PATH" timeout 120 vorlind >"$dir/out" 2>"$dir/err" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$dir/err")"
[ "$(cat "$dir/out")" = "$(printf 'Vorlind\nThat'\''s All Folks')" ] || fail "farewell: $(cat "$dir/out")"

kinds=$(sed -n 's/^--- screen [0-9]*, \(graphics\|cursor\).*/\1/p' "$dir/screens" | tr '\n' ' ')
want='cursor cursor cursor graphics graphics cursor cursor cursor cursor graphics cursor '
[ "$kinds" = "$want" ] || fail "screens: $kinds, wanted $want"

# Every text screen shows the splash over the picker, but the one shown while a file is
# read, which says so; the two after each chart have the highlight back on "..".
awk '/^--- screen/{n++} {print > ("'"$dir"'/s" n)}' "$dir/screens"
for n in 3 9; do grep -q 'Reading Data' "$dir/s$n" || fail "screen $n does not say Reading Data"; done
for n in 1 2 6 7 8 11; do
  grep -q ' Vorlind v2.0' "$dir/s$n" || fail "screen $n has no splash"
  grep -q "C:.*$(basename "$dir")"'\\\*\.\* : Select a File' "$dir/s$n" || fail "screen $n has no picker"
done
for n in 1 6 11; do grep -q -- '-> \\\.\.' "$dir/s$n" || fail "screen $n: highlight not on .."; done
echo "whole run: ok"
