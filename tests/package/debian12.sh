#!/usr/bin/env bash
# Installs the Debian package in a fresh Debian 12 root and uses it as a new user would:
# apt-get brings in what it declares, then charts run from a folder of the user's own.
# Usage: debian12.sh BUILD_DIR   (as root; the base root is made once with debootstrap)
set -euo pipefail
build=$(realpath "${1:?usage: debian12.sh BUILD_DIR}")
debs=("$build"/vorlind_*.deb)
[ -f "${debs[0]}" ] || { echo "debian12: no $build/vorlind_*.deb (make package makes it)"; exit 1; }
deb=${debs[-1]}
base=$build/debian12-base
root=$build/debian12-root

# The mirror this machine's apt uses, so that a local mirror or proxy is honoured.
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
mirror=${mirror:-http://deb.debian.org/debian}

if [ ! -x "$base/usr/bin/apt-get" ]; then
  echo "debian12: debootstrap bookworm from $mirror"
  rm -rf "$base.tmp"
  debootstrap --variant=minbase bookworm "$base.tmp" "$mirror" >"$build/debootstrap.log" 2>&1 ||
    { tail -5 "$build/debootstrap.log"; echo "debian12: debootstrap failed (log: $build/debootstrap.log)"; exit 1; }
  mv "$base.tmp" "$base"
fi

cleanup() {
  for m in dev/pts proc; do mountpoint -q "$root/$m" && umount "$root/$m"; done
  return 0
}
trap cleanup EXIT
cleanup
rm -rf "$root"
cp -a "$base" "$root"
if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
  cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" && rm -f "$root/etc/apt/sources.list"
fi
grep -l '^Acquire::' /etc/apt/apt.conf.d/* 2>/dev/null | xargs -r cp -t "$root/etc/apt/apt.conf.d/"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
ln -sf pts/ptmx "$root/dev/ptmx"
cp "$deb" "$root/tmp/"

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
as_user() { chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/home/ann \
  LANG=C.UTF-8 TERM=xterm-256color /usr/sbin/runuser -u ann -- bash -c "cd ~ && $1"; }

echo "debian12: apt-get install ./$(basename "$deb")"
in_root apt-get update -qq >/dev/null
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq "/tmp/$(basename "$deb")" \
  >"$build/debian12-install.log" 2>&1 ||
  { tail -20 "$build/debian12-install.log"; exit 1; }
in_root useradd -m ann

fail() { echo "debian12: FAIL: $*"; exit 1; }
check() { # check WHAT EXPECTED COMMAND: COMMAND's output must hold EXPECTED
  local out
  out=$(as_user "$3" 2>&1) || fail "$1 ($3): exit $?: $out"
  grep -qF -- "$2" <<<"$out" || fail "$1: no \"$2\" in: $out"
  echo "debian12: ok: $1"
}

check "version" "vorlind 2.0" "vorlind --version"
check "chart version" "vorlind-chart 2.0" "vorlind-chart --version"
check "man page" "vorlind-chart" "zcat /usr/share/man/man1/vorlind-chart.1.gz"
check "samples" "ACME.TXT" "cp -r /usr/share/vorlind/samples stocks && ls stocks"
check "csv" "week,date,vol,hi,low,last,trend,flow" "vorlind-chart --csv stocks/ACME.TXT"
check "import version" "vorlind-import 2.0" "vorlind-import --version"
check "import man page" "vorlind-import" "zcat /usr/share/man/man1/vorlind-import.1.gz"
check "daily table" "**NAME** wayne" "vorlind-import stocks/wayne.csv"
check "daily csv" "0,01/04/19," "vorlind-chart --csv stocks/wayne.csv"
if (as_user "vorlind-chart -o price.png stocks/ACME.TXT" 2>&1 || true) | grep -q "not there yet"; then
  echo "debian12: skipped: png (this vorlind-chart writes no PNG yet)"
else # the IHDR's width and height
  check "png" "00 00 02 80 00 00 01 5e" \
    "vorlind-chart -o price.png --flow flow.png stocks/ACME.TXT && [ -s flow.png ] &&
     od -An -tx1 -j16 -N8 price.png"
fi
# From a folder of its own, drivers found in /usr/share/vorlind: ACME.TXT is the first file listed
# after .., 1990s and tech; one key per chart, then Escape leaves the picker.
check "headless chart" "That's All Folks" \
  "cd stocks && printf '{Down}{Down}{Down}{Enter}  {Esc}' |
   VORLIND_DISPLAY=headless VORLIND_HEADLESS_SCREENS=\$HOME/screens vorlind &&
   grep -q 'graphics 640x350' \$HOME/screens"

# The terminal front end in tmux, when the package has it.
if as_user "vorlind --version" | grep -q terminal; then
  DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq tmux >/dev/null 2>&1
  as_user "cd stocks && tmux new-session -d -s v -x 80 -y 24 vorlind && sleep 1 &&
    tmux capture-pane -p -t v > \$HOME/picker.txt && tmux send-keys -t v Down Down Down Enter &&
    sleep 1.5 && tmux capture-pane -p -t v > \$HOME/chart.txt && tmux send-keys -t v Space &&
    sleep 0.5 && tmux send-keys -t v Space && sleep 0.5 && tmux send-keys -t v Escape && sleep 1 &&
    ! tmux has-session -t v 2>/dev/null" || fail "tmux run"
  grep -q 'Select a File' "$root/home/ann/picker.txt" || fail "tmux: no picker in: $(cat "$root/home/ann/picker.txt")"
  ! grep -q 'Select a File' "$root/home/ann/chart.txt" && [ "$(grep -c . "$root/home/ann/chart.txt")" -gt 10 ] ||
    fail "tmux: no chart in: $(cat "$root/home/ann/chart.txt")"
  echo "debian12: ok: terminal front end in tmux (80 x 24): picker, chart, quit"
fi
echo "debian12: all checks passed in a fresh Debian 12 root"
