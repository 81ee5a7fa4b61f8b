#!/usr/bin/env bash
# The main job on the bundled example order: sets everything up, builds a
# Release build, builds the example's device INI file from its readable
# description, makes the toolchain's image (objcopy S1 records) into the
# order's ROM data file with `romprep`, packs the data files with
# `ravelist -p`, unpacks the packed file again into a fresh folder with
# `ravelist -u`, and runs `romprep` on the unpacked ROM data file, whose
# checksums are those of the first run.
#
# Everything is written into a new temporary folder; the settings file of
# these runs goes there too, so the one you use is left alone.
# RAVELIST_JOBS caps the build's parallel jobs (default: one per core).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

bash scripts/setup.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release

ravelist="$top/build/release/core/app/ravelist"
devini="$top/build/release/tools/devini/devini"
romprep="$top/build/release/tools/romprep/romprep"
example="$top/examples/order"

work="$(mktemp -d "${TMPDIR:-/tmp}/ravelist-demo.XXXXXX")"
order="$work/order"
unpacked="$work/unpacked"
mkdir -p "$order" "$unpacked"
export XDG_CONFIG_HOME="$work/config"

cp "$example/program.s19" "$example/option.fdc" "$example/segment.sdc" "$example/device.properties" "$order/"
"$devini" build "$example/device.desc" "$order/device.ini"

echo
echo "== romprep $order/device.ini $order/program.s19"
"$romprep" "$order/device.ini" "$order/program.s19"

echo
# The password comes through the standard input (-s2 -), so that it
# stands on no command line that another user could read in the process list.
echo "== printf '%s\n' Demo2024pw | ravelist -p -d $order -s1 M03 -s2 - $order/device.ini"
printf '%s\n' Demo2024pw | "$ravelist" -p -d "$order" -s1 M03 -s2 - "$order/device.ini"

# -d names the folder of every file of the order, the packed file that
# unpack reads included: the packed file goes into the fresh folder first.
cp "$order"/*.pa0 "$unpacked/"
echo "== ravelist -u -d $unpacked $order/device.ini"
"$ravelist" -u -d "$unpacked" "$order/device.ini"

echo "== romprep -o $work/check.s $order/device.ini $unpacked/rom.s   (the same checksums)"
"$romprep" -o "$work/check.s" "$order/device.ini" "$unpacked/rom.s"

echo "== The files are in $work"
