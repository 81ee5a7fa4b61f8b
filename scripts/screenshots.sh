#!/usr/bin/env bash
# Draws the window and every dialog under Xvfb, on the bundled example
# order, into docs/screenshots/ (PNG). Installs what it needs (Qt, the
# fonts, Xvfb) like the other scripts.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
bash scripts/setup.sh screenshots
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
out="$top/docs/screenshots"
mkdir -p "$out"
display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$(mktemp -d)" \
  "$top/build/release/tests/gui/gui_screenshots" "$top/examples/order" "$out"
ls -l "$out"
