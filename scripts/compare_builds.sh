#!/usr/bin/env bash
# Packs the same orders with two builds and compares what they write: an
# earlier revision (BASE_REV, default 3eb503b) and the working tree, both
# Release builds without the window. The orders are the golden order of
# the end-to-end tests (tests/e2e/fixtures/golden, with -s1 M03 -s2
# Secret#1) and the property test's 3,000 generated orders, which
# order_dump (built from the working tree) writes as folders. Each build
# packs every order itself: its own `devini build` makes the device INI
# file from the order's description, its own `ravelist -p -d` packs (with
# -s1 and -s2 where the order has a security block). For every order the
# packed file must be byte for byte the same, and so must everything else
# the two runs leave: the other files in the order's folder, the settings
# file, what the programs print and their exit statuses.
#
# Usage: scripts/compare_builds.sh [BASE_REV]
# The revision's files are taken with `git archive` into build/compare/
# (the repository itself is left as it is); the builds and the runs are
# there too. RAVELIST_JOBS caps the parallel jobs (default: one per core).
# Exits 1 when any order differs (its runs are kept in
# build/compare/differs/), 0 when none does.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
base_rev="${1:-3eb503b}"
jobs="${RAVELIST_JOBS:-$(nproc)}"
work="$top/build/compare"

commit="$(git -C "$top" rev-parse --verify --quiet "$base_rev^{commit}")" || {
  echo "compare_builds: $base_rev names no commit" >&2
  exit 2
}

echo "== Building $base_rev (${commit:0:7}) and the working tree (Release, no window)"
rm -rf "$work/orders" "$work/runs" "$work/differs"
mkdir -p "$work/orders" "$work/runs"
# The revision's files are taken again only for another revision, so that
# a second comparison with the same one builds nothing anew.
if [ "$(cat "$work/base-source.commit" 2>/dev/null)" != "$commit" ]; then
  rm -rf "$work/base-source" "$work/base"
  mkdir -p "$work/base-source"
  git -C "$top" archive "$commit" | tar -x -C "$work/base-source"
  echo "$commit" > "$work/base-source.commit"
fi
build_tree() { # source folder, build folder, tests ON/OFF, targets...
  local source="$1" build="$2" tests="$3"
  shift 3
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DRAVELIST_GUI=OFF \
    -DRAVELIST_BUILD_TESTS="$tests" >/dev/null
  cmake --build "$build" -j"$jobs" --target "$@" >/dev/null
}
build_tree "$work/base-source" "$work/base" OFF ravelist devini
build_tree "$top" "$work/head" ON ravelist devini order_dump

echo "== Writing the orders"
golden="$work/orders/golden"
mkdir -p "$golden/files"
cp "$top"/tests/e2e/fixtures/golden/{rom.s,rom.hex,option.fdc,segment.sdc} "$golden/files/"
cp "$top/tests/e2e/fixtures/golden/device.desc" "$golden/"
printf '%s\n' -s1 M03 -s2 'Secret#1' > "$golden/pack.args"
echo ORD7X1.pa0 > "$golden/packed.name"
"$work/head/tests/property/order_dump" "$work/orders"

# One order with one build: the order's files in a folder of their own,
# the INI file built there, the pack, and what it printed and returned
# beside them. Both builds run in the same folder, one after the other, so
# that the paths they print are the same.
pack_order() { # build folder, order folder, run folder
  local build="$1" order="$2" run="$3" rc=0
  local -a args=()
  mkdir -p "$run/order" "$run/config"
  cp -R "$order/files/." "$run/order/"
  mapfile -t args < "$order/pack.args"
  "$build/tools/devini/devini" build "$order/device.desc" "$run/order/device.ini" >"$run/devini.out" 2>&1 || rc=$?
  echo "$rc" > "$run/devini.status"
  rc=0
  # A build of a revision from before the layers moved under core/ holds
  # the program at app/ravelist.
  local ravelist="$build/core/app/ravelist"
  [ -x "$ravelist" ] || ravelist="$build/app/ravelist"
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$run/config" "$ravelist" \
    -p -d "$run/order" "${args[@]}" "$run/order/device.ini" >"$run/ravelist.out" 2>"$run/ravelist.err" || rc=$?
  echo "$rc" > "$run/ravelist.status"
}

# Prints one line per order: its name, then "identical" (the packed file
# and everything else alike), "refused" (neither build packed it, both
# alike) or "differs".
compare_order() { # order name
  local name="$1" run="$work/runs/$1" packed
  packed="$(cat "$work/orders/$name/packed.name")"
  pack_order "$work/base" "$work/orders/$name" "$run"
  mv "$run" "$run.base"
  pack_order "$work/head" "$work/orders/$name" "$run"
  mv "$run" "$run.head"
  if ! diff -r "$run.base" "$run.head" >/dev/null; then
    mkdir -p "$work/differs"
    mv "$run.base" "$run.head" "$work/differs/"
    echo "$name differs"
    return
  fi
  if [ -f "$run.head/order/$packed" ]; then
    echo "$name identical"
  else
    echo "$name refused $(head -n 1 "$run.head/ravelist.err")"
  fi
  rm -rf "$run.base" "$run.head"
}
export work
export -f pack_order compare_order

echo "== Packing every order with both builds ($jobs at a time)"
results="$work/results.txt"
find "$work/orders" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort \
  | xargs -P "$jobs" -n 50 bash -c 'for name; do compare_order "$name"; done' _ > "$results"

orders="$(find "$work/orders" -mindepth 1 -maxdepth 1 -type d | wc -l)"
identical="$(grep -c ' identical$' "$results" || true)"
refused="$(grep -c ' refused ' "$results" || true)"
differs="$(grep -c ' differs$' "$results" || true)"
echo "$orders orders, $identical packed files identical"
if [ "$refused" -gt 0 ]; then
  echo "$refused orders packed by neither build, with the same messages:"
  sed -n 's/^[^ ]* refused /  /p' "$results" | sort | uniq -c
fi
if [ "$differs" -gt 0 ] || [ "$((identical + refused))" -ne "$orders" ]; then
  echo "$differs orders differ (their runs are in $work/differs):"
  grep ' differs$' "$results" | head -n 20
  exit 1
fi
