#!/usr/bin/env bash
# Builds the Windows release twice and fails on any byte that differs
# between the two: each DLL, morv-host.exe, each zip and SHA256SUMS. The
# first build is scripts/release.sh's own (build/release-win32 and
# release-win64, brought up to date), the second a fresh one in a
# temporary folder of another name and depth, in another time zone, under
# another umask; neither is given SOURCE_DATE_EPOCH.
set -euo pipefail
cd "$(dirname "$0")/.."
unset SOURCE_DATE_EPOCH
other=$(mktemp -d /tmp/morvKICAD-rebuild.XXXXXX)
trap 'rm -rf "$other"' EXIT
TZ=UTC scripts/release.sh build build/release-check >/dev/null
(umask 077 && TZ=Pacific/Kiritimati scripts/release.sh "$other/a/second/build" "$other/dist" >/dev/null)

differ=0
compare() {
  if cmp -s "$1" "$2"; then
    echo "same: ${1#build/}"
  else
    echo "DIFFERS: $1 and $2"
    differ=1
  fi
}
for system in win32 win64; do
  for file in morvKICAD.dll morvKICADsexpr.dll morv-host.exe; do
    compare "build/release-$system/zip-stage/$file" "$other/a/second/build/release-$system/zip-stage/$file"
  done
done
for file in build/release-check/*; do compare "$file" "$other/dist/${file##*/}"; done
if [ "$differ" -ne 0 ]; then
  echo "release: two builds of the same commit differ"
  exit 1
fi
echo "release: two builds of the same commit are the same, byte for byte"
