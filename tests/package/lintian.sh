#!/usr/bin/env bash
# Lintian on the package: every error or warning must be listed, with its reason, in
# cmake/debian/lintian-overrides; and the package installs only where a Debian program's
# files belong.
# Usage: lintian.sh DEB OVERRIDES
set -euo pipefail
deb=${1:?usage: lintian.sh DEB OVERRIDES} overrides=${2:?usage: lintian.sh DEB OVERRIDES}
status=0

# Each listed tag has a comment line above it.
awk 'NF && $1 !~ /^#/ { if (prev !~ /^#/) { print "lintian: no reason above: " $0; bad = 1 } }
     { prev = $0 } END { exit bad }' "$overrides" || status=1

listed() { grep -v '^#' "$overrides" | grep -qxF -- "$1"; }
while IFS= read -r line; do
  # "W: vorlind: tag [context]"
  level=${line%%:*} rest=${line#*: *: } tag=${rest%% *}
  case $level in E | W) ;; *) continue ;; esac
  if ! listed "$rest" && ! listed "$tag"; then
    echo "lintian: not accepted: $line"
    status=1
  fi
done < <(lintian --allow-root --no-tag-display-limit "$deb" 2>&1 || true)

while IFS= read -r path; do
  case $path in
    ./ | ./usr/ | ./usr/share/ | ./usr/bin/* | ./usr/share/vorlind/* | ./usr/share/man/* | \
      ./usr/share/doc/vorlind/* | ./usr/share/vorlind/ | ./usr/share/man/ | ./usr/share/doc/ | \
      ./usr/share/doc/vorlind/) ;;
    *) echo "lintian: a file outside the Debian layout: $path"; status=1 ;;
  esac
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)

[ "$status" -eq 0 ] && echo "lintian: clean"
exit "$status"
