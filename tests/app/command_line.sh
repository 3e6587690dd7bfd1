#!/usr/bin/env bash
# vorlind FOLDER and vorlind FILE, the real program on the headless display: a file is
# charted first (price chart, key, flow chart, key), then the picker opens in its
# folder; a folder opens the picker there; what cannot be used is one line on standard
# error, exit status 1, nothing on standard output.
#   command_line.sh VORLIND SAMPLES_DIR
set -u
vorlind=$1 samples=$2
bin=$(dirname "$vorlind")
work=$(mktemp -d /tmp/vcXXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/elsewhere" "$work/q"
cp -r "$samples/ACME.TXT" "$samples/1990s" "$work/q/"
failures=0
fail() { echo "FAIL $name: $*"; failures=$((failures + 1)); }

# run CASE KEYS ARGS...: vorlind started in $work/elsewhere; sets status, out, err, screens.
run() {
  name=$1 keys=$2
  shift 2
  rm -f "$work/screens"
  (cd "$work/elsewhere" && printf '%s' "$keys" | PATH="$bin:/usr/bin:/bin" VORLIND_DISPLAY=headless \
    VORLIND_HEADLESS_SCREENS="$work/screens" timeout 120 "$vorlind" "$@" >"$work/out" 2>"$work/err")
  status=$?
}
kinds() { sed -n 's/^--- screen [0-9]*, \(graphics\|cursor\).*/\1/p' "$work/screens" | tr '\n' ' '; }
farewell=$'Vorlind\nThat\'s All Folks'

run file 'xx{Esc}' "$work/q/ACME.TXT"
[ "$status" -eq 0 ] || fail "status $status: $(cat "$work/err")"
[ "$(kinds)" = "graphics graphics cursor " ] || fail "screens: $(kinds)"
grep -q 'q\\\*\.\* : Select a File' "$work/screens" || fail "the picker is not in the file's folder"
[ "$(cat "$work/out")" = "$farewell" ] || fail "no farewell: $(cat "$work/out")"

# A daily price table given on the command line charts as the picker charts it.
cp "$samples/spacely.csv" "$work/q/"
run daily 'xx{Esc}' "$work/q/spacely.csv"
[ "$status" -eq 0 ] || fail "status $status: $(cat "$work/err")"
[ "$(kinds)" = "graphics graphics cursor " ] || fail "screens: $(kinds)"

# B: is the start folder: F1, Down to B:, Enter lists it again.
run folder '{F1}{Down}{Enter}{Esc}' "$work/q/1990s/"
[ "$status" -eq 0 ] || fail "status $status: $(cat "$work/err")"
[ "$(grep -c 'q\\1990s\\\*\.\* : Select a File' "$work/screens")" -eq 1 ] || fail "the picker did not open there"
grep -q 'B:\\\*\.\* : Select a File' "$work/screens" || fail "B: is not the folder"

run relative '{Esc}' ../q
grep -q 'q\\\*\.\* : Select a File' "$work/screens" || fail "a relative folder is not opened"

: >"$work/q/EMPTY.TXT"
printf 'Datum;Schluss\n02.01.2024;10,5\n' >"$work/q/umsatz.csv"
printf 'Date,Close\n2024-01-02,n/a\n' >"$work/q/norows.csv"
mkfifo "$work/q/pipe"
# DOS names are 8.3 aliases, so a long DOS path takes many folders.
long=$work/q/$(printf 'd%.0s' {1..40})
deep=$work/q/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggggg
mkdir -p "$long" "$deep"
cp "$samples/ACME.TXT" "$long/"
while IFS='|' read -r name operand said; do
  run "$name" '{Esc}' "$operand"
  [ "$status" -eq 1 ] || fail "status $status"
  [ ! -s "$work/out" ] || fail "wrote to standard output: $(cat "$work/out")"
  [ ! -e "$work/screens" ] || fail "a display was started"
  [ "$(cat "$work/err")" = "vorlind: $operand: $said" ] || fail "said '$(cat "$work/err")'"
done <<CASES
missing|$work/q/NOPE.TXT|No such file or directory
no week|$work/q/EMPTY.TXT|holds no week (no line with a date and values)
foreign header|$work/q/umsatz.csv|holds no week, and its first line names columns that no rule recognises: vorlind-import --columns says which is which
no row|$work/q/norows.csv|holds no week: its first line is the header of a price table, but no row after it could be read; 1 row skipped: 1 with a missing value (line 2)
fifo|$work/q/pipe|not a folder or a regular file
too long folder|$deep|its path in DOS form is too long for the program (or a folder on the way cannot be listed)
CASES
run "long host path" 'xx{Esc}' "$long/ACME.TXT"
[ "$status" -eq 0 ] || fail "refused: $(cat "$work/err")"

if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  chmod 755 "$work" "$work/elsewhere" "$work/q"
  chmod 600 "$work/q/ACME.TXT"
  mkdir -m 300 "$work/q/locked"
  for operand in "$work/q/ACME.TXT" "$work/q/locked"; do
    name="unreadable $(basename "$operand")"
    (cd "$work/elsewhere" && VORLIND_DISPLAY=headless setpriv --reuid=65534 --regid=65534 --clear-groups \
      "$vorlind" "$operand" </dev/null >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" -eq 1 ] || fail "status $status"
    grep -q "Permission denied" "$work/err" || fail "said '$(cat "$work/err")'"
  done
fi

name=usage
"$vorlind" -h >"$work/out" 2>&1 || fail "-h: status $?"
grep -qF '[FOLDER | FILE]' "$work/out" || fail "-h prints no usage"
"$vorlind" "$work/q" "$work/q" >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "two operands are not a usage error"

[ "$failures" -eq 0 ] && echo "command line: ok"
exit $((failures > 0))
