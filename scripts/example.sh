#!/usr/bin/env bash
# Builds the plug-in and the stand-in host, then writes the example
# netlists through morv-host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native
cmake --preset native >/dev/null
cmake --build --preset native
mkdir -p build/example
for example in worked-example motor-controller; do
  build/native/morv-host examples/$example.json build/example/$example.net
done
echo "The example netlists are in $(pwd)/build/example/"
