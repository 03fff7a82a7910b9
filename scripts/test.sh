#!/usr/bin/env bash
# Runs the whole test suite: natively, under AddressSanitizer with
# UndefinedBehaviorSanitizer, the threads under ThreadSanitizer, the fuzz
# target, both Windows builds under Wine, and the Windows release built
# twice and compared byte for byte. Installs what is missing.
# usage: scripts/test.sh [PART...]  PART: native sanitize thread fuzz win32 win64 release
set -euo pipefail
cd "$(dirname "$0")/.."
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(native sanitize thread fuzz win32 win64 release)
fuzz_seconds=${MORV_FUZZ_SECONDS:-60}
jobs=$(nproc)
# CI sets MORV_WARNINGS_AS_ERRORS=ON: any warning in the project's code fails it.
warnings_as_errors=${MORV_WARNINGS_AS_ERRORS:-OFF}

build() {
  cmake --preset "$1" -DMORV_WARNINGS_AS_ERRORS="$warnings_as_errors" >/dev/null
  cmake --build --preset "$1" --parallel "$jobs" "${@:2}"
}

# A fresh Wine prefix in a temporary folder for each run: 32-bit for win32.
wine_prefix() {
  export WINEDEBUG=-all WINEPREFIX
  WINEPREFIX=$(mktemp -d)
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
  if [ "$1" = win32 ]; then export WINEARCH=win32; else unset WINEARCH; fi
  wineboot -i >/dev/null 2>&1
}

for part in "${parts[@]}"; do
  echo "=== $part"
  case "$part" in
    native)
      scripts/install-deps.sh native
      build native
      ctest --preset native --parallel "$jobs" ;;
    sanitize)
      scripts/install-deps.sh native
      build sanitize
      ctest --preset sanitize --parallel "$jobs" ;;
    thread)
      scripts/install-deps.sh native
      build thread --target legacy_concurrency_test sexpr_concurrency_test
      ctest --preset thread --parallel "$jobs" -R Concurrency ;;
    fuzz)
      scripts/install-deps.sh native fuzz
      build fuzz
      scripts/fuzz.sh "$fuzz_seconds" ;;
    win32|win64)
      scripts/install-deps.sh native windows
      build "$part"
      (wine_prefix "$part" && ctest --preset "$part" --parallel "$jobs") ;;
    release)
      scripts/check-release.sh ;;
    *)
      echo "test.sh: unknown part $part" >&2; exit 2 ;;
  esac
done
echo "=== all parts passed: ${parts[*]}"
