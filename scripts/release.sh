#!/usr/bin/env bash
# Builds the release zips for 32- and 64-bit Windows into dist/: each holds
# both plug-ins (morvKICAD.dll and morvKICADsexpr.dll), morv-host.exe, the
# worked example, the Western European example, README.md and LICENSE.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native windows
mkdir -p dist
for preset in win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target package
  cp build/"$preset"/morvKICAD-*-"$preset".zip dist/
done
ls -l dist/*.zip
