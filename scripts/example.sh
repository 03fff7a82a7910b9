#!/usr/bin/env bash
# Builds both plug-ins and the stand-in host, then writes the example
# netlists through morv-host in both formats: build/example/legacy/ holds
# the "KiCAD" files, build/example/sexpr/ the "KiCAD S-expr" ones.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native
cmake --preset native >/dev/null
cmake --build --preset native
mkdir -p build/example/legacy build/example/sexpr
for example in worked-example motor-controller western-european; do
  build/native/morv-host examples/$example.json build/example/legacy/$example.net
  build/native/morv-host --plugin build/native/libmorvKICADsexpr.so examples/$example.json \
    build/example/sexpr/$example.net
done
echo "The example netlists are in $(pwd)/build/example/legacy/ and $(pwd)/build/example/sexpr/"
