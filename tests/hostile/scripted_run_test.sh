#!/usr/bin/env bash
# A whole scripted run in one process (headless front end): the drive window and back,
# into a folder and out by "..", twelve files charted with both charts each, Escape.
# It must end normally with the farewell and write no byte anywhere (its folder and its
# home stay as they were); in the sanitized build the leak checker runs at that end, so
# a block left behind by any of it fails the run (exit status 86).
#   scripted_run_test.sh VORLIND OUT_DIR
set -u
vorlind=$1 out=$2
rm -rf "$out" && mkdir -p "$out/run/SUB" "$out/home"
keys=$("$(dirname "$0")/make_quote_files.py" "$out/run" 12 2) || exit 1
cp "$out/run/F0001.TXT" "$out/run/SUB/INSIDE.TXT"
cd "$out/run" || exit 1
state() { find "$out/run" "$out/home" -printf '%p %s %T@\n' | sort; }
before=$(state)
printf '%s' "{F1}{Esc}{Down}{Enter}{Enter}$keys" |
  HOME="$out/home" VORLIND_DISPLAY=headless VORLIND_HEADLESS_SCREENS="$out/screens.txt" PATH="$(dirname "$vorlind"):$PATH" \
    timeout 120 "$vorlind" >"$out/closing.txt" 2>"$out/errors.txt"
status=$?
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ "$status" -eq 0 ] || fail "exit status $status: $(head -c 2000 "$out/errors.txt")"
[ "$(cat "$out/closing.txt")" = $'Vorlind\nThat\'s All Folks' ] || fail "closing text: $(head -c 300 "$out/closing.txt")"
charts=$(grep -c '^--- screen .*, graphics' "$out/screens.txt")
[ "$charts" -eq 24 ] || fail "$charts chart screens, not 24"
grep -q 'SUB\\\*\.\* : Select a File' "$out/screens.txt" || fail "never in the folder"
grep -q ' DRIVE ' "$out/screens.txt" || fail "no drive window"
[ "$(state)" = "$before" ] || fail "files changed: $(diff <(echo "$before") <(state) | head -5)"
[ "$failures" -eq 0 ] && echo "scripted run: ok"
exit $((failures > 0))
