#!/usr/bin/env bash
# Sets everything up, holds the C and C++ lines changed since the layout
# was written down to it (scripts/style_check.sh), then builds and runs
# the whole test suite twice (a Release build and a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, both with the window),
# builds the batch-only program without Qt and runs its end-to-end tests,
# builds both Debian packages and uses what they install, cross-compiles
# the Windows programs and runs the end-to-end and srecconv tests against
# them under Wine (RAVELIST_WINDOWS_TESTS=0 leaves that out), runs the
# benchmark suite once on small inputs (which compares srecconv's output
# with srec_cat's and objcopy's; its times mean nothing), and runs every
# fuzz target for a short while (RAVELIST_FUZZ_SECONDS, default 15; 0
# leaves the fuzzing out). RAVELIST_STYLE_BASE=REV checks the lines
# changed since REV instead (scripts/style_check.sh).
# RAVELIST_JOBS caps the parallel jobs of every build, test run and fuzz
# run (default: one per core).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
fuzz_seconds="${RAVELIST_FUZZ_SECONDS:-15}"
if [ "$fuzz_seconds" -gt 0 ]; then
  bash scripts/setup.sh bench style fuzz
else
  bash scripts/setup.sh bench style
fi

jobs="${RAVELIST_JOBS:-$(nproc)}"
export RAVELIST_JOBS="$jobs"
# setup.sh has installed objcopy, srec_cat, as and ld: a test that needs
# one of them and does not find it fails here instead of skipping.
export RAVELIST_REQUIRE_TOOLS="${RAVELIST_REQUIRE_TOOLS:-1}"
# Each phase's heading says when it began, so that a slow phase shows.
phase() { echo "== [${SECONDS} s] $1"; }
phase "Layout of the changed lines (.clang-format)"
bash scripts/style_check.sh

phase "Release build"
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/release --output-on-failure -j"$jobs"

phase "Sanitizer build (address, undefined)"
bash scripts/build.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DRAVELIST_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs"

# The core is the same in both; what differs is the ravelist program, which
# the end-to-end tests run.
phase "Batch-only build (no window, no Qt): the programs and their end-to-end tests"
# Its package is made from the programs alone, without building its tests.
cmake -S "$top" -B build/batch -DCMAKE_BUILD_TYPE=Release -DRAVELIST_GUI=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build build/batch -j"$jobs" --target e2e_tests ravelist srecconv devini man_pages example_order
# The kill test ran in the Release build's test run: what a kill leaves
# does not depend on the window.
build/batch/tests/e2e/e2e_tests --gtest_filter='-Temporaries/KilledRuns.*'

phase "Debian packages (with the window, and batch-only): installed into a scratch root and used"
bash scripts/package_test.sh build/release
bash scripts/package_test.sh build/batch

if [ "${RAVELIST_WINDOWS_TESTS:-1}" != 0 ]; then
  phase "The Windows programs under Wine (RAVELIST_WINDOWS_TESTS=0 leaves them out)"
  bash scripts/wine_test.sh build/release
fi

phase "Benchmark suite on small inputs (a check that it runs and agrees with the peers)"
bash bench/run --smoke --build build/release > /dev/null

if [ "$fuzz_seconds" -gt 0 ]; then
  phase "Fuzz targets, $fuzz_seconds s each"
  bash fuzz/run.sh "$fuzz_seconds"
fi
# Reached only when every phase passed: set -e ends the script at the
# first failure, with that failure's exit status.
phase "All tests passed."
