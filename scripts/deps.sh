#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing: with
# apt-get when run as root, else prints the one line to run and fails. Another run
# (a second clone, another job) may be installing at the same moment: this waits for
# it and for the package manager's lock instead of failing, and keeps its own log.
set -u
missing() {
  missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
}
missing "$@"
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages. Run:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
# One of our runs at a time; what the one before us installed is not installed again.
exec 9>/var/lock/vorlind-deps.lock
flock 9
missing "$@"
[ ${#missing[@]} -eq 0 ] && exit 0
log=$(mktemp /tmp/vorlind-deps.XXXXXX.log)
echo "deps: installing ${missing[*]} (log: $log)"
export DEBIAN_FRONTEND=noninteractive
wait_lock=(-o DPkg::Lock::Timeout=900)
apt-get "${wait_lock[@]}" install -y --no-install-recommends "${missing[@]}" >"$log" 2>&1 ||
  { apt-get "${wait_lock[@]}" update >>"$log" 2>&1 &&
    apt-get "${wait_lock[@]}" install -y --no-install-recommends "${missing[@]}" >>"$log" 2>&1; } ||
  { tail -20 "$log"; echo "deps: failed, the whole log is $log"; exit 1; }
