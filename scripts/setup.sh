#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (nothing else is
# downloaded). Safe to run again. Arguments add groups:
#   fuzz         clang and its sanitizer and fuzzer runtimes (fuzz targets)
#   screenshots  Xvfb, which scripts/screenshots.sh draws the windows in
#   bench        hyperfine, srecord, binutils and time, for bench/run
#   style        clang-format, whose clang-format-diff scripts/style_check.sh runs
#   windows      mingw-w64, Wine and its fonts, GoogleTest's source, Xvfb, for the
#                Windows programs and their window (scripts/wine_test.sh); NSIS
#                and unzip for their installer and archive (scripts/installer_test.sh)
set -euo pipefail

# lintian, appstream and desktop-file-utils check the Debian packages
# (scripts/package_test.sh); the locale sources of locales are what the
# text rules' test compiles a Turkish and a German locale from.
packages=(cmake g++ make libgtest-dev qt6-base-dev fonts-liberation dpkg-dev file man-db gzip
  lintian appstream desktop-file-utils locales)
for group in "$@"; do
  case "$group" in
    fuzz) packages+=(clang libclang-rt-dev) ;;
    screenshots) packages+=(xvfb xauth) ;;
    bench) packages+=(hyperfine srecord binutils time) ;;
    style) packages+=(clang-format) ;;
    windows) packages+=(g++-mingw-w64-x86-64-posix wine64 fonts-wine googletest xvfb xauth nsis unzip) ;;
    *) echo "setup.sh: unknown group $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
