#!/usr/bin/env bash
# Sets everything up, then builds and runs the whole test suite twice: a
# Release build, and a build with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
bash scripts/setup.sh

jobs="$(nproc)"
echo "== Release build"
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/release --output-on-failure -j"$jobs"

echo "== Sanitizer build (address, undefined)"
bash scripts/build.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DRAVELIST_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs"
