#!/usr/bin/env bash
# The Windows programs under Wine: cross-compiles ravelist.exe, srecconv.exe,
# devini.exe and romprep.exe with mingw-w64 (build/windows), then runs the end-to-end
# tests and srecconv's command-line and conversion tests of the native build
# against them. The tests hand the programs Windows paths (drive Z:, which
# Wine maps to /, with backslashes): the orders' folders hold dots and blanks
# in their names, the device INI files name their files in another letter
# case than the disk, a packed file is read-only; and they expect what
# Windows gives: srecconv.exe names itself with its extension, text output
# has CR LF line ends, the settings file lives beside ravelist.exe.
#
# Usage: scripts/wine_test.sh [NATIVE_BUILD]   (default build/release)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
native="${1:-build/release}"
jobs="$(nproc)"

bash scripts/setup.sh windows
echo "== Windows programs (mingw-w64)"
cmake -S "$top" -B build/windows -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DRAVELIST_BUILD_TESTS=OFF > /dev/null
cmake --build build/windows -j"$jobs" --target ravelist srecconv devini romprep
cmake -S "$top" -B "$native" > /dev/null
cmake --build "$native" -j"$jobs" --target e2e_tests srecconv_tests

work="$(mktemp -d "${TMPDIR:-/tmp}/ravelist-wine.XXXXXX")"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
wine=/usr/lib/wine/wine64
# The server itself: Debian's wineserver wrapper starts it with -p0.
server=/usr/lib/wine/wineserver64
cleanup() { "$server" -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# The programs in a folder of their own: ravelist.exe writes its settings
# file beside itself.
bin="$work/bin"
mkdir -p "$bin"
cp build/windows/app/ravelist.exe build/windows/srecconv/srecconv.exe build/windows/tools/devini/devini.exe \
  build/windows/tools/romprep/romprep.exe "$bin/"

echo "== Wine prefix (the first start takes a few seconds)"
# One server for the whole run, started before the first program, so that
# later starts take a fraction of a second.
"$server" -p || true
"$wine" cmd /c exit > /dev/null 2>&1 || true

echo "== ravelist.exe, devini.exe and romprep.exe: the end-to-end tests"
RAVELIST_WINDOWS_BIN="$bin" "$native/tests/e2e/e2e_tests" --gtest_brief=1

echo "== srecconv.exe: the command-line and conversion tests"
SRECCONV_WINDOWS_EXE="$bin/srecconv.exe" "$native/tests/srecconv/srecconv_tests" --gtest_brief=1 \
  --gtest_filter='Srecconv/CommandLine.*:Srecconv/Conversion.*:Srecconv/DataLoss.*:Srecconv/InputReading.*'
echo "wine_test: the Windows programs pass"
