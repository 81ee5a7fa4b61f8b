#!/usr/bin/env bash
# Builds the Debian package of a build folder with CPack, unpacks it into a
# scratch root (dpkg -x) and uses what it installed: ravelist packs and
# unpacks the installed example order with the installed programs, the
# window module is found, and every manual page renders without a warning.
#
# Usage: scripts/package_test.sh BUILD_FOLDER   (a configured and built tree)
set -euo pipefail
build=$(cd "$1" && pwd)

( cd "$build" && cpack -G DEB > /dev/null )
package=$(ls -t "$build"/ravelist*_*.deb | head -n 1)
echo "package: $(basename "$package")"
dpkg-deb -f "$package" Package Version Depends

root=$(mktemp -d "${TMPDIR:-/tmp}/ravelist-package.XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg -x "$package" "$root"
bin=$root/usr/bin
export XDG_CONFIG_HOME=$root/config
fail() { echo "package_test: $*" >&2; exit 1; }

for exe in ravelist srecconv devini romprep; do
  [[ -x $bin/$exe ]] || fail "usr/bin/$exe is missing"
done
"$bin/ravelist" --version | grep -qx "ravelist [0-9.]*" || fail "ravelist --version"
"$bin/devini" --version | grep -qx "devini [0-9.]*" || fail "devini --version"
"$bin/romprep" --version | grep -qx "romprep [0-9.]*" || fail "romprep --version"

# The installed example order, packed and unpacked elsewhere.
order=$root/work/order
back=$root/work/back
mkdir -p "$order" "$back"
cp "$root"/usr/share/ravelist/examples/order/* "$order/"
# The example's toolchain image becomes its ROM data file, as a user makes it.
"$bin/romprep" "$order/device.ini" "$order/program.s19" > "$root/romprep.out" ||
  fail "romprep on the installed example: $(cat "$root/romprep.out")"
grep -q "^CRC-32: 0x" "$root/romprep.out" || fail "no romprep summary"
"$bin/ravelist" -p -d "$order" -s1 M03 -s2 Demo2024pw "$order/device.ini" > "$root/pack.out" ||
  fail "ravelist -p on the installed example: $(cat "$root/pack.out")"
grep -qx "Pack completed!" "$root/pack.out" || fail "no pack report"
cp "$order/ord001.pa0" "$back/"
"$bin/ravelist" -u -d "$back" "$order/device.ini" > "$root/unpack.out" ||
  fail "ravelist -u on the installed example"
grep -qx "Unpack completed!" "$root/unpack.out" || fail "no unpack report"
# Unpacked files end in 0x1A and CR LF lines; the data is the same.
for name in option.fdc segment.sdc; do
  tr -d '\r\032' < "$back/$name" | cmp -s - <(tr -d '\r' < "$order/$name") || fail "$name differs after the round trip"
done
"$bin/srecconv" -f 0 -s 3 -l 16 -o "$root/work/rom.s37" "$order/rom.s" > /dev/null || fail "srecconv"
"$bin/devini" show "$order/device.ini" | grep -q "^model_name=" || fail "devini show"

# The window module is where the program looks for it: GUI mode without a
# display then says so (instead of saying that the module is missing).
if [[ -e $root/usr/lib/ravelist/ravelist-window.so ]]; then
  message=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/ravelist" 2>&1 || true)
  [[ $message == *"no display"* ]] || fail "the window module was not loaded: $message"
fi

for page in ravelist srecconv devini romprep; do
  file=$root/usr/share/man/man1/$page.1.gz
  [[ -f $file ]] || fail "the manual page $page(1) is missing"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 > /dev/null || echo "man failed")
  [[ -z $warnings ]] || fail "$page(1): $warnings"
done
echo "package_test: the installed programs, example and manual pages work"
