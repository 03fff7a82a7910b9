#!/usr/bin/env bash
# Builds both plug-ins and the stand-in host, then writes the example
# netlists through morv-host in both formats: build/example/sexpr/ holds
# the "KiCAD S-expr" files (morv-host's default), build/example/legacy/ the
# "KiCAD" ones, whose footprints go over as bare names (--bare-footprints),
# the only form KiCad finds in a legacy file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native
cmake --preset native >/dev/null
cmake --build --preset native --parallel "$(nproc)"
mkdir -p build/example/legacy build/example/sexpr
for example in worked-example motor-controller western-european; do
  build/native/morv-host examples/$example.json build/example/sexpr/$example.net
  build/native/morv-host --plugin build/native/libmorvKICAD.so --bare-footprints examples/$example.json \
    build/example/legacy/$example.net
done
echo "The example netlists are in $(pwd)/build/example/sexpr/ and $(pwd)/build/example/legacy/"
