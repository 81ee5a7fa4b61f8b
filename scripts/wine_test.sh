#!/usr/bin/env bash
# The Windows programs under Wine: cross-compiles ravelist.exe (with its
# Win32 window), srecconv.exe, devini.exe and romprep.exe with mingw-w64,
# then
#  - runs the end-to-end tests and srecconv's command-line, conversion and
#    output-file tests of the native build against them. The tests hand the programs
#    Windows paths (drive Z:, which Wine maps to /, with backslashes): the
#    orders' folders hold dots and blanks in their names, the device INI
#    files name their files in another letter case than the disk, a packed
#    file is read-only; and they expect what Windows gives: srecconv.exe
#    names itself with its extension, text output has CR LF line ends, the
#    settings file lives beside ravelist.exe. These run without a display,
#    so GUI mode reports that it cannot open its window;
#  - on an X server of its own (Xvfb) in a Wine virtual desktop, runs the
#    window's tests (tests/win32/), which drive the real dialogs (their
#    small-screen ones again on an 800 x 600 desktop at 192 dpi), and one
#    end-to-end run of the window: ravelist.exe started on the example
#    order, packed through its Pack dialog by a driver program from
#    outside, closed with End(&X); its packed file must be the batch run's;
#  - the installer and the portable archive (scripts/installer_test.sh).
#
# Usage: scripts/wine_test.sh [NATIVE_BUILD [WINDOWS_BUILD]]
#        (defaults build/release and build/windows)
# RAVELIST_JOBS caps the parallel jobs of the builds (default: one per core).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
. "$top/scripts/lib.sh"
native="${1:-build/release}"
windows="${2:-build/windows}"
jobs="${RAVELIST_JOBS:-$(nproc)}"

bash scripts/setup.sh windows
echo "== Windows programs (mingw-w64)"
configure_windows "$windows" ON
cmake --build "$windows" -j"$jobs" --target ravelist srecconv devini romprep win32_window_tests win32_pack_driver
cmake -S "$top" -B "$native" > /dev/null
cmake --build "$native" -j"$jobs" --target e2e_tests srecconv_tests example_order

work="$(mktemp -d "${TMPDIR:-/tmp}/ravelist-wine.XXXXXX")"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
xvfb=""
cleanup() {
  "$server" -k 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unset DISPLAY

# The programs in a folder of their own: ravelist.exe writes its settings
# file beside itself.
bin="$work/bin"
mkdir -p "$bin"
cp "$windows/core/app/ravelist.exe" "$windows/tools/srecconv/srecconv.exe" "$windows/tools/devini/devini.exe" \
  "$windows/tools/romprep/romprep.exe" "$windows/tests/win32/win32_window_tests.exe" \
  "$windows/tests/win32/win32_pack_driver.exe" "$bin/"

echo "== Wine prefix (the first start takes a few seconds)"
start_wine

echo "== ravelist.exe, devini.exe and romprep.exe: the end-to-end tests"
RAVELIST_WINDOWS_BIN="$bin" "$native/tests/e2e/e2e_tests" --gtest_brief=1

echo "== srecconv.exe: the command-line, conversion and output-file tests"
SRECCONV_WINDOWS_EXE="$bin/srecconv.exe" "$native/tests/srecconv/srecconv_tests" --gtest_brief=1 \
  --gtest_filter='Srecconv/CommandLine.*:Srecconv/Wildcards.*:Srecconv/Conversion.*:Srecconv/DataLoss.*:Srecconv/Warnings.*:Srecconv/InputReading.*:Srecconv/OutputFile.*:SrecconvOutputFile.*:Srecconv/OutputIdentity.*:Srecconv/Leftovers.*:SrecconvLeftovers.*:Srecconv/StandardOutput.*'

echo "== The window of ravelist.exe (Xvfb, Wine virtual desktop)"
start_xvfb 37 99 "$work/xvfb.log"
export DISPLAY="$display"
wine_desktop

"$wine" "$bin/win32_window_tests.exe" --gtest_brief=1

echo "== The window on a small screen: 800 x 600 pixels at 192 dots an inch"
# Wine reads the scale as a program starts: a desktop of that size and the
# scale for the small-screen tests (which fail there if the screen is not
# so, and are skipped in the pass above), then the usual ones again.
small_screen() {
  "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$1" /f > /dev/null 2>&1
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$2" /f > /dev/null 2>&1
  restart_wine_server
}
small_screen 800x600 192
RAVELIST_SMALL_SCREEN=1 "$wine" "$bin/win32_window_tests.exe" --gtest_brief=1 --gtest_filter='SmallScreen*' \
  | tee "$work/small_screen.out"
grep -q '^\[  PASSED  \] [1-9]' "$work/small_screen.out" || {
  echo "wine_test: no small-screen test passed" >&2
  exit 1
}
small_screen 1280x800 96

echo "== ravelist.exe end to end: a pack through the Pack dialog, as the batch run packs"
order="$work/order"
cp -r "$native/examples/order" "$order"
w_order="$(winpath "$order")"
"$wine" "$bin/ravelist.exe" -p -d "$w_order" "$w_order\\device.ini" > "$work/batch.out"
mv "$order/ord001.pa0" "$work/batch.pa0"
rm -f "$bin/ravelist.ini"
"$wine" "$bin/ravelist.exe" "$w_order\\device.ini" > "$work/window.out" 2>&1 &
window=$!
driver=0
"$wine" "$bin/win32_pack_driver.exe" "$w_order" "$w_order\\ord001.pa0" || driver=$?
window_rc=0
wait "$window" || window_rc=$?
if [ "$driver" -ne 0 ] || [ "$window_rc" -ne 0 ]; then
  echo "wine_test: the window's end-to-end run failed (driver $driver, ravelist.exe $window_rc)" >&2
  cat "$work/window.out" >&2
  exit 1
fi
cmp "$work/batch.pa0" "$order/ord001.pa0"
# End(&X) wrote the settings file: the INI path as start-up loaded it.
expected_ini="$(printf '%s\r' "$w_order\\DEVICE.INI" | tr '[:lower:]' '[:upper:]')"
[ "$(cat "$bin/ravelist.ini")" = "$expected_ini" ] || {
  echo "wine_test: the settings file holds \"$(cat "$bin/ravelist.ini")\"" >&2
  exit 1
}
echo "== The installer and the portable archive"
bash scripts/installer_test.sh "$windows" "$native"
echo "wine_test: the Windows programs pass"
