# Shared by the scripts that build or run the Windows programs
# (wine_test.sh, installer_test.sh, screenshots.sh): the mingw-w64 build,
# Wine, and an X server of their own. Sourced, after `top` names the
# source tree:
#   . "$top/scripts/lib.sh"

# Wine's loader and its server. Debian's wine64 package puts no wine64 on
# the PATH, and its wineserver wrapper starts the server with -p0.
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver64

# configure_windows FOLDER TESTS: configures the Windows programs in
# FOLDER, a mingw-w64 Release build with the Win32 window, its tests ON or
# OFF.
configure_windows() {
  cmake -S "$top" -B "$1" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DRAVELIST_GUI=ON -DRAVELIST_BUILD_TESTS="$2" > /dev/null
}

# A path as the Windows programs see it: on drive Z:, with backslashes.
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }

# start_wine: one server for WINEPREFIX, kept running, started before the
# first program, so that later starts take a fraction of a second; then a
# first program, which makes the prefix (the first start takes a few
# seconds).
start_wine() {
  "$server" -p || true
  "$wine" cmd /c exit > /dev/null 2>&1 || true
}

# restart_wine_server: the server stops, and a new one, which reads the
# registry anew, starts and is kept running.
restart_wine_server() {
  "$server" -k 2>/dev/null || true
  "$server" -w 2>/dev/null || true
  "$server" -p || true
}

# wine_desktop: every window in one virtual desktop of 1280 x 800, which
# draws the frames; the dialogs' font, Courier New, by its metric twin
# from fonts-liberation. Restarts the server, which then holds them.
wine_desktop() {
  "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f > /dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x800 /f > /dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f > /dev/null 2>&1
  restart_wine_server
}

# start_xvfb FIRST LAST LOG: an X server of our own (Xvfb, 1280 x 800) on
# the first display number from FIRST to LAST that no other X server
# holds, its output in LOG. Sets `display` (":N") and `xvfb` (its process)
# and waits until it takes connections.
start_xvfb() {
  local n
  display=""
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  if [ -z "$display" ]; then
    echo "$(basename "$0"): no free X display from :$1 to :$2" >&2
    return 1
  fi
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp > "$3" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
}
