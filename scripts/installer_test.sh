#!/usr/bin/env bash
# The Windows installer and the portable archive under Wine: builds both
# with CPack (dist/windows_installer.cmake), then in one fresh Wine prefix
#  - installs silently (/S) and checks the installed tree in
#    Program Files\Ravelist: every file we ship and no other, the programs
#    and the example as the build made them, no DLL that is neither beside
#    the programs nor Windows' own;
#  - uses the installed programs on a copy of the installed example:
#    romprep.exe makes its ROM data file, ravelist.exe -p packs it (the
#    packed file must be the Linux build's byte for byte, also when the INI
#    file is named by a pattern that matches another file after it),
#    srecconv.exe converts and devini.exe shows the device INI file, each
#    as the Linux program does;
#  - checks the Start-menu entry, the uninstall entry in the registry and
#    that a silent install leaves the PATH alone;
#  - unpacks the .zip and compares it with the installed tree;
#  - uninstalls silently and checks that nothing of ours is left: the
#    folder, the Start-menu folder, the registry keys.
#
# Usage: scripts/installer_test.sh WINDOWS_BUILD [NATIVE_BUILD]
#        (a mingw-w64 build folder; the native one defaults to build/release)
# RAVELIST_JOBS caps the parallel jobs of the builds (default: one per core).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
. "$top/scripts/lib.sh"
windows="${1:?usage: scripts/installer_test.sh WINDOWS_BUILD [NATIVE_BUILD]}"
native="${2:-build/release}"
jobs="${RAVELIST_JOBS:-$(nproc)}"
started=$SECONDS
fail() { echo "installer_test: $*" >&2; exit 1; }

echo "== The installer and the archive (CPack: NSIS, ZIP)"
[ -f "$windows/CMakeCache.txt" ] || configure_windows "$windows" OFF
[ -f "$native/CMakeCache.txt" ] || cmake -S "$top" -B "$native" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$windows" -j"$jobs" > /dev/null
cmake --build "$native" -j"$jobs" --target ravelist srecconv devini romprep example_order > /dev/null
windows="$(cd "$windows" && pwd)"
native="$(cd "$native" && pwd)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")"
package="ravelist-$version-win64"
rm -f "$windows/$package.exe" "$windows/$package.zip"
(cd "$windows" && cpack -G "NSIS;ZIP" > /dev/null)
[ -f "$windows/$package.exe" ] || fail "cpack made no $package.exe"
[ -f "$windows/$package.zip" ] || fail "cpack made no $package.zip"
echo "built $package.exe and $package.zip"

work="$(mktemp -d "${TMPDIR:-/tmp}/ravelist-installer.XXXXXX")"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  "$server" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unset DISPLAY

# Every file below a folder, relative to it, in name order.
tree_of() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
# Text as the Linux programs print and write it: LF line ends.
unix_text() { tr -d '\r' < "$1"; }

echo "== A silent install into a fresh Wine prefix"
# One server, kept running up to the uninstall, so that each start of a
# program after the first takes a fraction of a second.
mkdir -p "$WINEPREFIX"
"$server" -p || true
# The first program makes the prefix, and Wine says so.
"$wine" "$windows/$package.exe" /S 2> "$work/install.log" || fail "the installer failed: $(cat "$work/install.log")"
installed="$WINEPREFIX/drive_c/Program Files/Ravelist"
[ -d "$installed" ] || fail "nothing was installed in Program Files\\Ravelist"

# What we ship, named here from the source and the build tree.
example_files=(device.ini device.properties option.fdc program.s19 rom.s segment.sdc)
programs=(ravelist.exe srecconv.exe devini.exe romprep.exe)
documents=(messages.md device-description.md document-formats.md worked-example.md)
expected=(LICENSE.txt Uninstall.exe)
for name in "${documents[@]}"; do expected+=("docs/$name"); done
for exe in "${programs[@]}"; do expected+=("bin/$exe"); done
for name in "${example_files[@]}" device.desc README.md; do expected+=("examples/order/$name"); done
diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) <(tree_of "$installed") ||
  fail "the installed files differ from what we ship (< expected, > installed)"
cmp "$windows/core/app/ravelist.exe" "$installed/bin/ravelist.exe"
cmp "$windows/tools/srecconv/srecconv.exe" "$installed/bin/srecconv.exe"
cmp "$windows/tools/devini/devini.exe" "$installed/bin/devini.exe"
cmp "$windows/tools/romprep/romprep.exe" "$installed/bin/romprep.exe"
for name in "${example_files[@]}"; do
  cmp "$native/examples/order/$name" "$installed/examples/order/$name"
done
cmp "$top/examples/order/device.desc" "$installed/examples/order/device.desc"
cmp "$top/examples/README.md" "$installed/examples/order/README.md"
for name in "${documents[@]}"; do cmp "$top/docs/$name" "$installed/docs/$name"; done
cmp "$top/LICENSE" "$installed/LICENSE.txt"
# Every DLL a program imports is beside it or one of Windows' own.
system32="$WINEPREFIX/drive_c/windows/system32"
for exe in "${programs[@]}"; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$installed/bin/$exe" | sed -n 's/^\s*DLL Name: //p'); do
    [ -n "$(find "$installed/bin" "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ] ||
      fail "$exe imports $dll, which is neither installed nor Windows' own"
  done
done

echo "== The installed programs on a copy of the installed example"
w_bin='C:\Program Files\Ravelist\bin'
reference="$work/reference"
order="$work/order"
cp -r "$native/examples/order" "$reference"
cp -r "$installed/examples/order" "$order"
w_order="$(winpath "$order")"
# The order as a user makes it: the toolchain's image becomes the ROM data
# file, then the pack with the example's flash-security password.
"$native/tools/romprep/romprep" "$reference/device.ini" "$reference/program.s19" > /dev/null
"$native/core/app/ravelist" -p -d "$reference" -s1 M03 -s2 Demo2024pw "$reference/device.ini" > /dev/null
"$wine" "$w_bin\\romprep.exe" "$w_order\\device.ini" "$w_order\\program.s19" > "$work/romprep.out" ||
  fail "romprep.exe: $(cat "$work/romprep.out")"
grep -q "^CRC-32: 0x" "$work/romprep.out" || fail "romprep.exe printed no summary"
"$wine" "$w_bin\\ravelist.exe" -p -d "$w_order" -s1 M03 -s2 Demo2024pw "$w_order\\device.ini" \
  > "$work/pack.out" || fail "ravelist.exe -p: $(cat "$work/pack.out")"
unix_text "$work/pack.out" | grep -qx "Pack completed!" || fail "ravelist.exe -p: $(cat "$work/pack.out")"
cmp "$reference/ord001.pa0" "$order/ord001.pa0"
# ravelist.exe looks a pattern up itself and takes the first match by name;
# a C runtime expanding the pattern would hand it both names, and the last
# one, not a device INI file, would count.
rm "$order/ord001.pa0"
printf 'not a device INI file\r\n' > "$order/devz.ini"
"$wine" "$w_bin\\ravelist.exe" -p -d "$w_order" -s1 M03 -s2 Demo2024pw "$w_order\\dev*.ini" \
  > "$work/pattern.out" 2>&1 || fail "ravelist.exe -p with dev*.ini: $(cat "$work/pattern.out")"
cmp "$reference/ord001.pa0" "$order/ord001.pa0"
"$native/tools/srecconv/srecconv" -f 0 -s 3 -l 16 -o "$reference/rom.s37" "$reference/rom.s" > /dev/null
"$wine" "$w_bin\\srecconv.exe" -f 0 -s 3 -l 16 -o "$w_order\\rom.s37" "$w_order\\rom.s" > "$work/srecconv.out"
[ "$(unix_text "$work/srecconv.out")" = "srecconv.exe:Convert Completed" ] ||
  fail "srecconv.exe: $(cat "$work/srecconv.out")"
cmp <(unix_text "$order/rom.s37") "$reference/rom.s37"
"$native/tools/devini/devini" show "$reference/device.ini" > "$work/show.expected"
"$wine" "$w_bin\\devini.exe" show "$w_order\\device.ini" > "$work/show.out"
cmp <(unix_text "$work/show.out") "$work/show.expected"

echo "== The Start-menu entry, the registry, the PATH"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ravelist"
[ -f "$menu/Ravelist.lnk" ] || fail "no Start-menu entry Ravelist"
[ -f "$menu/Uninstall.lnk" ] || fail "no Start-menu entry Uninstall"
strings -a -el "$menu/Ravelist.lnk" | grep -qi 'Ravelist\\bin\\ravelist.exe' ||
  strings -a "$menu/Ravelist.lnk" | grep -qi 'Ravelist\\bin\\ravelist.exe' ||
  fail "the Start-menu entry does not open bin\\ravelist.exe"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ravelist'
vendor_key='HKLM\Software\ravelist developers\Ravelist'
"$wine" reg query "$uninstall_key" > "$work/uninstall.reg" 2>&1 || fail "no uninstall entry $uninstall_key"
grep -q "DisplayName.*Ravelist $version" "$work/uninstall.reg" || fail "the uninstall entry has no DisplayName"
grep -qi 'UninstallString.*Ravelist\\Uninstall.exe' "$work/uninstall.reg" ||
  fail "the uninstall entry does not name Uninstall.exe"
"$wine" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v PATH \
  > "$work/path.reg" 2>&1
"$wine" reg query 'HKCU\Environment' >> "$work/path.reg" 2>&1 || true
if grep -qi 'Ravelist' "$work/path.reg"; then fail "a silent install changed the PATH"; fi

echo "== The portable archive"
unzip -q "$windows/$package.zip" -d "$work/zip"
diff <(printf '%s\n' "${expected[@]}" | grep -vx Uninstall.exe | LC_ALL=C sort) <(tree_of "$work/zip/$package") ||
  fail "the archive's files differ from what we ship (< expected, > in the archive)"
while read -r name; do
  cmp "$installed/$name" "$work/zip/$package/$name"
done < <(tree_of "$work/zip/$package")

echo "== A silent uninstall"
# The uninstaller copies itself elsewhere, starts the copy and returns. The
# kept server stops (no program runs now), so that the one the uninstaller
# starts ends with its last program: waiting for the server waits for the
# copy.
"$server" -k 2>/dev/null || true
"$wine" 'C:\Program Files\Ravelist\Uninstall.exe' /S
"$server" -w
[ ! -e "$installed" ] || fail "left in Program Files\\Ravelist: $(tree_of "$installed" | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the Start-menu folder Ravelist is left"
if "$wine" reg query "$uninstall_key" > /dev/null 2>&1; then fail "the uninstall entry is left"; fi
if "$wine" reg query "$vendor_key" > /dev/null 2>&1; then fail "the key $vendor_key is left"; fi

echo "installer_test: the installer, the installed programs, the archive and the uninstaller work ($((SECONDS - started)) s)"
