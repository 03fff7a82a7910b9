#!/usr/bin/env bash
# Builds the release for 32- and 64-bit Windows into dist/: one zip for each
# (morvKICAD-VERSION-win32.zip, …-win64.zip), holding both plug-ins
# (morvKICAD.dll and morvKICADsexpr.dll), morv-host.exe, the worked example,
# the Western European example, README.md, CHANGELOG.md and LICENSE, and
# SHA256SUMS for both zips.
#
# The same commit gives the same bytes from any clone and build folder, at
# any time, in any time zone, under any umask and with any number of cores:
# nothing built holds a time or a folder's name, and the zips' entries are
# in name order, with fixed permissions, dated SOURCE_DATE_EPOCH (by
# default the time of the last commit).
#
# usage: scripts/release.sh [BUILD_FOLDER [DIST_FOLDER]]
#   BUILD_FOLDER  where the builds go (default build/, as release-win32/ and
#                 release-win64/ in it)
#   DIST_FOLDER   where the zips and SHA256SUMS go (default dist/)
set -euo pipefail
cd "$(dirname "$0")/.."
builds=${1:-build}
dist=${2:-dist}
scripts/install-deps.sh native windows
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
mkdir -p "$dist"
rm -f "$dist"/morvKICAD-*.zip "$dist/SHA256SUMS"
for system in win32 win64; do
  folder=$builds/release-$system
  cmake --preset "release-$system" -B "$folder" >/dev/null
  rm -f "$folder"/morvKICAD-*.zip
  cmake --build "$folder" --target zip --parallel "$(nproc)"
  cp "$folder"/morvKICAD-*-"$system".zip "$dist/"
done
(cd "$dist" && sha256sum morvKICAD-*.zip >SHA256SUMS && cat SHA256SUMS)
