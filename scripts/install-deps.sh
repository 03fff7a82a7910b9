#!/usr/bin/env bash
# Installs the Debian packages that parts of the build need, when missing.
# usage: scripts/install-deps.sh PART...   PART: native, windows, fuzz, bench
set -euo pipefail

packages() {
  case "$1" in
    native) echo "cmake make g++ binutils python3 googletest libgtest-dev nlohmann-json3-dev" ;;
    bench) echo "libbenchmark-dev" ;;
    fuzz) echo "clang libclang-rt-14-dev" ;;
    windows) echo "mingw-w64 wine wine32:i386 wine64 locales" ;;
    *) echo "install-deps: unknown part $1" >&2; exit 2 ;;
  esac
}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Wine takes a process's ANSI code page from the locale: the code-page tests
# run in these (1252, 1251, 932).
generate_locales() {
  for name in en_US ru_RU ja_JP; do
    locale -a 2>/dev/null | grep -qx "$name.utf8" || $sudo localedef -i "$name" -f UTF-8 "$name.UTF-8"
  done
}

missing=()
for part in "$@"; do
  for package in $(packages "$part"); do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
for part in "$@"; do
  [ "$part" != windows ] || generate_locales
done
