#!/usr/bin/env bash
# The real vorlind through the headless front end: a normal end exits 0 with the
# farewell, the graphics start-up's fatal path exits 1 with its message (whole_run.sh
# charts files on the way to the farewell).
set -u
vorlind=$1 samples=$2
bin=$(dirname "$vorlind")
out=$(mktemp) err=$(mktemp) empty=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$empty"' EXIT
failures=0

# run NAME STATUS KEYS DIR PATH: vorlind started in DIR with that PATH, keys on stdin.
run() {
  local name=$1 status=$2 keys=$3 dir=$4 path=$5
  # shellcheck disable=SC2086  # vorlind may carry a prefix
  (cd "$dir" && printf '%s' "$keys" | PATH=$path VORLIND_DISPLAY=headless timeout 120 $vorlind >"$out" 2>"$err")
  local got=$?
  if [ "$got" -ne "$status" ]; then
    echo "FAIL $name: status $got, wanted $status"; echo "stdout:"; cat "$out"; echo "stderr:"; cat "$err"
    failures=$((failures + 1))
  fi
}
same() {
  local name=$1 want=$2
  if [ "$(cat "$out"; echo .)" != "$want." ]; then
    echo "FAIL $name: got"; cat "$out"; echo "wanted"; printf '%s' "$want"
    failures=$((failures + 1))
  fi
}

farewell=$'Vorlind\nThat\'s All Folks\n'
run escape 0 '{Esc}' "$samples" "$bin:/usr/bin:/bin"
same escape "$farewell"
# Started from elsewhere, its folder not on PATH: the driver files come from its own.
run "own folder" 0 '{Esc}' "$empty" "/usr/bin:/bin"
same "own folder" "$farewell"
# A damaged driver file in the working folder does not stop it either.
: > "$empty/egavga.bgi"
run "refused file" 0 '{Esc}' "$empty" "/usr/bin:/bin"
same "refused file" "$farewell"
rm "$empty/egavga.bgi"
# A drive that cannot be listed says why and exits 1; an empty one ends the run as Escape
# does, saying that it holds no files. A: is the home folder; F1, Enter chooses A:.
HOME=/nonexistent-home run "drive not there" 1 '{F1}{Enter}x' "$samples" "$bin:/usr/bin:/bin"
same "drive not there" $'A:\\*.*: No such file or directory\n\n Press a key\n'
mkdir "$empty/home"
HOME=$empty/home run "empty drive" 0 '{F1}{Enter}' "$samples" "$bin:/usr/bin:/bin"
same "empty drive" $'A:\\ holds no files.\n'"$farewell"
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  chmod 700 "$empty/home"
  vorlind_was=$vorlind
  vorlind="setpriv --reuid=65534 --regid=65534 --clear-groups $vorlind"
  HOME=$empty/home run "unreadable drive" 1 '{F1}{Enter}x' /tmp "$bin:/usr/bin:/bin"
  same "unreadable drive" $'A:\\*.*: Permission denied\n\n Press a key\n'
  vorlind=$vorlind_was
fi
rmdir "$empty/home"
# Values from the environment are named with their control bytes escaped; an adapter
# nobody knows is said to be so, before anything starts.
said() {
  if [ "$(cat "$err")" != "$2" ]; then
    echo "FAIL $1: said"; cat "$err"; echo "wanted"; printf '%s\n' "$2"
    failures=$((failures + 1))
  fi
}
VORLIND_ADAPTER=$'x\e[2J\a' run "unknown adapter" 1 '{Esc}' "$samples" "$bin:/usr/bin:/bin"
said "unknown adapter" 'vorlind: VORLIND_ADAPTER is "x\x1b[2J\x07"; it must be vga, ega, cga, mcga or att400'
VORLIND_ADAPTER=CGA run "adapter in capitals" 0 '{Esc}' "$samples" "$bin:/usr/bin:/bin"
# shellcheck disable=SC2030,SC2031
(VORLIND_DISPLAY=$'\e]0;x\a' && export VORLIND_DISPLAY && cd "$samples" && "$vorlind" </dev/null >"$out" 2>"$err")
said "unknown display" 'vorlind: VORLIND_DISPLAY is "\x1b]0;x\x07"; it must be terminal, window, headless or browser'
# The screens record: a FIFO is refused at once (it would block the start), a write that
# fails ends the run instead of leaving the record short.
mkfifo "$empty/screens"
VORLIND_HEADLESS_SCREENS=$empty/screens run "screens to a FIFO" 1 '{Esc}' "$samples" "$bin:/usr/bin:/bin"
said "screens to a FIFO" "vorlind: VORLIND_HEADLESS_SCREENS: $empty/screens: not a regular file"
rm "$empty/screens"
# A regular file that takes no such text (the process's own OOM setting wants a number).
VORLIND_HEADLESS_SCREENS=/proc/self/oom_score_adj run "screens not written" 2 '{Esc}' "$samples" "$bin:/usr/bin:/bin"
said "screens not written" "headless: cannot write the screens to /proc/self/oom_score_adj: Invalid argument"
VORLIND_HEADLESS_SCREENS=$empty/no-folder/screens run "screens nowhere" 1 '{Esc}' "$samples" "$bin:/usr/bin:/bin"
said "screens nowhere" "vorlind: VORLIND_HEADLESS_SCREENS: $empty/no-folder/screens: No such file or directory"
# A copy with no driver files anywhere names where it looked.
mkdir "$empty/bin" && cp "$vorlind" "$empty/bin/"
# An emulated cross build's program (scripts/emulated-programs.sh) has its body beside it.
[ ! -f "$vorlind.aarch64" ] || cp "$vorlind.aarch64" "$empty/bin/"
vorlind=$empty/bin/vorlind
run "no driver files" 1 'x' "$empty" "/usr/bin:/bin"
same "no driver files" $'Error in Graph Mode - *.bgi files must be on path\nSearched: '"$empty, /usr/bin, /bin, $empty/bin"$'\n'

[ "$failures" -eq 0 ] && echo "vorlind exit: ok"
exit $((failures > 0))
