#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing: with
# apt-get when run as root, else prints the one line to run and fails.
set -u
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends "${missing[@]}" >/tmp/vorlind-deps.log 2>&1 ||
    { apt-get update >>/tmp/vorlind-deps.log 2>&1 &&
      apt-get install -y --no-install-recommends "${missing[@]}" >>/tmp/vorlind-deps.log 2>&1; } ||
    { tail -20 /tmp/vorlind-deps.log; exit 1; }
else
  echo "Missing Debian packages. Run:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
