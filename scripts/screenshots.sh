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
which="${1:-all}"
out="$top/docs/screenshots"
mkdir -p "$out"

# A display number of our own, free of other X servers.
free_display() {
  for n in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return; }
  done
  echo ":$((90 + RANDOM % 9))"
}

pids=()
work=""
cleanup() {
  [ -z "$work" ] || { WINEPREFIX="$work/prefix" /usr/lib/wine/wineserver64 -k 2>/dev/null || true; rm -rf "$work"; }
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

start_xvfb() {
  display="$(free_display)"
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
}

if [ "$which" = all ] || [ "$which" = linux ]; then
  bash scripts/setup.sh screenshots
  bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
  start_xvfb
  DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$(mktemp -d)" \
    "$top/build/release/tests/gui/gui_screenshots" "$top/examples/order" "$out"
fi

if [ "$which" = all ] || [ "$which" = windows ]; then
  bash scripts/setup.sh windows
  windows="${RAVELIST_WINDOWS_BUILD:-build/windows}"
  cmake -S "$top" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DRAVELIST_GUI=ON -DRAVELIST_BUILD_TESTS=ON > /dev/null
  cmake --build "$windows" -j"${RAVELIST_JOBS:-$(nproc)}" --target win32_screenshots
  work="$(mktemp -d "${TMPDIR:-/tmp}/ravelist-pictures.XXXXXX")"
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all
  start_xvfb
  export DISPLAY="$display"
  wine=/usr/lib/wine/wine64
  server=/usr/lib/wine/wineserver64
  "$server" -p || true
  "$wine" cmd /c exit > /dev/null 2>&1 || true
  # The frames drawn by Wine's virtual desktop with Wine's own fonts (the
  # caption buttons are glyphs of one); the dialogs' Courier New by its
  # metric twin from fonts-liberation.
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f > /dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x800 /f > /dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f > /dev/null 2>&1
  "$server" -k 2>/dev/null || true
  "$server" -w 2>/dev/null || true
  winpath() { local p="Z:$1"; echo "${p//\//\\}"; }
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
