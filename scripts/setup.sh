#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (nothing else is
# downloaded). Safe to run again. With the argument "fuzz" it also installs
# clang and its sanitizer and fuzzer runtimes, which the fuzz targets need.
set -euo pipefail

packages=(cmake g++ make libgtest-dev)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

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
