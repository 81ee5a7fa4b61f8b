#!/usr/bin/env bash
# Draws the windows and every dialog into docs/screenshots/ (PNG), on the
# bundled example order: the Linux window (Qt) under Xvfb, and the Windows
# window (Win32, ravelist.exe's) under Wine in a virtual desktop on Xvfb
# (windows-*.png). Installs what it needs like the other scripts.
#
# Usage: scripts/screenshots.sh [linux | windows | all]   (default all)
# RAVELIST_JOBS caps the parallel jobs of the builds (default: one per core).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
. "$top/scripts/lib.sh"
which="${1:-all}"
out="$top/docs/screenshots"
mkdir -p "$out"

pids=()
work=""
cleanup() {
  [ -z "$work" ] || { WINEPREFIX="$work/prefix" "$server" -k 2>/dev/null || true; rm -rf "$work"; }
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# An X server of our own on a display number from :90 on.
start_screen() {
  start_xvfb 90 130 /dev/null
  pids+=("$xvfb")
}

if [ "$which" = all ] || [ "$which" = linux ]; then
  bash scripts/setup.sh screenshots
  bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
  start_screen
  DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$(mktemp -d)" \
    "$top/build/release/tests/gui/gui_screenshots" "$top/examples/order" "$out"
fi

if [ "$which" = all ] || [ "$which" = windows ]; then
  bash scripts/setup.sh windows
  windows="${RAVELIST_WINDOWS_BUILD:-build/windows}"
  configure_windows "$windows" ON
  cmake --build "$windows" -j"${RAVELIST_JOBS:-$(nproc)}" --target win32_screenshots
  work="$(mktemp -d "${TMPDIR:-/tmp}/ravelist-pictures.XXXXXX")"
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all
  start_screen
  export DISPLAY="$display"
  start_wine
  # The frames drawn by Wine's virtual desktop with Wine's own fonts (the
  # caption buttons are glyphs of one).
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  wine_desktop
  "$wine" "$windows/tests/win32/win32_screenshots.exe" "$(winpath "$top/examples/order")" "$(winpath "$out")"
  # The program stores its pictures uncompressed; packed here, losslessly.
  python3 - "$out"/windows-*.png <<'PY'
import struct, sys, zlib
for path in sys.argv[1:]:
    data = open(path, 'rb').read()
    chunks, at = [], 8
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        chunks.append((kind, data[at + 8:at + 8 + length]))
        at += 12 + length
    pixels = zlib.decompress(b''.join(body for kind, body in chunks if kind == b'IDAT'))
    out = [data[:8]]
    for kind, body in chunks:
        if kind == b'IDAT':
            if pixels is None:
                continue
            body, pixels = zlib.compress(pixels, 9), None
        out.append(struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body)))
    open(path, 'wb').write(b''.join(out))
PY
fi
ls -l "$out"
