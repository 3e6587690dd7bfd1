#!/usr/bin/env bash
# Start-up and exit paths of the real entry, through the headless front end: arguments,
# front-end choice, closing text on stdout, exit statuses.
set -u
probe=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failures=0

# run NAME STATUS STDIN [ENV=VALUE...] -- [ARGS...]: runs the probe, checks its status.
run() {
  local name=$1 status=$2 input=$3
  shift 3
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  printf '%s' "$input" | env "${env[@]}" "$probe" "$@" >"$out" 2>"$err"
  local got=$?
  if [ "$got" -ne "$status" ]; then
    echo "FAIL $name: status $got, wanted $status"; echo "stdout:"; cat "$out"; echo "stderr:"; cat "$err"
    failures=$((failures + 1))
    return 1
  fi
}
# same FILE EXPECTED: the file holds exactly the text.
same() {
  local name=$1 file=$2 want=$3
  if [ "$(cat "$file"; echo .)" != "$want." ]; then
    echo "FAIL $name: got"; cat "$file"; echo "wanted"; printf '%s' "$want"
    failures=$((failures + 1))
  fi
}
has() {
  local name=$1 file=$2 want=$3
  grep -qF -- "$want" "$file" || { echo "FAIL $name: no \"$want\" in"; cat "$file"; failures=$((failures + 1)); }
}

H=VORLIND_DISPLAY=headless

run farewell 0 'a{F1}{Esc}' $H -- && {
  same farewell "$out" $'Vorlind\nThat\'s All Folks\n'
  same "farewell stderr" "$err" ""
}

run "out of keys" 3 'a{F1}' $H -- && {
  same "out of keys" "$out" $'Press keys\nkey 97\next 3B\n'
  same "out of keys stderr" "$err" $'headless: out of keys\n'
}

screens=$(mktemp)
run screens 0 'a{Esc}' $H VORLIND_HEADLESS_SCREENS="$screens" -- && {
  head -4 "$screens" >"$out"
  same screens "$out" $'--- screen 1, cursor 11,3\n\n          Press keys\n\n'
  has screens "$screens" "--- screen 2, cursor 11,4"
  has screens "$screens" "          key 97"
}
rm -f "$screens"

run "bad notation" 2 'a{Nope}' $H -- && has "bad notation" "$err" "headless: unknown key {Nope}"

run "fatal path" 1 'x' $H VORLIND_PROBE=perror -- && {
  same "fatal path" "$out" $'C:\\NOPE.TXT: No such file or directory\n\n Press a key\n'
  same "fatal path stderr" "$err" $'C:\\NOPE.TXT: No such file or directory\n'
}

run "escaping exception" 1 '' $H VORLIND_PROBE=throw -- && {
  same "escaping exception" "$out" $'before\n'
  same "escaping exception stderr" "$err" $'vorlind: probe failure\n'
}

run colour 0 '' $H VORLIND_PROBE=equipment -- && same colour "$out" $'equipment 0020\n'
run mono 0 '' $H VORLIND_PROBE=equipment NO_COLOR=1 -- && same mono "$out" $'equipment 0030\n'

run "unknown argument" 2 '' $H -- --bogus && {
  has "unknown argument" "$err" 'unknown option "--bogus"'
  has "unknown argument" "$err" "usage: vorlind"
  has "unknown argument" "$err" "Try 'vorlind --help'"
  same "unknown argument stdout" "$out" ""
}
run "two arguments" 2 '' $H -- --help --version && {
  has "two arguments" "$err" 'unexpected argument "--version"'
  same "two arguments stdout" "$out" ""
}
run help 0 '' $H -- --help && has help "$out" "VORLIND_DISPLAY"
run "short help" 0 '' $H -- -h && has "short help" "$out" "[FOLDER | FILE]"
run "two operands" 2 '' $H -- a b && has "two operands" "$err" 'unexpected argument "b"'
run "refused before any display" 1 '' $H VORLIND_PROBE=refuse -- "$0" && {
  same "refused before any display" "$err" "vorlind: $0: refused by the probe"$'\n'
  same "refused stdout" "$out" ""
}
here=$(mktemp -d /tmp/veXXXXXX)
mkdir "$here/sub" && : >"$here/sub/A.TXT"
dos=$(printf '%s' "$here/sub" | tr / '\\')
run "folder operand" 0 '' $H VORLIND_PROBE=where -- "$here/sub" &&
  same "folder operand" "$out" "start ${dos#?}"$'\nfile\n'
run "file operand" 0 '' $H VORLIND_PROBE=where -- "$here/sub/A.TXT" &&
  same "file operand" "$out" "start ${dos#?}"$'\nfile C:'"$dos"$'\\A.TXT\n'
rm -rf "$here"
run version 0 '' $H -- --version && has version "$out" "vorlind 2.0.0"

# The front end named on the command line, and the browser's options.
run "display beats the variable" 0 '{Esc}' VORLIND_DISPLAY=bogus -- --display headless
run "display=NAME" 0 '{Esc}' -- --display=headless
for args in "--display bogus" "--display" "--listen 8735" "--display headless --listen 8735" \
            "--display browser --listen 127.0.0.1:x" "--display browser --listen ::1:80" \
            "--display browser --listen 70000" "--display browser --listen :80"; do
  # shellcheck disable=SC2086
  run "wrong: $args" 2 '' -- $args && has "wrong: $args" "$err" "usage: vorlind"
done
run "listen with the variable's front end" 2 '' $H -- --listen 0 &&
  has "listen with the variable's front end" "$err" "--listen is for the browser front end"
for token in short 'has space in it ok' 'sixteen+letters+'; do
  run "token \"$token\"" 2 '' VORLIND_TOKEN="$token" -- --display browser &&
    has "token \"$token\"" "$err" "VORLIND_TOKEN must be"
done
# A port that is given and taken: a message and status 1.
exec 7< <(exec /usr/bin/python3 -c 'import socket,sys,time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(); print(s.getsockname()[1], flush=True); time.sleep(30)' 2>/dev/null)
taker=$!
read -r taken <&7
run "port taken" 1 '' -- --display browser --listen "127.0.0.1:$taken" &&
  has "port taken" "$err" "cannot listen on 127.0.0.1:$taken: the port is taken"
kill "$taker" 2>/dev/null

run "bad display" 1 '' VORLIND_DISPLAY=bogus -- && has "bad display" "$err" 'vorlind: VORLIND_DISPLAY is "bogus"'
run "nowhere to show" 1 '' -u VORLIND_DISPLAY -u DISPLAY -u WAYLAND_DISPLAY -- &&
  has "nowhere to show" "$err" "vorlind: no terminal and no display"

[ "$failures" -eq 0 ] && echo "entry: ok"
exit $((failures > 0))
