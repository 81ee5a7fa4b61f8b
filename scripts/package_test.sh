#!/usr/bin/env bash
# Builds the Debian package of a build folder with CPack and checks it as
# Debian would: lintian (every tag it reports must be one of
# dist/lintian-expected.txt), no maintainer scripts, the package's own
# documentation folder, and for the package with the window its desktop
# entry (desktop-file-validate) and AppStream entry (appstreamcli). Then it
# unpacks the package into a scratch root (dpkg -x) and uses what it
# installed: ravelist packs and unpacks the installed example order with
# the installed programs, the window module is found, and every manual page
# renders without a warning. The module is also found in a tree installed
# with cmake --install --prefix.
# As root it also installs the package with apt-get, uses it, removes and
# purges it, and checks that nothing of it is left, dpkg's state included;
# otherwise it says that it skipped that.
#
# Usage: scripts/package_test.sh BUILD_FOLDER   (a configured and built tree)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)

root=$(mktemp -d "${TMPDIR:-/tmp}/ravelist-package.XXXXXX")
name=""
installed_by_us=0
clean_up() {
  # A failed run must not leave the package installed: the next package
  # (the two conflict) and the next run start from a clean system.
  if [[ $installed_by_us == 1 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y "$name" > /dev/null 2>&1 || true
  fi
  rm -rf "$root"
}
trap clean_up EXIT
fail() { echo "package_test: $*" >&2; exit 1; }
export XDG_CONFIG_HOME=$root/config

( cd "$build" && cpack -G DEB > "$root/cpack.out" 2>&1 ) || fail "cpack: $(cat "$root/cpack.out")"
package=$(ls -t "$build"/ravelist*_*.deb | head -n 1)
name=$(dpkg-deb -f "$package" Package)
version=$(dpkg-deb -f "$package" Version)
echo "package: $(basename "$package")"
dpkg-deb -f "$package" Package Version Section Homepage Provides Conflicts Replaces Depends

# lintian, at its strictest. Every tag left is listed, with why it stays,
# in dist/lintian-expected.txt.
lintian_status=0
lintian -i -I -E --pedantic "$package" > "$root/lintian.out" 2>&1 || lintian_status=$?
[[ $lintian_status -le 1 ]] || fail "lintian did not run: $(cat "$root/lintian.out")"
expected_tags=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$top/dist/lintian-expected.txt" | awk '{print $1}')
unexpected=""
while read -r line; do
  tag=$(awk '{print $3}' <<< "$line")
  grep -qxF "$tag" <<< "$expected_tags" || unexpected+="$line"$'\n'
done < <(grep -E "^[EWIPXC]: $name( [a-z]+)?: " "$root/lintian.out" || true)
[[ -z $unexpected ]] || fail "lintian tags that dist/lintian-expected.txt does not explain:"$'\n'"$unexpected"
echo "lintian: $(grep -cE "^[EWIPXC]: " "$root/lintian.out" || true) tags, each of them expected"
grep -E "^[EWIPXC]: " "$root/lintian.out" || true

# No maintainer scripts: nothing runs on install or removal, and removing
# the package leaves nothing of it (no configuration-files state).
dpkg-deb -e "$package" "$root/control"
scripts=$(ls "$root/control" | grep -vxE "control|md5sums" || true)
[[ -z $scripts ]] || fail "the package has maintainer scripts: $scripts"

dpkg -x "$package" "$root"
bin=$root/usr/bin

# The package's own documentation folder: the copyright file plain, the
# changelog (of this version) and every larger document compressed.
doc=$root/usr/share/doc/$name
[[ $(ls "$root/usr/share/doc") == "$name" ]] || fail "documentation outside usr/share/doc/$name: $(ls "$root/usr/share/doc")"
grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" ||
  fail "usr/share/doc/$name/copyright is not in the machine-readable format"
grep -qx "License: Expat" "$doc/copyright" || fail "usr/share/doc/$name/copyright names no MIT (Expat) licence"
gzip -dc "$doc/changelog.gz" > "$root/changelog"
[[ $(dpkg-parsechangelog -l "$root/changelog" -S Version) == "$version" ]] ||
  fail "the changelog's last entry is not version $version"
for document in README.md messages.md architecture.md device-description.md document-formats.md worked-example.md; do
  gzip -t "$doc/$document.gz" 2> /dev/null || fail "usr/share/doc/$name/$document.gz is missing or damaged"
done

for exe in ravelist srecconv devini romprep; do
  [[ -x $bin/$exe ]] || fail "usr/bin/$exe is missing"
done
"$bin/ravelist" --version | grep -qx "ravelist [0-9.]*" || fail "ravelist --version"
"$bin/devini" --version | grep -qx "devini [0-9.]*" || fail "devini --version"
"$bin/romprep" --version | grep -qx "romprep [0-9.]*" || fail "romprep --version"

# Uses the programs of BIN on a copy of the example order in EXAMPLE,
# working in WORK: romprep, pack, unpack elsewhere, srecconv and devini.
use_example() {
  local bin=$1 example=$2 work=$3
  local order=$work/order back=$work/back
  mkdir -p "$order" "$back"
  cp "$example"/* "$order/"
  # The example's toolchain image becomes its ROM data file, as a user makes it.
  "$bin/romprep" "$order/device.ini" "$order/program.s19" > "$work/romprep.out" ||
    fail "romprep on the installed example: $(cat "$work/romprep.out")"
  grep -q "^CRC-32: 0x" "$work/romprep.out" || fail "no romprep summary"
  "$bin/ravelist" -p -d "$order" -s1 M03 -s2 Demo2024pw "$order/device.ini" > "$work/pack.out" ||
    fail "ravelist -p on the installed example: $(cat "$work/pack.out")"
  grep -qx "Pack completed!" "$work/pack.out" || fail "no pack report"
  cp "$order/ord001.pa0" "$back/"
  "$bin/ravelist" -u -d "$back" "$order/device.ini" > "$work/unpack.out" ||
    fail "ravelist -u on the installed example"
  grep -qx "Unpack completed!" "$work/unpack.out" || fail "no unpack report"
  # Unpacked files end in 0x1A and CR LF lines; the data is the same.
  for file in option.fdc segment.sdc; do
    tr -d '\r\032' < "$back/$file" | cmp -s - <(tr -d '\r' < "$order/$file") || fail "$file differs after the round trip"
  done
  "$bin/srecconv" -f 0 -s 3 -l 16 -o "$work/rom.s37" "$order/rom.s" > /dev/null || fail "srecconv"
  "$bin/devini" show "$order/device.ini" | grep -q "^model_name=" || fail "devini show"
}

# The window module is where the program BIN/ravelist looks for it: GUI
# mode without a display then says so (instead of saying that the module
# is missing).
window_opens() {
  local message
  message=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1/ravelist" 2>&1 || true)
  [[ $message == *"no display"* ]] || fail "the window module was not loaded ($2): $message"
}

use_example "$bin" "$root/usr/share/ravelist/examples/order" "$root/work"

modules=$(cd "$root" && ls usr/lib/*/ravelist/ravelist-window.so 2> /dev/null || true)
if [[ $name == ravelist ]]; then
  [[ $modules == usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/ravelist/ravelist-window.so ]] ||
    fail "the window module is not in the multiarch library folder: ${modules:-none}"
  window_opens "$bin" "dpkg -x"
  # The same layout installed by cmake into a prefix of one's own.
  cmake --install "$build" --prefix "$root/prefix" > /dev/null
  window_opens "$root/prefix/bin" "cmake --install --prefix"

  desktop=$root/usr/share/applications/org.ravelist.ravelist.desktop
  metainfo=$root/usr/share/metainfo/org.ravelist.ravelist.metainfo.xml
  [[ -f $desktop && -f $metainfo ]] || fail "the desktop entry or its AppStream entry is missing"
  desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
  appstreamcli validate --no-net --pedantic --strict --explain "$metainfo" ||
    fail "appstreamcli validate $metainfo"
  appstreamcli validate-tree --no-net --pedantic --strict "$root" > "$root/validate-tree.out" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$root/validate-tree.out")"
  echo "desktop-file-validate and appstreamcli validate: no findings"
else
  # The batch-only package ships no window, so nothing that opens one.
  [[ -z $modules && ! -e $root/usr/share/applications && ! -e $root/usr/share/metainfo ]] ||
    fail "the batch-only package ships a part of the window"
fi

for page in ravelist srecconv devini romprep; do
  file=$root/usr/share/man/man1/$page.1.gz
  [[ -f $file ]] || fail "the manual page $page(1) is missing"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 > /dev/null || echo "man failed")
  [[ -z $warnings ]] || fail "$page(1): $warnings"
done
# ravelist(1) describes the window and its module exactly where the package
# has them.
window_words=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/ravelist.1.gz" 2> /dev/null |
  grep -iwE "window|module|display|qt" || true)
if [[ $name == ravelist ]]; then
  [[ $window_words == *ravelist-window.so* ]] || fail "ravelist(1) does not describe the window"
else
  [[ -z $window_words ]] || fail "ravelist(1) of $name describes a window it does not ship:"$'\n'"$window_words"
fi
echo "package_test: the unpacked programs, example and manual pages work"

# Installed for real: apt-get installs it with its dependencies, the
# installed programs work, and removal leaves nothing of it behind.
if [[ $(id -u) != 0 ]]; then
  echo "package_test: not root: skipped installing $name with apt-get, using and removing it"
  exit 0
fi
installed_state() { dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2> /dev/null || true; }
for other in ravelist ravelist-batch; do
  case $(installed_state "$other") in
    "" | "un "*) ;;
    *) fail "$other is installed already; purge it first (this test installs and removes $name)" ;;
  esac
done
installed_by_us=1
DEBIAN_FRONTEND=noninteractive apt-get install -y "$package" > "$root/apt-install.out" 2>&1 ||
  fail "apt-get install $package: $(cat "$root/apt-install.out")"
[[ $(installed_state "$name") == "ii "* ]] || fail "$name is not installed after apt-get install"
use_example /usr/bin /usr/share/ravelist/examples/order "$root/installed"
[[ $name != ravelist ]] || window_opens /usr/bin "apt-get install"

DEBIAN_FRONTEND=noninteractive apt-get remove -y "$name" > "$root/apt-remove.out" 2>&1 ||
  fail "apt-get remove $name: $(cat "$root/apt-remove.out")"
case $(installed_state "$name") in
  "" | "un "*) ;;
  *) fail "$name is left in the state '$(installed_state "$name")' after apt-get remove" ;;
esac
# Without configuration files or scripts dpkg forgets the removed package
# at once; were it still known, purging must make it so.
if [[ -n $(installed_state "$name") ]]; then
  DEBIAN_FRONTEND=noninteractive apt-get purge -y "$name" > "$root/apt-purge.out" 2>&1 ||
    fail "apt-get purge $name: $(cat "$root/apt-purge.out")"
  case $(installed_state "$name") in
    "" | "un "*) ;;
    *) fail "$name is left in the state '$(installed_state "$name")' after apt-get purge" ;;
  esac
fi
installed_by_us=0
# Every file of the package is gone, and every folder of it too unless
# another package holds it (/usr/bin).
left=""
while read -r path; do
  path=${path#.}
  [[ $path == / ]] && continue
  path=${path%/}
  if [[ -d $path && ! -L $path ]]; then
    dpkg-query -S "$path" > /dev/null 2>&1 || left+="$path"$'\n'
  elif [[ -e $path || -L $path ]]; then
    left+="$path"$'\n'
  fi
done < <(dpkg -c "$package" | awk '{print $6}')
[[ -z $left ]] || fail "left after removing $name:"$'\n'"$left"
echo "package_test: $name installed with apt-get, used, removed and purged; nothing of it is left"
