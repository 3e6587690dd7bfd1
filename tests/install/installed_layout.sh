#!/usr/bin/env bash
# The installed layout as a user meets it: cmake --install into a fresh prefix, then
# both programs started from a folder of the user's, with an ordinary PATH that does not
# hold them, directly and through a symbolic link elsewhere.
# Usage: installed_layout.sh BUILD_DIR SAMPLES
set -u
build=$1 samples=$2
prefix=$(mktemp -d) home=$(mktemp -d)
# cmake --install rewrites the build's install manifest, which make uninstall reads.
manifest=$build/install_manifest.txt saved=$(mktemp)
had_manifest=0
[ -f "$manifest" ] && cp "$manifest" "$saved" && had_manifest=1
restore() {
  if [ "$had_manifest" -eq 1 ]; then cp "$saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$prefix" "$home" "$saved"
}
trap restore EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
for f in bin/vorlind bin/vorlind-chart bin/vorlind-import share/vorlind/egavga.bgi share/vorlind/cga.bgi \
  share/vorlind/att.bgi share/vorlind/TRIP.CHR share/vorlind/LITT.CHR share/vorlind/HERSHEY.TXT \
  share/doc/vorlind/copyright share/doc/vorlind/changelog.gz share/man/man1/vorlind.1.gz \
  share/man/man1/vorlind-import.1.gz share/vorlind/samples/wayne.csv; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
# An emulated cross build's programs (scripts/emulated-programs.sh) need their bodies.
for body in "$build"/bin/vorlind.aarch64 "$build"/bin/vorlind-chart.aarch64 "$build"/bin/vorlind-import.aarch64; do
  [ ! -f "$body" ] || cp "$body" "$prefix/bin/"
done
extra=$(cd "$prefix/bin" && ls | grep -v '\.aarch64$' | grep -vx -e vorlind -e vorlind-chart -e vorlind-import)
[ -z "$extra" ] || fail "bin/ holds more than the programs: $extra"

mkdir "$home/links" && ln -s "$prefix/bin/vorlind-chart" "$home/links/vorlind-chart" &&
  ln -s "$prefix/bin/vorlind" "$home/links/vorlind"
cp "$samples/ACME.TXT" "$home/"
for chart in "$prefix/bin/vorlind-chart" "$home/links/vorlind-chart"; do
  rm -f "$home/p.png" "$home/f.png"
  if ! err=$(cd "$home" && PATH=/usr/local/bin:/usr/bin:/bin "$chart" -o p.png --flow f.png ACME.TXT 2>&1); then
    fail "$chart: $err"
  elif [ -n "$err" ] || [ ! -s "$home/p.png" ] || [ ! -s "$home/f.png" ]; then
    fail "$chart: pictures missing or a warning: $err"
  fi
done
for program in "$prefix/bin/vorlind" "$home/links/vorlind"; do
  out=$(cd "$home" && printf '{Esc}' | PATH=/usr/bin:/bin VORLIND_DISPLAY=headless "$program" 2>&1)
  [ "$out" = $'Vorlind\nThat\'s All Folks' ] || fail "$program: $out"
done

out=$(cd "$home" && PATH=/usr/bin:/bin "$prefix/bin/vorlind-import" "$prefix/share/vorlind/samples/wayne.csv" 2>&1)
case "$out" in *"**NAME** wayne"*) ;; *) fail "vorlind-import: $(printf '%s' "$out" | head -3)" ;; esac

[ "$failures" -eq 0 ] && echo "installed layout: ok"
exit $((failures > 0))
