#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 60).
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$top/build/fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DRAVELIST_FUZZ=ON -DRAVELIST_SANITIZE=ON -DRAVELIST_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_rom_checkers fuzz_document_checkers fuzz_device_ini
for target in fuzz_rom_checkers fuzz_document_checkers fuzz_device_ini; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target ($seconds s)"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 "$corpus" 2>&1 | tail -n 3
done
